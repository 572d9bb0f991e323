#pragma once
// Sends the game's analytics to every configured analytics service at once: one adapter per entry
// of the settings' AnalyticsPlatformTypeName (the offline adapter for a name the registry does not
// know). Each call is logged once and then fanned out to the adapters in settings order. All
// operations may be called before the manager is initialised: until an adapter reports that it is
// ready its calls go to its AnalyticsCacher, which keeps them (across a crash too) and replays them
// into it at readiness, followed by the first-session events when this is the first session.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "marketing/core/analytics_cacher.h"
#include "marketing/core/analytics_platform_base.h"
#include "marketing/core/manager_apis.h"
#include "marketing/core/manager_base.h"

namespace vowline::marketing {

class AnalyticsManager : public ManagerBase, public AnalyticsManagerApi {
 public:
  AnalyticsManager(engine::Component& hostComponent, marketing::Settings& settings);
  ~AnalyticsManager() override;

  void Initialize(bool dataSharable, bool isFirstSession, utilities::DateTime firstSessionTime) override;
  void OnDataSharableChanged(bool dataSharable) override;
  void ApplicationPaused(bool pause) override;

  int PlatformCount() const { return static_cast<int>(analyticsPlatforms.size()); }
  // None / false for an index out of range.
  std::optional<std::string> GetPlatformID(int index) const;
  bool GetPlatformInitializeStatus(int index) const;
  AnalyticsPlatformBase* Platform(int index) const;

  // The cacher still holding `index`'s calls; null once that adapter is ready (or out of range).
  const AnalyticsCacher* Cacher(int index) const;

  // Reaches the ready adapters at once; for the others only the latest value of each property is
  // kept, and applied when they become ready (it is no cached record).
  void SetUserProperty(const std::string& propertyName, const std::string& value);
  void LogGenericEvent(const std::string& key);
  void LogGenericEventWithParams(const std::string& key, const AnalyticsParameters& parameters);
  // One to four (name, value) pairs, in argument order.
  void LogGenericEventWithParams(const std::string& key, const std::string& name1, AnalyticsValue value1);
  void LogGenericEventWithParams(const std::string& key, const std::string& name1, AnalyticsValue value1,
                                 const std::string& name2, AnalyticsValue value2);
  void LogGenericEventWithParams(const std::string& key, const std::string& name1, AnalyticsValue value1,
                                 const std::string& name2, AnalyticsValue value2, const std::string& name3,
                                 AnalyticsValue value3);
  void LogGenericEventWithParams(const std::string& key, const std::string& name1, AnalyticsValue value1,
                                 const std::string& name2, AnalyticsValue value2, const std::string& name3,
                                 AnalyticsValue value3, const std::string& name4, AnalyticsValue value4);
  // An absent time reaches the adapters as 0.
  void LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                     std::optional<float> time, const AnalyticsParameters* parameters) override;
  void LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                     std::optional<float> time, const std::string& parameterName,
                     AnalyticsValue parameterValue);
  void LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                     std::optional<float> time, const std::string& name1, AnalyticsValue value1,
                     const std::string& name2, AnalyticsValue value2);

  void LogBannerAdLoadRequestedEvent(const std::string& adPlatformID, const std::string& adUnitID);
  void LogBannerAdLoadedEvent(const std::string& adPlatformID, const std::string& adUnitID);
  void LogBannerAdShownEvent(const std::string& adPlatformID, const std::string& adUnitID);
  void LogBannerAdClickedEvent(const std::string& adPlatformID, const std::string& adUnitID);
  void LogBannerAdImpressionEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                  const AdInfo& adInfo);
  void LogInterstitialAdLoadRequestedEvent(const std::string& adPlatformID, const std::string& adUnitID);
  void LogInterstitialAdLoadedEvent(const std::string& adPlatformID, const std::string& adUnitID);
  void LogInterstitialAdShownEvent(const std::string& adPlatformID, const std::string& adUnitID);
  void LogInterstitialAdShowFailedEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                        AdFailReason adFailReason);
  void LogInterstitialAdClickedEvent(const std::string& adPlatformID, const std::string& adUnitID);
  void LogInterstitialMissedOpportunityEvent(const std::string& adPlatformID, const std::string& adUnitID);
  void LogInterstitialAdImpressionEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                        const AdInfo& adInfo);
  void LogRewardedAdLoadRequestedEvent(const std::string& adPlatformID, const std::string& adUnitID);
  void LogRewardedAdLoadedEvent(const std::string& adPlatformID, const std::string& adUnitID);
  void LogRewardedAdShownEvent(const std::string& adPlatformID, const std::string& adUnitID,
                               const std::string& origin);
  void LogRewardedAdShowFailedEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                    const std::string& origin, AdFailReason adFailReason);
  void LogRewardedAdRewardEarnedEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                      const std::string& origin);
  void LogRewardedMissedOpportunityEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                         const std::string& origin);
  void LogRewardedAdImpressionEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                    const std::string& origin, const AdInfo& adInfo);

 private:
  // Runs `call` on every adapter that is ready and on the cacher of every other one, in settings order.
  template <typename Call>
  void Dispatch(Call&& call);
  void Platform_OnInitializeFinished(std::size_t index);

  std::vector<std::unique_ptr<AnalyticsPlatformBase>> analyticsPlatforms;
  // By adapter index: the adapter's cacher until it is ready, null afterwards.
  std::vector<std::unique_ptr<AnalyticsCacher>> _analyticsCacherTable;
  bool _isFirstSession = false;
};

}  // namespace vowline::marketing
