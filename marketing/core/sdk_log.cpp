#include "marketing/core/sdk_log.h"

#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace vowline::marketing {

void SDKLog::SetLogLevel(marketing::LogLevel level, bool /*force: kept for callers; changes nothing*/) {
  _level = level;
}

std::string SDKLog::Format(std::string_view tag, std::string_view levelWord, std::string_view message) {
  std::string line;
  line.reserve(32 + levelWord.size() + message.size() + tag.size());
  line += "[Tidewell-";
  line += levelWord;
  line += "] [Fr:";
  line += std::to_string(engine::Time::frameCount());
  line += "] ";
  line += message;
  line += " | ";
  line += tag;
  return line;
}

void SDKLog::Print(marketing::LogLevel level, std::string_view message, std::string_view tag) {
  if (!Allows(level)) return;
  switch (level) {
    case LogLevel::Debug:
      engine::Log::Info(Format(tag, "DEBUG", message));
      break;
    case LogLevel::Info:
      engine::Log::Info(Format(tag, "INFO", message));
      break;
    case LogLevel::Warning:
      engine::Log::Warning(Format(tag, "WARNING", message));
      break;
    case LogLevel::Error:
      engine::Log::Error(Format(tag, "ERROR", message));
      break;
    case LogLevel::None:
      break;
  }
}

void SDKLog::Exception(std::string_view message, std::string_view /*tag*/) {
  if (Allows(LogLevel::Error)) engine::Log::Exception(message);
}

void SDKLog::Editor(std::string_view message, std::string_view tag) {
  engine::Log::Info(Format(tag, "EDITOR", message));
}

std::string_view SDKLog::CallerTag(const std::source_location& at) {
  std::string_view name = at.function_name();
  // Drop the parameter list, then everything up to the last scope or the return type. A lambda's
  // name ("operator()") keeps its enclosing function's spelling on most compilers; good enough.
  if (const auto paren = name.find('('); paren != std::string_view::npos) name = name.substr(0, paren);
  if (const auto scope = name.rfind("::"); scope != std::string_view::npos) name = name.substr(scope + 2);
  if (const auto space = name.rfind(' '); space != std::string_view::npos) name = name.substr(space + 1);
  return name;
}

}  // namespace vowline::marketing
