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
  // Written member by member: events come while the game plays.
  sandbox::SandboxLine line(Runtime().EventLog(), ServiceName(), "LogAppEvent");
  line.String("name", name);
  if (valueToSum) {
    line.Number("valueToSum", *valueToSum);
  } else {
    line.Null("valueToSum");
  }
  if (!parameters) {
    line.Null("parameters");
    return;
  }
  line.Open("parameters");
  for (const auto& [key, value] : *parameters) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) line.Integer(key, *i);
    if (const auto* d = std::get_if<double>(&value)) line.Number(key, *d);
    if (const auto* t = std::get_if<std::string>(&value)) line.String(key, *t);
  }
  line.Close();
}

}  // namespace vowline::services::facebook
