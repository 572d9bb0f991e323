#pragma once
// The sandbox's GameAnalytics client: it records every call in the event log and sends nothing.
// Initialize without the client component records an error and leaves the client uninitialised.
//
// Settings, section "gameAnalytics" (defaults in brackets):
//   platforms [["Android"]]       the settings object's platform list, each with an empty build text

#include <string_view>

#include "platform/services/gameanalytics/game_analytics_client.h"
#include "platform/services/sandbox/sandbox_runtime.h"

namespace vowline::services::gameanalytics {

class SandboxGameAnalyticsClient final : public GameAnalyticsClient, public sandbox::SandboxClient {
 public:
  static constexpr std::string_view kService = "gameAnalytics";

  SandboxGameAnalyticsClient(sandbox::SandboxRuntime& runtime, sandbox::SandboxSection settings);

  void AddClientComponent(engine::Object& host) override;
  void SetEnabledEventSubmission(bool enabled) override;
  GameAnalyticsSettings& Settings() override { return _settings; }
  void Initialize() override;

  void NewDesignEvent(std::string_view eventId) override;
  void NewProgressionEvent(ProgressionStatus status, std::string_view progression) override;
  void NewAdEvent(AdAction action, AdType adType, std::string_view adSdkName,
                  std::string_view adPlacement) override;
  void NewAdEvent(AdAction action, AdType adType, std::string_view adSdkName, std::string_view adPlacement,
                  AdError noAdReason) override;

  bool IsInitialized() const { return _initialized; }

 private:
  GameAnalyticsSettings _settings;
  bool _hasComponent = false;
  bool _initialized = false;
};

}  // namespace vowline::services::gameanalytics
