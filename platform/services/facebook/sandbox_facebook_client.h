#pragma once
// The sandbox's Facebook client: initialises after a delay (or fails to, as configured), may start
// out already initialised by other code, and records every event.
//
// Settings, section "facebook" (defaults in brackets):
//   delay [0.25]                  seconds until initialisation ends
//   ready [true]                  false: initialisation ends with the client still uninitialised
//   alreadyInitialized [false]    the client is initialised before anyone calls Init
//
// An app event the service would refuse (see EventViolations) is recorded all the same, and each of
// its faults adds one warning line and one result line {"refused": fault} to the call.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/facebook/facebook_client.h"
#include "platform/services/sandbox/sandbox_runtime.h"

namespace vowline::services::facebook {

class SandboxFacebookClient final : public FacebookClient, public sandbox::SandboxClient {
 public:
  static constexpr std::string_view kService = "facebook";

  // What the service accepts of an app event. Event and parameter names: letters, digits,
  // underscores, hyphens and spaces, not beginning with a hyphen or a space, this long, and not
  // beginning with the prefix of the service's own events; ...
  static constexpr std::size_t kMinNameLength = 2;
  static constexpr std::size_t kMaxNameLength = 40;
  static constexpr std::string_view kReservedPrefixes[] = {"fb_"};
  // ... at most this many parameters, and text values of at most this many characters.
  static constexpr std::size_t kMaxEventParameters = 25;
  static constexpr std::size_t kMaxParameterValueLength = 100;

  // Every fault the service would refuse the event for, one text each; none (and no allocation) for
  // a good one.
  static std::vector<std::string> EventViolations(std::string_view name,
                                                  const FacebookParameters* parameters);

  SandboxFacebookClient(sandbox::SandboxRuntime& runtime, sandbox::SandboxSection settings);

  bool IsInitialized() override;
  void Init(std::function<void()> onInitComplete) override;
  void SetAutoLogAppEventsEnabled(bool enabled) override;
  void SetAdvertiserIdCollectionEnabled(bool enabled) override;
  void ActivateApp() override;
  void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                   const FacebookParameters* parameters) override;

 private:
  double _delay;
  bool _ready;
  bool _initialized;
};

}  // namespace vowline::services::facebook
