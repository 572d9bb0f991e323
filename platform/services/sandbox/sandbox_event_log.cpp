#include "platform/services/sandbox/sandbox_event_log.h"

#include <array>
#include <cctype>
#include <cmath>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace vowline::services::sandbox {
namespace {

// Letters and digits only, lower case: "SDK_Key", "sdkKey" and "sdk-key" all read "sdkkey".
std::string Folded(std::string_view name) {
  std::string folded;
  folded.reserve(name.size());
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) folded += static_cast<char>(std::tolower(u));
  }
  return folded;
}

// Game time to the millisecond: the sum of frame steps would otherwise print as 0.19999999999999998.
double Milliseconds(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

}  // namespace

bool IsSecretName(std::string_view name) {
  const std::string folded = Folded(name);
  // Names of keys end in it ("sdkKey", "devKey", "gameKey"); a name that only begins with it
  // ("keyCount") names no key.
  if (folded.ends_with("key") || folded.ends_with("keys")) return true;
  constexpr std::array<std::string_view, 5> kWords = {"token", "secret", "passphrase", "password",
                                                      "credential"};
  for (const std::string_view word : kWords) {
    if (folded.find(word) != std::string::npos) return true;
  }
  // What the attribution service knows of the user: its id of the installation and the install's
  // conversion and app-open attribution data.
  constexpr std::array<std::string_view, 3> kPrivateData = {"appsflyerid", "conversiondata",
                                                            "attributiondata"};
  for (const std::string_view data : kPrivateData) {
    if (folded == data) return true;
  }
  return false;
}

void MaskSecrets(SandboxJson& value) {
  if (value.is_array()) {
    for (SandboxJson& item : value) MaskSecrets(item);
    return;
  }
  if (!value.is_object()) return;
  for (auto& [name, member] : value.items()) {
    const bool empty =
        member.is_null() || (member.is_string() && member.get_ref<const std::string&>().empty());
    if (IsSecretName(name) && !empty) {
      member = kSecretMask;
    } else {
      MaskSecrets(member);
    }
  }
}

SandboxEventLog::SandboxEventLog(std::filesystem::path file) : _file(std::move(file)) {
  _out = std::fopen(_file.string().c_str(), "wb");
  if (!_out)
    engine::Log::Warning("Sandbox: cannot write the event log " + _file.string() + "; it stays empty");
}

SandboxEventLog::~SandboxEventLog() {
  Flush();
  if (_out) std::fclose(_out);
}

void SandboxEventLog::Record(std::string_view service, std::string_view op, SandboxJson args) {
  Append(service, op, std::move(args), nullptr);
}

void SandboxEventLog::RecordResult(std::string_view service, std::string_view op, SandboxJson args,
                                   SandboxJson result) {
  MaskSecrets(result);
  Append(service, op, std::move(args), &result);
}

void SandboxEventLog::Append(std::string_view service, std::string_view op, SandboxJson args,
                             const SandboxJson* result) {
  if (!_out) return;
  MaskSecrets(args);
  SandboxJson line = SandboxJson::object();
  line["frame"] = engine::Time::frameCount();
  line["time"] = Milliseconds(engine::Time::time());
  line["service"] = service;
  line["op"] = op;
  line["args"] = args.is_null() ? SandboxJson::object() : std::move(args);
  if (result) line["result"] = *result;
  // Invalid UTF-8 in a service's text is replaced rather than thrown on: the log is for reading.
  _buffer += line.dump(-1, ' ', false, SandboxJson::error_handler_t::replace);
  _buffer += '\n';
}

void SandboxEventLog::Flush() {
  if (_buffer.empty() || !_out) return;
  const bool written = std::fwrite(_buffer.data(), 1, _buffer.size(), _out) == _buffer.size();
  if (!written || std::fflush(_out) != 0) {
    engine::Log::Warning("Sandbox: cannot write the event log " + _file.string() + "; it stops here");
    std::fclose(_out);
    _out = nullptr;
  }
  _buffer.clear();
}

}  // namespace vowline::services::sandbox
