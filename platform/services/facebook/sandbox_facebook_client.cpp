#include "platform/services/facebook/sandbox_facebook_client.h"

#include <utility>

namespace vowline::services::facebook {

using sandbox::SandboxJson;

SandboxFacebookClient::SandboxFacebookClient(sandbox::SandboxRuntime& runtime,
                                             sandbox::SandboxSection settings)
    : SandboxClient(runtime, kService),
      _delay(settings.Seconds("delay", sandbox::kDefaultDelay)),
      _ready(settings.Bool("ready", true)),
      _initialized(settings.Bool("alreadyInitialized", false)) {}

bool SandboxFacebookClient::IsInitialized() {
  RecordResult("IsInitialized", {}, SandboxJson{{"initialized", _initialized}});
  return _initialized;
}

void SandboxFacebookClient::Init(std::function<void()> onInitComplete) {
  Record("Init");
  Later(_delay, [this, onInitComplete = std::move(onInitComplete)] {
    _initialized = _initialized || _ready;
    RecordResult("Init", {}, SandboxJson{{"initialized", _initialized}});
    if (onInitComplete) onInitComplete();
  });
}

void SandboxFacebookClient::SetAutoLogAppEventsEnabled(bool enabled) {
  Record("SetAutoLogAppEventsEnabled", SandboxJson{{"enabled", enabled}});
}

void SandboxFacebookClient::SetAdvertiserIdCollectionEnabled(bool enabled) {
  Record("SetAdvertiserIdCollectionEnabled", SandboxJson{{"enabled", enabled}});
}

void SandboxFacebookClient::ActivateApp() { Record("ActivateApp"); }

void SandboxFacebookClient::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                                        const FacebookParameters* parameters) {
  SandboxJson args{{"name", name}};
  args["valueToSum"] = valueToSum ? SandboxJson(*valueToSum) : SandboxJson(nullptr);
  if (parameters) {
    SandboxJson values = SandboxJson::object();
    for (const auto& [key, value] : *parameters) {
      std::visit([&](const auto& v) { values[key] = v; }, value);
    }
    args["parameters"] = std::move(values);
  } else {
    args["parameters"] = nullptr;
  }
  Record("LogAppEvent", std::move(args));
}

}  // namespace vowline::services::facebook
