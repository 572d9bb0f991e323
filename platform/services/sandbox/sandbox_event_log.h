#pragma once
// The sandbox's event log, sandbox-events.jsonl in the data folder: one JSON object a line for every
// call a sandboxed service receives and every result it delivers, read by developers (vowline-tool
// sandbox-log) and by tests.
//
//   {"frame":12,"time":0.2,"service":"applovinMax","op":"LoadInterstitial","args":{"adUnitId":"i-1"}}
//   {"frame":27,"time":0.45,"service":"applovinMax","op":"LoadInterstitial","args":{"adUnitId":"i-1"},
//    "result":{"event":"Loaded"}}
//
// `frame` is the engine's frame counter and `time` its game time in seconds, at the moment of the
// call or the delivery. A result line repeats the op and args of the call it answers; events a
// service raises on its own (a push message) name the event as their op. A query answered at once
// (is an ad ready?) is one line with both.
//
// Each session starts the file afresh. Lines are buffered and written once per frame, so a call costs
// no file access; a crash loses at most the frame's lines. Secrets never reach the file: every member
// whose name says it holds one (IsSecretName), at any depth of args and result, is written as the
// mask, unless it is empty (an empty key is worth seeing, and gives nothing away).

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/services/sandbox/sandbox_settings.h"

namespace vowline::services::sandbox {

inline constexpr std::string_view kSandboxEventLogFile = "sandbox-events.jsonl";
inline constexpr std::string_view kSecretMask = "***";

// True for names of keys, tokens, secrets, pass phrases and passwords ("sdkKey", "devKey",
// "secret_key", "token", "passPhrase"), and of the attribution service's data about the user
// ("appsflyerId", "conversionData", "attributionData"), in any letter case and with any separators.
// The one place that decides what the log hides.
bool IsSecretName(std::string_view name);
// Replaces, in place and at any depth, the value of every member with a secret name by the mask.
void MaskSecrets(SandboxJson& value);

class SandboxEventLog {
 public:
  // Starts `file` empty. When it cannot be written, one warning, and the log keeps nothing.
  explicit SandboxEventLog(std::filesystem::path file);
  ~SandboxEventLog();
  SandboxEventLog(const SandboxEventLog&) = delete;
  SandboxEventLog& operator=(const SandboxEventLog&) = delete;

  void Record(std::string_view service, std::string_view op, SandboxJson args);
  void RecordResult(std::string_view service, std::string_view op, SandboxJson args, SandboxJson result);
  // Writes the buffered lines. With none, it does nothing and allocates nothing.
  void Flush();

  const std::filesystem::path& File() const { return _file; }

 private:
  friend class SandboxLine;
  void Append(std::string_view service, std::string_view op, SandboxJson args, const SandboxJson* result);

  std::filesystem::path _file;
  std::FILE* _out = nullptr;
  std::string _buffer;
};

// One call's line written straight into the log's buffer, member by member, for the calls a game
// makes while it plays: no JSON tree is built, so once the buffer has grown a line allocates nothing.
// Members with secret names are masked as everywhere else. The line ends when the writer goes.
//
//   SandboxLine(log, "firebaseAnalytics", "LogEvent").String("name", name).Open("parameters")...;
class SandboxLine {
 public:
  SandboxLine(SandboxEventLog& log, std::string_view service, std::string_view op);
  ~SandboxLine();
  SandboxLine(const SandboxLine&) = delete;
  SandboxLine& operator=(const SandboxLine&) = delete;

  SandboxLine& String(std::string_view name, std::string_view value);
  SandboxLine& Integer(std::string_view name, long long value);
  SandboxLine& Number(std::string_view name, double value);
  SandboxLine& Null(std::string_view name);
  // A member holding an object, filled by the next members up to Close.
  SandboxLine& Open(std::string_view name);
  SandboxLine& Close();

 private:
  void Name(std::string_view name);
  std::string* _out;  // null when the log keeps nothing
  bool _first = true;
};

}  // namespace vowline::services::sandbox
