#pragma once
// The sandbox's Remote Config client: it keeps the registered defaults, serves the configured server
// values once a fetch has succeeded and the values are activated, and ends fetches as configured
// (success, failure, throttled, pending or cancelled), with the matching information record.
//
// Settings, section "firebaseRemoteConfig" (defaults in brackets):
//   delay [0.25]              seconds until setting defaults or an activation completes
//   fetchDelay [delay]        seconds until a fetch ends (a slow server, or one that never answers)
//   values [{}]               the server's values by key: texts, numbers or booleans
//   cachedValues [{}]         values activated in an earlier session, read before any fetch lands
//   fetch ["Success"]         how every fetch ends: Success, Failure, Throttled, Pending, Cancelled
//   failureMessage            the error text of a failed fetch
//   throttleSeconds [60]      how long a throttled client must wait (the record's ThrottledEndTime)

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <boost/describe/enum.hpp>

#include "platform/services/firebase/firebase_remote_config.h"
#include "platform/services/sandbox/sandbox_runtime.h"

namespace vowline::services::firebase {

enum class SandboxFetchOutcome { Success, Failure, Throttled, Pending, Cancelled };
BOOST_DESCRIBE_ENUM(SandboxFetchOutcome, Success, Failure, Throttled, Pending, Cancelled)

class SandboxRemoteConfig final : public FirebaseRemoteConfig, public sandbox::SandboxClient {
 public:
  static constexpr std::string_view kService = "firebaseRemoteConfig";

  SandboxRemoteConfig(sandbox::SandboxRuntime& runtime, sandbox::SandboxSection settings);

  void SetDefaults(const RemoteConfigDefaults& defaults,
                   std::function<void(const TaskResult&)> onComplete) override;
  ConfigValue GetValue(std::string_view key) override;
  void Fetch(std::chrono::duration<double> cacheExpiration,
             std::function<void(const TaskResult&)> onComplete) override;
  void Activate(std::function<void(const TaskResult&, bool activated)> onComplete) override;
  ConfigInfo Info() override;

  using Values = std::map<std::string, std::string, std::less<>>;
  // The texts of the object `key` of the section ("values", "cachedValues") as the service keeps
  // them: numbers in their shortest form, booleans as true and false.
  static Values ReadValues(const sandbox::SandboxSection& settings, std::string_view key);

 private:
  sandbox::SandboxJson InfoJson() const;

  double _delay;
  double _fetchDelay;
  Values _server;
  SandboxFetchOutcome _outcome;
  std::string _failureMessage;
  double _throttleSeconds;

  Values _defaults;
  Values _active;
  std::optional<Values> _fetched;  // fetched, waiting for activation
  ConfigInfo _info;
  std::optional<sandbox::WallClock::time_point> _lastSuccess;
};

}  // namespace vowline::services::firebase
