#pragma once
// The analytics adapter over the Facebook app-events client. It is ready once the client has
// initialised (or at once when other code initialised it already) and then passes the user's
// data-sharing permission to the client's two data switches; every resume activates the app again.
// Level and ad calls become the shared event names with a parameter dictionary; when two parameters
// share a name the first one is kept. The client has no user properties.
//
// The client is the world's services::ServiceClients::facebook; without one, or without an app id
// in the settings, the adapter never becomes ready. The dictionary is kept from call to call, so a
// level event in play allocates nothing once one has been sent.

#include <memory>
#include <string>

#include "marketing/core/analytics_platform_base.h"
#include "platform/services/facebook/facebook_client.h"

namespace vowline::marketing {

class FacebookAnalyticsPlatform : public AnalyticsPlatformBase {
 public:
  static constexpr const char* kTypeName = "vowline::marketing::FacebookAnalyticsPlatform";

  FacebookAnalyticsPlatform(engine::Component& hostComponent, marketing::Settings& settings);

  void Initialize(bool dataSharable) override;
  void DataSharableChanged(bool dataSharable) override;
  void ApplicationPaused(bool pause) override;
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
  void Ready();
  void Bare(std::string_view key);
  // Sends `key` with the kept dictionary, with the parametered event's line.
  void SendParameters(std::string_view key);
  // Starts a new dictionary of `names`, or keeps the kept one when it has exactly those names.
  void Begin(std::initializer_list<std::string_view> names);
  void Put(std::string_view name, services::facebook::FacebookValue value);
  void Impression(std::string_view key, const std::string* origin, const AdInfo& adInfo);

  services::facebook::FacebookClient* _client;
  bool dataSharable = false;
  services::facebook::FacebookParameters _parameters;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

void RegisterFacebookAnalyticsPlatforms();

}  // namespace vowline::marketing
