#include "platform/services/firebase/sandbox_firebase_analytics.h"

#include <variant>

namespace vowline::services::firebase {

using sandbox::SandboxJson;

void SandboxFirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  Record("SetAnalyticsCollectionEnabled", SandboxJson{{"enabled", enabled}});
}

void SandboxFirebaseAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  Record("SetUserProperty", SandboxJson{{"name", name}, {"value", value}});
}

void SandboxFirebaseAnalytics::LogEvent(std::string_view name) {
  Record("LogEvent", SandboxJson{{"name", name}});
}

void SandboxFirebaseAnalytics::LogEvent(std::string_view name,
                                        std::span<const FirebaseParameter> parameters) {
  SandboxJson values = SandboxJson::object();
  for (const FirebaseParameter& p : parameters) {
    std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
  }
  Record("LogEvent", SandboxJson{{"name", name}, {"parameters", std::move(values)}});
}

}  // namespace vowline::services::firebase
