#pragma once
// The sandbox's settings: how each sandboxed vendor service answers. One JSON object with one member
// per service (named as the service is in the event log), each holding that service's delays in
// seconds, readiness, failures and their codes, fill rates and revenue, remote values, messages and
// consent answer. Every key is optional; an absent key takes the service's default, and the defaults
// make every service succeed after a short delay. sandbox.example.json beside this header lists every
// key with its default.
//
//   SandboxSettings settings = SandboxSettings::Load(SandboxSettings::PathFor(file, dataFolder));
//   SandboxSection ads = settings.Section("applovinMax");
//   const double delay = ads.Seconds("delay", kDefaultDelay);
//
// A file that is missing or is not a JSON object gives exactly one warning line and the defaults for
// every service. A value of the wrong kind gives one warning naming it (service.key) and that key's
// default; so does a key no service reads, once every client has read its section (WarnUnread).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/field_codec.h"

namespace vowline::services::sandbox {

inline constexpr std::string_view kSandboxSettingsFile = "sandbox.json";
// How long a service takes to answer when its settings do not say.
inline constexpr double kDefaultDelay = 0.25;

using SandboxJson = nlohmann::ordered_json;

class SandboxSettings;

// One service's member of the settings (or an object inside it). A cheap view: valid while its
// settings live. Reads of an absent section give the defaults.
class SandboxSection {
 public:
  // A duration: a finite number of seconds, zero or more.
  double Seconds(std::string_view key, double fallback) const;
  // A probability from 0 to 1.
  double Rate(std::string_view key, double fallback) const;
  // Any finite number.
  double Number(std::string_view key, double fallback) const;
  bool Bool(std::string_view key, bool fallback) const;
  std::string String(std::string_view key, std::string fallback) const;
  // An enumeration value by its name.
  template <typename E>
  E Enum(std::string_view key, E fallback) const;
  // An object inside this one; an empty section when absent (and a warning when not an object).
  SandboxSection Section(std::string_view key) const;
  // The member as it is, for lists and maps the client reads itself (null when absent); nothing
  // under it counts as unknown.
  const SandboxJson* Raw(std::string_view key) const;
  // "Sandbox settings: <path>.<key>: <problem>" as a warning.
  void Warn(std::string_view key, std::string_view problem) const;
  // "<path>.<key>", the name a warning gives a member.
  std::string PathOf(std::string_view key) const;

 private:
  friend class SandboxSettings;
  SandboxSection(SandboxSettings* settings, const SandboxJson* object, std::string path)
      : _settings(settings), _object(object), _path(std::move(path)) {}
  // The member, marked as read; null when absent.
  const SandboxJson* Find(std::string_view key) const;

  SandboxSettings* _settings = nullptr;
  const SandboxJson* _object = nullptr;
  std::string _path;
};

class SandboxSettings {
 public:
  // Every service on its defaults.
  SandboxSettings();
  // Reads `file`; see the header comment for what a missing or broken file gives.
  static SandboxSettings Load(const std::filesystem::path& file);
  // Reads settings from a text; `source` names it in warnings.
  static SandboxSettings Parse(std::string_view text, std::string_view source);
  // `file` when given, else sandbox.json in `dataFolder`.
  static std::filesystem::path PathFor(const std::filesystem::path& file,
                                       const std::filesystem::path& dataFolder);

  SandboxSettings(SandboxSettings&&) noexcept;
  SandboxSettings& operator=(SandboxSettings&&) noexcept;
  ~SandboxSettings();

  SandboxSection Section(std::string_view service);
  // One warning for each member no section read: a misspelt key would otherwise be silently ignored.
  void WarnUnread() const;

 private:
  friend class SandboxSection;
  void WarnUnreadIn(const SandboxJson& object, const std::string& path) const;

  std::unique_ptr<SandboxJson> _root;            // heap-held, so sections stay valid when the settings move
  std::set<std::string, std::less<>> _read;      // member paths read as values
  std::set<std::string, std::less<>> _sections;  // member paths entered as sections
};

template <typename E>
E SandboxSection::Enum(std::string_view key, E fallback) const {
  const SandboxJson* value = Find(key);
  if (!value) return fallback;
  if (value->is_string()) {
    if (auto parsed = engine::EnumFromName<E>(value->get_ref<const std::string&>())) return *parsed;
  }
  std::string names;
  engine::ForEachEnumValue<E>([&](E e) {
    if (!names.empty()) names += ", ";
    names += engine::EnumName(e);
  });
  Warn(key, "must be one of " + names + "; using " + std::string(engine::EnumName(fallback)));
  return fallback;
}

}  // namespace vowline::services::sandbox
