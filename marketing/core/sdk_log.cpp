#include "marketing/core/sdk_log.h"

#include <charconv>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace vowline::marketing {

void SDKLog::SetLogLevel(marketing::LogLevel level, bool /*force: kept for callers; changes nothing*/) {
  _level = level;
}

namespace {

void FormatInto(std::string& line, std::string_view tag, std::string_view levelWord,
                std::string_view message) {
  char frame[24];
  const auto [end, error] = std::to_chars(frame, frame + sizeof frame, engine::Time::frameCount());
  line.clear();
  line.reserve(32 + levelWord.size() + message.size() + tag.size());
  line += "[Tidewell-";
  line += levelWord;
  line += "] [Fr:";
  line.append(frame, error == std::errc() ? end : frame);
  line += "] ";
  line += message;
  line += " | ";
  line += tag;
}

}  // namespace

std::string_view SDKLog::Line(std::string_view tag, std::string_view levelWord, std::string_view message) {
  // One buffer for every line (the layer logs on the main thread only): once it has held the longest
  // line so far, writing a line allocates nothing.
  static std::string buffer;
  FormatInto(buffer, tag, levelWord, message);
  return buffer;
}

void SDKLog::Print(marketing::LogLevel level, std::string_view message, std::string_view tag) {
  if (!Allows(level)) return;
  switch (level) {
    case LogLevel::Debug:
      engine::Log::Info(Line(tag, "DEBUG", message));
      break;
    case LogLevel::Info:
      engine::Log::Info(Line(tag, "INFO", message));
      break;
    case LogLevel::Warning:
      engine::Log::Warning(Line(tag, "WARNING", message));
      break;
    case LogLevel::Error:
      engine::Log::Error(Line(tag, "ERROR", message));
      break;
    case LogLevel::None:
      break;
  }
}

void SDKLog::Exception(std::string_view message, std::string_view /*tag*/) {
  if (Allows(LogLevel::Error)) engine::Log::Exception(message);
}

void SDKLog::Editor(std::string_view message, std::string_view tag) {
  engine::Log::Info(Line(tag, "EDITOR", message));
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
