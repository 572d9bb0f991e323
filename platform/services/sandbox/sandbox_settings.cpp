#include "platform/services/sandbox/sandbox_settings.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/engine/log.h"
#include "platform/services/sandbox/sandbox_event_log.h"

namespace vowline::services::sandbox {
namespace {

constexpr std::string_view kPrefix = "Sandbox settings: ";
constexpr std::string_view kDefaults = "; every service answers with its defaults";

std::string NumberText(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// The library's parse messages open with a bracketed error id that means nothing to a reader.
std::string_view ReadableParseError(std::string_view what) {
  if (const auto end = what.find("] "); what.starts_with('[') && end != std::string_view::npos) {
    what.remove_prefix(end + 2);
  }
  return what;
}

}  // namespace

std::string SandboxSection::PathOf(std::string_view key) const {
  std::string path = _path;
  if (!path.empty()) path += '.';
  path += key;
  return path;
}

void SandboxSection::Warn(std::string_view key, std::string_view problem) const {
  engine::Log::Warning(std::string(kPrefix) + PathOf(key) + ": " + std::string(problem));
}

const SandboxJson* SandboxSection::Find(std::string_view key) const {
  if (!_object) return nullptr;
  const auto it = _object->find(key);
  if (it == _object->end()) return nullptr;
  _settings->_read.insert(PathOf(key));
  return &*it;
}

double SandboxSection::Number(std::string_view key, double fallback) const {
  const SandboxJson* value = Find(key);
  if (!value) return fallback;
  if (value->is_number() && std::isfinite(value->get<double>())) return value->get<double>();
  Warn(key, "must be a number; using " + NumberText(fallback));
  return fallback;
}

double SandboxSection::Seconds(std::string_view key, double fallback) const {
  const SandboxJson* value = Find(key);
  if (!value) return fallback;
  if (value->is_number()) {
    const double seconds = value->get<double>();
    if (std::isfinite(seconds) && seconds >= 0.0) return seconds;
  }
  Warn(key, "must be a number of seconds, zero or more; using " + NumberText(fallback));
  return fallback;
}

double SandboxSection::Rate(std::string_view key, double fallback) const {
  const SandboxJson* value = Find(key);
  if (!value) return fallback;
  if (value->is_number()) {
    const double rate = value->get<double>();
    if (rate >= 0.0 && rate <= 1.0) return rate;
  }
  Warn(key, "must be a number from 0 to 1; using " + NumberText(fallback));
  return fallback;
}

bool SandboxSection::Bool(std::string_view key, bool fallback) const {
  const SandboxJson* value = Find(key);
  if (!value) return fallback;
  if (value->is_boolean()) return value->get<bool>();
  Warn(key, std::string("must be true or false; using ") + (fallback ? "true" : "false"));
  return fallback;
}

std::string SandboxSection::String(std::string_view key, std::string fallback) const {
  const SandboxJson* value = Find(key);
  if (!value) return fallback;
  if (value->is_string()) return value->get<std::string>();
  // A token's or key's default is not quoted back: the log hides secrets whatever their source.
  Warn(key, IsSecretName(key) ? std::string("must be a text; using the default")
                              : "must be a text; using \"" + fallback + "\"");
  return fallback;
}

SandboxSection SandboxSection::Section(std::string_view key) const {
  const std::string path = PathOf(key);
  if (!_object) return {_settings, nullptr, path};
  const auto it = _object->find(key);
  if (it == _object->end()) return {_settings, nullptr, path};
  if (!it->is_object()) {
    _settings->_read.insert(path);
    Warn(key, "must be an object; using the defaults");
    return {_settings, nullptr, path};
  }
  _settings->_sections.insert(path);
  return {_settings, &*it, path};
}

const SandboxJson* SandboxSection::Raw(std::string_view key) const { return Find(key); }

SandboxSettings::SandboxSettings() : _root(std::make_unique<SandboxJson>(SandboxJson::object())) {}
SandboxSettings::SandboxSettings(SandboxSettings&&) noexcept = default;
SandboxSettings& SandboxSettings::operator=(SandboxSettings&&) noexcept = default;
SandboxSettings::~SandboxSettings() = default;

std::filesystem::path SandboxSettings::PathFor(const std::filesystem::path& file,
                                               const std::filesystem::path& dataFolder) {
  return file.empty() ? dataFolder / kSandboxSettingsFile : file;
}

SandboxSettings SandboxSettings::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(file, ec);
    engine::Log::Warning(std::string(kPrefix) + (exists ? "cannot read " : "no file at ") + file.string() +
                         std::string(kDefaults));
    return {};
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return Parse(text, file.string());
}

SandboxSettings SandboxSettings::Parse(std::string_view text, std::string_view source) {
  SandboxSettings settings;
  SandboxJson parsed;
  try {
    parsed = SandboxJson::parse(text);
  } catch (const SandboxJson::parse_error& e) {
    engine::Log::Warning(std::string(kPrefix) + std::string(source) + " is not JSON: " +
                         std::string(ReadableParseError(e.what())) + std::string(kDefaults));
    return settings;
  }
  if (!parsed.is_object()) {
    engine::Log::Warning(std::string(kPrefix) + std::string(source) + " does not hold a JSON object" +
                         std::string(kDefaults));
    return settings;
  }
  *settings._root = std::move(parsed);
  return settings;
}

SandboxSection SandboxSettings::Section(std::string_view service) {
  return SandboxSection(this, _root.get(), std::string()).Section(service);
}

void SandboxSettings::WarnUnread() const { WarnUnreadIn(*_root, std::string()); }

void SandboxSettings::WarnUnreadIn(const SandboxJson& object, const std::string& path) const {
  for (const auto& [key, value] : object.items()) {
    const std::string member = path.empty() ? key : path + "." + key;
    if (_read.contains(member)) continue;
    if (_sections.contains(member)) {
      WarnUnreadIn(value, member);
      continue;
    }
    engine::Log::Warning(std::string(kPrefix) + member + ": unknown setting, ignored");
  }
}

}  // namespace vowline::services::sandbox
