#pragma once
// The marketing layer's log. Every line has one form,
//
//   [Tidewell-INFO] [Fr:120] Loading banner ad. | LoadBanner
//
// (level word, the engine's frame counter, the message, the operation that wrote it), and is printed
// to the engine console only when the configured level reaches the message's: the level is a
// threshold (None 0 < Error 1 < Warning 2 < Info 4 < Debug 8), not a set of bits.
//
// The caller tag defaults to the name of the calling function, taken from the call site:
//
//   SDKLog::Info("Loading banner ad.");           // "... | LoadBanner" inside LoadBanner
//   SDKLog::Error("Lost the service.", "Reset");  // an explicit tag

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include <boost/describe/enum.hpp>

namespace vowline::marketing {

enum class LogLevel : std::int32_t { None = 0, Error = 1, Warning = 2, Info = 4, Debug = 8 };
BOOST_DESCRIBE_ENUM(LogLevel, None, Error, Warning, Info, Debug)

class SDKLog {
 public:
  static marketing::LogLevel LogLevel() { return _level; }
  static void SetLogLevel(marketing::LogLevel level, bool force = false);

  static void Debug(std::string_view message, std::string_view tag) { Print(LogLevel::Debug, message, tag); }
  static void Info(std::string_view message, std::string_view tag) { Print(LogLevel::Info, message, tag); }
  static void Warning(std::string_view message, std::string_view tag) {
    Print(LogLevel::Warning, message, tag);
  }
  static void Error(std::string_view message, std::string_view tag) { Print(LogLevel::Error, message, tag); }
  // An error object handed to the console's exception sink unchanged, when errors are printed.
  static void Exception(std::string_view message, std::string_view tag);
  // Printed whatever the level, with the level word "EDITOR".
  static void Editor(std::string_view message, std::string_view tag);

  static void Debug(std::string_view message, std::source_location at = std::source_location::current()) {
    Debug(message, CallerTag(at));
  }
  static void Info(std::string_view message, std::source_location at = std::source_location::current()) {
    Info(message, CallerTag(at));
  }
  static void Warning(std::string_view message, std::source_location at = std::source_location::current()) {
    Warning(message, CallerTag(at));
  }
  static void Error(std::string_view message, std::source_location at = std::source_location::current()) {
    Error(message, CallerTag(at));
  }

  // The line as printed, "[Tidewell-{level}] [Fr:{frame}] {message} | {tag}", in a buffer kept for
  // the next one; valid until the next line is made.
  static std::string_view Line(std::string_view tag, std::string_view levelWord, std::string_view message);
  // Whether a message of `level` is printed at the configured level.
  static bool Allows(marketing::LogLevel level) {
    return level != LogLevel::None && static_cast<std::int32_t>(_level) >= static_cast<std::int32_t>(level);
  }
  // The bare name of the function at `at` ("LoadBanner" for "void ns::AdManager::LoadBanner(int)").
  static std::string_view CallerTag(const std::source_location& at);

 private:
  static void Print(marketing::LogLevel level, std::string_view message, std::string_view tag);
  static inline marketing::LogLevel _level = LogLevel::Error;
};

}  // namespace vowline::marketing
