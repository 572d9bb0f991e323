#pragma once
// The analytics adapter over the GameAnalytics client. It puts the client's component on the host's
// scene object, reports the build as the application version and the A/B cohort, and is ready one
// frame after the client has initialised. Level calls become progression events (with a design
// event "LevelEvent:..." only when extra parameters come along), ad calls ad events, and generic
// events design events whose id carries up to four parameter values. The client has no user
// properties.
//
// The client is the world's services::ServiceClients::gameAnalytics; without one, or without the
// game and secret keys in the settings, the adapter never becomes ready.

#include <memory>
#include <string>

#include "marketing/core/analytics_platform_base.h"
#include "platform/engine/routine.h"
#include "platform/services/gameanalytics/game_analytics_client.h"

namespace vowline::marketing {

class GameAnalyticsPlatform : public AnalyticsPlatformBase {
 public:
  static constexpr const char* kTypeName = "vowline::marketing::GameAnalyticsPlatform";

  GameAnalyticsPlatform(engine::Component& hostComponent, marketing::Settings& settings);

  void Initialize(bool dataSharable) override;
  void DataSharableChanged(bool dataSharable) override;
  void SetUserProperty(const std::string& propertyName, const std::string& value) override;
  void LogGenericEvent(const std::string& key) override;
  void LogGenericEventWithParams(const std::string& key, const AnalyticsParameters& parameters) override;
  void LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                     std::optional<float> time, const AnalyticsParameters* parameters) override;
  void LogBannerAdLoadRequestedEvent(const std::string&, const std::string&) override;
  void LogBannerAdLoadedEvent(const std::string&, const std::string&) override;
  void LogBannerAdShownEvent(const std::string&, const std::string&) override;
  void LogBannerAdClickedEvent(const std::string&, const std::string&) override;
  void LogBannerAdImpressionEvent(const std::string&, const std::string&, const AdInfo& adInfo) override;
  void LogInterstitialAdLoadRequestedEvent(const std::string&, const std::string&) override;
  void LogInterstitialAdLoadedEvent(const std::string&, const std::string&) override;
  void LogInterstitialAdShownEvent(const std::string&, const std::string&) override;
  void LogInterstitialAdShowFailedEvent(const std::string&, const std::string&, AdFailReason reason) override;
  void LogInterstitialAdClickedEvent(const std::string&, const std::string&) override;
  void LogInterstitialMissedOpportunityEvent(const std::string&, const std::string&) override;
  void LogInterstitialAdImpressionEvent(const std::string&, const std::string&,
                                        const AdInfo& adInfo) override;
  void LogRewardedAdLoadRequestedEvent(const std::string&, const std::string&) override;
  void LogRewardedAdLoadedEvent(const std::string&, const std::string&) override;
  void LogRewardedAdShownEvent(const std::string&, const std::string&, const std::string& origin) override;
  void LogRewardedAdShowFailedEvent(const std::string&, const std::string&, const std::string& origin,
                                    AdFailReason reason) override;
  void LogRewardedAdRewardEarnedEvent(const std::string&, const std::string&,
                                      const std::string& origin) override;
  void LogRewardedMissedOpportunityEvent(const std::string&, const std::string&,
                                         const std::string& origin) override;
  void LogRewardedAdImpressionEvent(const std::string&, const std::string&, const std::string& origin,
                                    const AdInfo& adInfo) override;

 private:
  using AdAction = services::gameanalytics::AdAction;
  using AdType = services::gameanalytics::AdType;
  engine::Routine FinishNextFrame(std::weak_ptr<bool> alive);
  void SetBuildVersion(const std::string& build);
  void Design(std::string_view id, std::string_view line);
  void Ad(AdAction action, AdType type, std::string_view sdkName, std::string_view placement);

  services::gameanalytics::GameAnalyticsClient* _client;
  std::string _designID;  // kept from event to event
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

void RegisterGameAnalyticsPlatforms();

}  // namespace vowline::marketing
