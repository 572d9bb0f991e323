#include "platform/services/sandbox/sandbox_event_log.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace vowline::services::sandbox {
namespace {

// Letters and digits only, lower case: "SDK_Key", "sdkKey" and "sdk-key" all read "sdkkey". Names of
// the usual length fold on the stack, so checking a member name allocates nothing.
class Folded {
 public:
  explicit Folded(std::string_view name) {
    for (const char c : name) {
      const auto u = static_cast<unsigned char>(c);
      if (!std::isalnum(u)) continue;
      const char lower = static_cast<char>(std::tolower(u));
      if (_size < _small.size()) {
        _small[_size++] = lower;
      } else {
        if (_large.empty()) _large.assign(_small.data(), _size);
        _large += lower;
      }
    }
  }
  std::string_view View() const { return _large.empty() ? std::string_view(_small.data(), _size) : _large; }

 private:
  std::array<char, 64> _small{};
  std::size_t _size = 0;
  std::string _large;
};

void AppendEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  out += '"';
}

void AppendNumber(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  const std::string_view written(text, static_cast<std::size_t>(end - text));
  out += written;
  // A whole number stays a floating-point one, as the tree writer prints it.
  if (written.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// Game time to the millisecond: the sum of frame steps would otherwise print as 0.19999999999999998.
double Milliseconds(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

}  // namespace

bool IsSecretName(std::string_view name) {
  const Folded fold(name);
  const std::string_view folded = fold.View();
  // Names of keys end in it ("sdkKey", "devKey", "gameKey"); a name that only begins with it
  // ("keyCount") names no key.
  if (folded.ends_with("key") || folded.ends_with("keys")) return true;
  constexpr std::array<std::string_view, 5> kWords = {"token", "secret", "passphrase", "password",
                                                      "credential"};
  for (const std::string_view word : kWords) {
    if (folded.find(word) != std::string_view::npos) return true;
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
  _buffer.reserve(64 * 1024);  // a frame's lines, kept from frame to frame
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

SandboxLine::SandboxLine(SandboxEventLog& log, std::string_view service, std::string_view op)
    : _out(log._out ? &log._buffer : nullptr) {
  if (!_out) return;
  *_out += "{\"frame\":";
  char text[24];
  *_out += std::string_view(
      text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, engine::Time::frameCount()).ptr -
                                     text));
  *_out += ",\"time\":";
  AppendNumber(*_out, Milliseconds(engine::Time::time()));
  *_out += ",\"service\":";
  AppendEscaped(*_out, service);
  *_out += ",\"op\":";
  AppendEscaped(*_out, op);
  *_out += ",\"args\":{";
}

SandboxLine::~SandboxLine() {
  if (_out) *_out += "}}\n";
}

void SandboxLine::Name(std::string_view name) {
  if (!_first) *_out += ',';
  _first = false;
  AppendEscaped(*_out, name);
  *_out += ':';
}

SandboxLine& SandboxLine::String(std::string_view name, std::string_view value) {
  if (!_out) return *this;
  Name(name);
  AppendEscaped(*_out, IsSecretName(name) && !value.empty() ? kSecretMask : value);
  return *this;
}

SandboxLine& SandboxLine::Integer(std::string_view name, long long value) {
  if (!_out) return *this;
  Name(name);
  if (IsSecretName(name)) {
    AppendEscaped(*_out, kSecretMask);
    return *this;
  }
  char text[24];
  *_out += std::string_view(
      text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, value).ptr - text));
  return *this;
}

SandboxLine& SandboxLine::Number(std::string_view name, double value) {
  if (!_out) return *this;
  Name(name);
  if (IsSecretName(name)) {
    AppendEscaped(*_out, kSecretMask);
    return *this;
  }
  AppendNumber(*_out, value);
  return *this;
}

SandboxLine& SandboxLine::Null(std::string_view name) {
  if (!_out) return *this;
  Name(name);
  *_out += "null";
  return *this;
}

SandboxLine& SandboxLine::Open(std::string_view name) {
  if (!_out) return *this;
  Name(name);
  *_out += '{';
  _first = true;
  return *this;
}

SandboxLine& SandboxLine::Close() {
  if (!_out) return *this;
  *_out += '}';
  _first = false;
  return *this;
}

}  // namespace vowline::services::sandbox
