#pragma once
// The Firebase Remote Config client, the default instance: defaults registered by the game, values
// read by key, fetches from the server that land once activated, and the record of the last fetch.
// Every asynchronous operation completes on the main thread (firebase_task.h).
//
// A value reads, in this order, from the activated fetched values, the registered defaults, or else
// as the empty text.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <boost/describe/enum.hpp>

#include "platform/services/firebase/firebase_task.h"

namespace vowline::services::firebase {

// A default as the game hands it over; the service keeps its text form ("12", "0.5", "true", text).
using RemoteConfigDefault = std::variant<bool, std::int64_t, double, std::string>;
using RemoteConfigDefaults = std::map<std::string, RemoteConfigDefault, std::less<>>;

// One remote value. The service keeps every value as text; the integer read is a view of it.
class ConfigValue {
 public:
  ConfigValue() = default;
  explicit ConfigValue(std::string text) : _text(std::move(text)) {}

  const std::string& StringValue() const { return _text; }
  // The text as a 64-bit integer: an optional minus sign and decimal digits, nothing else. None when
  // the text is not one, with the reason in `failure` when given.
  std::optional<std::int64_t> LongValue(std::string* failure = nullptr) const;

 private:
  std::string _text;
};

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
BOOST_DESCRIBE_ENUM(LastFetchStatus, Success, Failure, Pending)
enum class LastFetchFailureReason { None = 0, Throttled = 1, Error = 2 };
BOOST_DESCRIBE_ENUM(LastFetchFailureReason, None, Throttled, Error)

// The information record of the last fetch. Before any fetch has ended it reads Pending.
struct ConfigInfo {
  firebase::LastFetchStatus LastFetchStatus = firebase::LastFetchStatus::Pending;
  firebase::LastFetchFailureReason LastFetchFailureReason = firebase::LastFetchFailureReason::None;
  // When a throttled client may fetch again.
  std::chrono::system_clock::time_point ThrottledEndTime{};
  // When the last successful fetch ended.
  std::chrono::system_clock::time_point FetchTime{};
};

class FirebaseRemoteConfig {
 public:
  virtual ~FirebaseRemoteConfig() = default;

  virtual void SetDefaults(const RemoteConfigDefaults& defaults,
                           std::function<void(const TaskResult&)> onComplete) = 0;
  virtual ConfigValue GetValue(std::string_view key) = 0;
  // Fetches the server's values unless the last successful fetch is younger than `cacheExpiration`
  // (zero always asks the server). Fetched values take effect once activated.
  virtual void Fetch(std::chrono::duration<double> cacheExpiration,
                     std::function<void(const TaskResult&)> onComplete) = 0;
  // `activated` is false when there were no fetched values waiting.
  virtual void Activate(std::function<void(const TaskResult&, bool activated)> onComplete) = 0;
  virtual ConfigInfo Info() = 0;
};

}  // namespace vowline::services::firebase
