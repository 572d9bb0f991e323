#include "platform/services/gameanalytics/sandbox_game_analytics_client.h"

#include <string>
#include <utility>

#include "platform/engine/field_codec.h"
#include "platform/engine/object.h"

namespace vowline::services::gameanalytics {

using sandbox::SandboxJson;

SandboxGameAnalyticsClient::SandboxGameAnalyticsClient(sandbox::SandboxRuntime& runtime,
                                                       sandbox::SandboxSection settings)
    : SandboxClient(runtime, kService) {
  const SandboxJson* platforms = settings.Raw("platforms");
  if (!platforms) {
    _settings.platforms = {Platform::Android};
  } else if (platforms->is_array()) {
    for (const SandboxJson& name : *platforms) {
      const auto platform =
          name.is_string() ? engine::EnumFromName<Platform>(name.get<std::string>()) : std::nullopt;
      if (platform) {
        _settings.platforms.push_back(*platform);
      } else {
        settings.Warn("platforms", "lists " + name.dump() + ", which is not Android or IPhone; ignored");
      }
    }
  } else {
    settings.Warn("platforms", "must be a list of platform names; using [\"Android\"]");
    _settings.platforms = {Platform::Android};
  }
  _settings.builds.assign(_settings.platforms.size(), std::string());
}

void SandboxGameAnalyticsClient::AddClientComponent(engine::Object& host) {
  Record("AddClientComponent", SandboxJson{{"object", host.Name()}});
  _hasComponent = true;
}

void SandboxGameAnalyticsClient::SetEnabledEventSubmission(bool enabled) {
  Record("SetEnabledEventSubmission", SandboxJson{{"enabled", enabled}});
}

void SandboxGameAnalyticsClient::Initialize() {
  SandboxJson platforms = SandboxJson::array();
  for (std::size_t i = 0; i < _settings.platforms.size(); ++i) {
    platforms.push_back({{"platform", engine::EnumName(_settings.platforms[i])},
                         {"build", i < _settings.builds.size() ? _settings.builds[i] : std::string()}});
  }
  const SandboxJson args{{"platforms", std::move(platforms)},
                         {"useApplicationBuildNumber", _settings.useApplicationBuildNumber}};
  if (!_hasComponent) {
    RecordResult("Initialize", args, SandboxJson{{"error", "the client component is not on a scene object"}});
    return;
  }
  Record("Initialize", args);
  _initialized = true;
}

void SandboxGameAnalyticsClient::NewDesignEvent(std::string_view eventId) {
  Record("NewDesignEvent", SandboxJson{{"eventId", eventId}});
}

void SandboxGameAnalyticsClient::NewProgressionEvent(ProgressionStatus status, std::string_view progression) {
  // Written member by member: levels end while the game plays.
  sandbox::SandboxLine(Runtime().EventLog(), ServiceName(), "NewProgressionEvent")
      .String("status", engine::EnumName(status))
      .String("progression", progression);
}

void SandboxGameAnalyticsClient::NewAdEvent(AdAction action, AdType adType, std::string_view adSdkName,
                                            std::string_view adPlacement) {
  Record("NewAdEvent", SandboxJson{{"action", engine::EnumName(action)},
                                   {"adType", engine::EnumName(adType)},
                                   {"adSdkName", adSdkName},
                                   {"adPlacement", adPlacement}});
}

void SandboxGameAnalyticsClient::NewAdEvent(AdAction action, AdType adType, std::string_view adSdkName,
                                            std::string_view adPlacement, AdError noAdReason) {
  Record("NewAdEvent", SandboxJson{{"action", engine::EnumName(action)},
                                   {"adType", engine::EnumName(adType)},
                                   {"adSdkName", adSdkName},
                                   {"adPlacement", adPlacement},
                                   {"noAdReason", engine::EnumName(noAdReason)}});
}

}  // namespace vowline::services::gameanalytics
