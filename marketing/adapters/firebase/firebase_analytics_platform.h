#pragma once
// The analytics adapter over the Firebase Analytics client. It starts with the shared Firebase start
// (FirebaseSDKController), sets the "ABTestCohort" user property and is then ready. Level and ad
// calls become the shared event names of AnalyticsPlatformBase with their parameters; numbers stay
// numbers, anything else travels as text (a level status as its name).
//
// The client is the world's services::ServiceClients::firebaseAnalytics. Without one the adapter
// starts all the same and sends nothing. Events are built in buffers kept from call to call, so a
// level event in play costs no allocation once the first has been sent.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "marketing/core/analytics_platform_base.h"
#include "platform/services/firebase/firebase_analytics.h"

namespace vowline::marketing {

class FirebaseAnalyticsPlatform : public AnalyticsPlatformBase {
 public:
  static constexpr const char* kTypeName = "vowline::marketing::FirebaseAnalyticsPlatform";

  FirebaseAnalyticsPlatform(engine::Component& hostComponent, marketing::Settings& settings);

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
  // The parameter list in the kept buffer: slot `i` set to a name and a value.
  void Slot(std::size_t i, std::string_view name, std::int64_t value);
  void Slot(std::size_t i, std::string_view name, double value);
  void Slot(std::size_t i, std::string_view name, std::string_view value);
  void Slot(std::size_t i, const AnalyticsParameter& parameter);
  void Bare(std::string_view key);
  // Sends the first `count` slots as `key`, with the parametered event's line.
  void SendSlots(std::string_view key, std::size_t count);
  void Impression(std::string_view key, const std::string* origin, const AdInfo& adInfo);

  services::firebase::FirebaseAnalytics* _client;
  std::vector<services::firebase::FirebaseParameter> _parameters;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

void RegisterFirebaseAnalyticsPlatforms();

}  // namespace vowline::marketing
