#pragma once
// The sandbox's Facebook client: initialises after a delay (or fails to, as configured), may start
// out already initialised by other code, and records every event.
//
// Settings, section "facebook" (defaults in brackets):
//   delay [0.25]                  seconds until initialisation ends
//   ready [true]                  false: initialisation ends with the client still uninitialised
//   alreadyInitialized [false]    the client is initialised before anyone calls Init

#include <string_view>

#include "platform/services/facebook/facebook_client.h"
#include "platform/services/sandbox/sandbox_runtime.h"

namespace vowline::services::facebook {

class SandboxFacebookClient final : public FacebookClient, public sandbox::SandboxClient {
 public:
  static constexpr std::string_view kService = "facebook";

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
