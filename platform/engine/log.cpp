/*
 * Passes each written line to stderr and to a list of registered sinks, all held in one
 * process-wide state. Write applies the stderr switch and threshold first, then calls the sinks in
 * order. A LogCapture is such a sink for as long as it lives: its constructor registers it, its
 * destructor removes it, and its queries search the lines gathered in between.
 */
#include "platform/engine/log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace vowline::engine {
namespace {

struct SinkEntry {
  int token;
  Log::Sink sink;
};

struct LogState {
  std::vector<SinkEntry> sinks;
  int nextToken = 1;
  LogSeverity stderrThreshold = LogSeverity::Info;
  bool stderrEnabled = true;
};

LogState& TheLog() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view SeverityName(LogSeverity severity) {
  switch (severity) {
    case LogSeverity::Info:
      return "info";
    case LogSeverity::Warning:
      return "warning";
    case LogSeverity::Error:
      return "error";
    case LogSeverity::Exception:
      return "exception";
  }
  return "info";
}

void Log::Write(LogSeverity severity, std::string_view message) {
  LogState& state = TheLog();
  // Relies on the enumerators being declared from least to most severe: with a threshold of
  // Warning, Info is dropped and Error passes.
  if (state.stderrEnabled && severity >= state.stderrThreshold) {
    // A string_view need not end in a zero byte, so the lengths are passed along.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(SeverityName(severity).size()),
                 SeverityName(severity).data(), static_cast<int>(message.size()), message.data());
  }
  // Index loop: a sink may add or remove sinks while it runs.
  for (std::size_t i = 0; i < state.sinks.size(); ++i) {
    state.sinks[i].sink(severity, message);
  }
}

int Log::AddSink(Sink sink) {
  LogState& state = TheLog();
  int token = state.nextToken++;
  state.sinks.push_back({token, std::move(sink)});
  return token;
}

void Log::RemoveSink(int token) {
  auto& sinks = TheLog().sinks;
  std::erase_if(sinks, [token](const SinkEntry& e) { return e.token == token; });
}

void Log::SetStderrThreshold(LogSeverity severity) { TheLog().stderrThreshold = severity; }
void Log::SetStderrEnabled(bool enabled) { TheLog().stderrEnabled = enabled; }

// The sink holds this object's address, so the object must stay in place. `_lines` is declared
// before `_token` and so exists before the sink can be called.
LogCapture::LogCapture()
    : _token(Log::AddSink([this](LogSeverity s, std::string_view m) {
        _lines.push_back({s, std::string(m)});
      })) {}

LogCapture::~LogCapture() { Log::RemoveSink(_token); }

bool LogCapture::Contains(std::string_view substring) const {
  return std::any_of(_lines.begin(), _lines.end(),
                     [&](const LogLine& l) { return l.message.find(substring) != std::string::npos; });
}

bool LogCapture::Contains(LogSeverity severity, std::string_view substring) const {
  return std::any_of(_lines.begin(), _lines.end(), [&](const LogLine& l) {
    return l.severity == severity && l.message.find(substring) != std::string::npos;
  });
}

std::size_t LogCapture::Count(LogSeverity severity) const {
  return static_cast<std::size_t>(
      std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.severity == severity; }));
}

}  // namespace vowline::engine
