#pragma once
// The sandbox's GameAnalytics client: it records every call in the event log and sends nothing.
// Initialize without the client component records an error and leaves the client uninitialised.
//
// Settings, section "gameAnalytics" (defaults in brackets):
//   platforms [["Android"]]       the settings object's platform list, each with an empty build text
//
// A design, progression or ad event the service would refuse (see DesignEventViolations,
// ProgressionViolations, AdEventViolations) is recorded all the same, and each of its faults adds one
// warning line and one result line {"refused": fault} to the call.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/gameanalytics/game_analytics_client.h"
#include "platform/services/sandbox/sandbox_runtime.h"

namespace vowline::services::gameanalytics {

class SandboxGameAnalyticsClient final : public GameAnalyticsClient, public sandbox::SandboxClient {
 public:
  static constexpr std::string_view kService = "gameAnalytics";

  // What the service accepts. A design event id is one to this many parts joined by ':', ...
  static constexpr std::size_t kMaxDesignEventParts = 5;
  // ... a progression one to this many, ...
  static constexpr std::size_t kMaxProgressionParts = 3;
  // ... and each part is one to this many letters, digits, spaces and of "-_.()!?".
  static constexpr std::size_t kMaxPartLength = 64;
  static constexpr std::string_view kPartPunctuation = "-_.()!?";
  // An ad event's SDK name and placement are one to this many characters.
  static constexpr std::size_t kMaxAdNameLength = 64;

  // Every fault the service would refuse the event for, one text each; none (and no allocation) for
  // a good one.
  static std::vector<std::string> DesignEventViolations(std::string_view eventId);
  static std::vector<std::string> ProgressionViolations(std::string_view progression);
  static std::vector<std::string> AdEventViolations(std::string_view adSdkName, std::string_view adPlacement);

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
  void Refuse(std::string_view op, std::string_view what, const sandbox::SandboxJson& args,
              const std::vector<std::string>& faults);

  GameAnalyticsSettings _settings;
  bool _hasComponent = false;
  bool _initialized = false;
};

}  // namespace vowline::services::gameanalytics
