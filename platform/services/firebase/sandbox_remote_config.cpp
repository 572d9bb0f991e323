/*
 * Keeps four sets of texts by key and passes values between them: Fetch copies _server into
 * _fetched, Activate moves _fetched into _active, and GetValue reads _active first and _defaults
 * second. A fetched value is therefore not served until an activation completes after it.
 * SetDefaults, Fetch and Activate change these sets only when their delayed task runs, so a read
 * made in between sees the old values.
 */
#include "platform/services/firebase/sandbox_remote_config.h"

#include <charconv>
#include <utility>
#include <variant>

#include "platform/engine/field_codec.h"

namespace vowline::services::firebase {
namespace {

using sandbox::SandboxJson;

std::string DoubleText(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
  return std::string(text, end);
}

std::string DefaultText(const RemoteConfigDefault& value) {
  struct Visitor {
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return DoubleText(d); }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace

// _fetchDelay falls back to _delay, which works because _delay is declared, and so initialised,
// first. The cachedValues go straight into _active and are served with no fetch or activation.
SandboxRemoteConfig::SandboxRemoteConfig(sandbox::SandboxRuntime& runtime, sandbox::SandboxSection settings)
    : SandboxClient(runtime, kService),
      _delay(settings.Seconds("delay", sandbox::kDefaultDelay)),
      _fetchDelay(settings.Seconds("fetchDelay", _delay)),
      _server(ReadValues(settings, "values")),
      _outcome(settings.Enum("fetch", SandboxFetchOutcome::Success)),
      _failureMessage(settings.String("failureMessage", "The sandbox's fetch failed.")),
      _throttleSeconds(settings.Seconds("throttleSeconds", 60.0)),
      _active(ReadValues(settings, "cachedValues")) {}

SandboxRemoteConfig::Values SandboxRemoteConfig::ReadValues(const sandbox::SandboxSection& settings,
                                                            std::string_view key) {
  Values values;
  const SandboxJson* raw = settings.Raw(key);
  if (!raw) return values;
  if (!raw->is_object()) {
    settings.Warn(key, "must be an object of values by key; using none");
    return values;
  }
  for (const auto& [name, value] : raw->items()) {
    if (value.is_string()) {
      values[name] = value.get<std::string>();
    } else if (value.is_boolean() || value.is_number_integer()) {
      // Whole numbers take this branch before the general number test below, so 7 is written as
      // "7" without passing through a double.
      values[name] = value.dump();
    } else if (value.is_number()) {
      values[name] = DoubleText(value.get<double>());
    } else {
      settings.Warn(std::string(key) + "." + name, "must be a text, a number or a boolean; ignored");
    }
  }
  return values;
}

SandboxJson SandboxRemoteConfig::InfoJson() const {
  return SandboxJson{{"lastFetchStatus", engine::EnumName(_info.LastFetchStatus)},
                     {"lastFetchFailureReason", engine::EnumName(_info.LastFetchFailureReason)},
                     {"throttledEndTime", sandbox::IsoTime(_info.ThrottledEndTime)},
                     {"fetchTime", sandbox::IsoTime(_info.FetchTime)}};
}

void SandboxRemoteConfig::SetDefaults(const RemoteConfigDefaults& defaults,
                                      std::function<void(const TaskResult&)> onComplete) {
  Values texts;
  SandboxJson args = SandboxJson::object();
  for (const auto& [key, value] : defaults) {
    texts[key] = DefaultText(value);
    args[key] = texts[key];
  }
  Record("SetDefaults", SandboxJson{{"defaults", args}});
  Later(_delay, [this, texts = std::move(texts), onComplete = std::move(onComplete)]() mutable {
    // Replaces the whole set: a key registered earlier and missing now is gone. The lambda is
    // mutable so that the map can be moved out.
    _defaults = std::move(texts);
    RecordResult("SetDefaults", {}, SandboxJson{{"status", "Completed"}});
    if (onComplete) onComplete(TaskResult{});
  });
}

ConfigValue SandboxRemoteConfig::GetValue(std::string_view key) {
  std::string text;
  // A key found in _active wins even when its text is empty; a key found in neither map gives an
  // empty text.
  if (const auto it = _active.find(key); it != _active.end()) {
    text = it->second;
  } else if (const auto def = _defaults.find(key); def != _defaults.end()) {
    text = def->second;
  }
  RecordResult("GetValue", SandboxJson{{"name", key}}, SandboxJson{{"value", text}});
  return ConfigValue(std::move(text));
}

void SandboxRemoteConfig::Fetch(std::chrono::duration<double> cacheExpiration,
                                std::function<void(const TaskResult&)> onComplete) {
  const SandboxJson args{{"cacheExpirationSeconds", cacheExpiration.count()}};
  Record("Fetch", args);
  // Decided at the call, not when the fetch ends: with an expiration of 3600 seconds, a success
  // 3599 seconds ago makes the fetch cached, and one 3600 seconds ago does not. An expiration of 0
  // always fetches. A cached fetch leaves _fetched and _info as they are.
  const bool cached =
      cacheExpiration.count() > 0.0 && _lastSuccess && Runtime().Now() - *_lastSuccess < cacheExpiration;
  Later(_fetchDelay, [this, cached, args, onComplete = std::move(onComplete)] {
    TaskResult result;
    if (!cached) {
      const sandbox::WallClock::time_point now = Runtime().Now();
      switch (_outcome) {
        case SandboxFetchOutcome::Success:
          // Copied, because Activate moves _fetched away and a later fetch needs _server again.
          _fetched = _server;
          _lastSuccess = now;
          _info.LastFetchStatus = LastFetchStatus::Success;
          _info.LastFetchFailureReason = LastFetchFailureReason::None;
          _info.FetchTime = now;
          break;
        case SandboxFetchOutcome::Failure:
          result = {TaskStatus::Faulted, {TaskError{_failureMessage, std::nullopt, {}}}};
          _info.LastFetchStatus = LastFetchStatus::Failure;
          _info.LastFetchFailureReason = LastFetchFailureReason::Error;
          break;
        case SandboxFetchOutcome::Throttled:
          result = {TaskStatus::Faulted, {TaskError{"Fetch throttled.", std::nullopt, {}}}};
          _info.LastFetchStatus = LastFetchStatus::Failure;
          _info.LastFetchFailureReason = LastFetchFailureReason::Throttled;
          // The clock's duration may count whole ticks, so seconds held as a double need an
          // explicit cast; 60 gives an end one minute from now.
          _info.ThrottledEndTime = now + std::chrono::duration_cast<sandbox::WallClock::duration>(
                                             std::chrono::duration<double>(_throttleSeconds));
          break;
        case SandboxFetchOutcome::Pending:
          _info.LastFetchStatus = LastFetchStatus::Pending;
          break;
        case SandboxFetchOutcome::Cancelled:
          result.status = TaskStatus::Cancelled;
          break;
      }
    }
    SandboxJson outcome = InfoJson();
    outcome["status"] = engine::EnumName(result.status);
    if (cached) outcome["cached"] = true;
    if (!result.errors.empty()) outcome["error"] = result.errors.front().message;
    RecordResult("Fetch", args, std::move(outcome));
    if (onComplete) onComplete(result);
  });
}

void SandboxRemoteConfig::Activate(std::function<void(const TaskResult&, bool activated)> onComplete) {
  Record("Activate");
  Later(_delay, [this, onComplete = std::move(onComplete)] {
    // Tested when the delay ends, so a fetch that lands while the activation waits is included.
    const bool activated = _fetched.has_value();
    if (activated) {
      _active = std::move(*_fetched);
      // Moving the map out leaves the optional engaged; without the reset a second Activate would
      // report true and replace _active with the moved-from map.
      _fetched.reset();
    }
    RecordResult("Activate", {}, SandboxJson{{"status", "Completed"}, {"activated", activated}});
    if (onComplete) onComplete(TaskResult{}, activated);
  });
}

ConfigInfo SandboxRemoteConfig::Info() {
  RecordResult("Info", {}, InfoJson());
  return _info;
}

}  // namespace vowline::services::firebase
