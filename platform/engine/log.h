#pragma once
// The engine console. Every subsystem writes plain lines here at one of four severities; sinks decide
// where they go. The stderr sink is installed by default; tests add a LogCapture to assert exact lines.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vowline::engine {

enum class LogSeverity { Info, Warning, Error, Exception };

struct LogLine {
  LogSeverity severity;
  std::string message;
};

class Log {
 public:
  using Sink = std::function<void(LogSeverity, std::string_view)>;

  static void Info(std::string_view message) { Write(LogSeverity::Info, message); }
  static void Warning(std::string_view message) { Write(LogSeverity::Warning, message); }
  static void Error(std::string_view message) { Write(LogSeverity::Error, message); }
  static void Exception(std::string_view message) { Write(LogSeverity::Exception, message); }
  static void Write(LogSeverity severity, std::string_view message);

  // Returns a token for RemoveSink. Sinks run in the order they were added.
  static int AddSink(Sink sink);
  static void RemoveSink(int token);
  // Lines below this severity are not written to stderr (sinks added by AddSink still see every line).
  static void SetStderrThreshold(LogSeverity severity);
  static void SetStderrEnabled(bool enabled);
};

std::string_view SeverityName(LogSeverity severity);

// Collects every line written while it lives. Not copyable; nest freely.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return _lines; }
  bool Contains(std::string_view substring) const;
  bool Contains(LogSeverity severity, std::string_view substring) const;
  std::size_t Count(LogSeverity severity) const;
  void Clear() { _lines.clear(); }

 private:
  std::vector<LogLine> _lines;
  int _token;
};

}  // namespace vowline::engine
