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
  // Written member by member: events come while the game plays.
  sandbox::SandboxLine line(Runtime().EventLog(), ServiceName(), "LogEvent");
  line.String("name", name).Open("parameters");
  for (const FirebaseParameter& p : parameters) {
    if (const auto* i = std::get_if<std::int64_t>(&p.value)) line.Integer(p.name, *i);
    if (const auto* d = std::get_if<double>(&p.value)) line.Number(p.name, *d);
    if (const auto* t = std::get_if<std::string>(&p.value)) line.String(p.name, *t);
  }
  line.Close();
}

}  // namespace vowline::services::firebase
