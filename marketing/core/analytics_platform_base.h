/*
 * Defines the interface that adapters and the cacher both implement, so the manager can send a
 * call to either without knowing which it has. The manager creates an adapter, reads its id,
 * subscribes to OnInitializeFinished and then calls Initialize. The adapter answers, at once or
 * later, with InitializeFinished, which sets the flag the manager checks on each dispatch and
 * raises the event that triggers the replay. The operations are pure virtual, so an implementation
 * has to decide about every one of them.
 */
#pragma once
// The contract between the analytics manager and one analytics service. The manager passes typed
// calls (level, ad and generic events) and each adapter maps them to its service's names; the names
// that every adapter shares are the constants below. An adapter calls InitializeFinished once its
// service is ready; until then the manager holds its calls back for it.

#include <optional>
#include <string>
#include <string_view>

#include "marketing/core/ad_platform_base.h"
#include "marketing/core/manager_apis.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace vowline::marketing {

// A forward declaration is enough, as only a pointer to the settings is stored here; code that
// reads them needs the full header.
struct Settings;

class AnalyticsPlatformBase {
 public:
  // Takes references, so neither pointer starts out null, but owns neither object: both must
  // outlive the adapter. The parameter type is written marketing::Settings because the member
  // named Settings hides the type inside this class.
  AnalyticsPlatformBase(engine::Component& hostComponent, marketing::Settings& settings)
      : HostComponent(&hostComponent), Settings(&settings) {}
  // Needed because the manager owns adapters as unique_ptr to this base and destroys them through
  // it.
  virtual ~AnalyticsPlatformBase() = default;
  // Deleting the copies also rules out implicit moves, so an adapter keeps its address and its
  // subscribers for life.
  AnalyticsPlatformBase(const AnalyticsPlatformBase&) = delete;
  AnalyticsPlatformBase& operator=(const AnalyticsPlatformBase&) = delete;

  // Shared event and parameter names. They are string views, so passing one to an operation that
  // takes a const std::string& needs an explicit std::string.
  static constexpr std::string_view LevelEventKey = "LevelEvent";
  static constexpr std::string_view LevelProgressIndexKey = "LevelProgressIndex";
  static constexpr std::string_view LevelIDKey = "LevelID";
  static constexpr std::string_view LevelStatusKey = "LevelStatus";
  static constexpr std::string_view LevelTimeKey = "LevelTime";
  static constexpr std::string_view BannerAdLoadRequestedKey = "BannerAdLoadRequested";
  static constexpr std::string_view BannerAdLoadedKey = "BannerAdLoaded";
  static constexpr std::string_view BannerAdShownKey = "BannerAdShown";
  static constexpr std::string_view BannerAdClickedKey = "BannerAdClicked";
  static constexpr std::string_view BannerAdImpressionKey = "BannerAdImpression";
  static constexpr std::string_view InterstitialAdLoadRequestedKey = "InterstitialAdLoadRequested";
  static constexpr std::string_view InterstitialAdLoadedKey = "InterstitialAdLoaded";
  static constexpr std::string_view InterstitialAdShownKey = "InterstitialAdShown";
  static constexpr std::string_view InterstitialAdShowFailedKey = "InterstitialAdShowFailed";
  static constexpr std::string_view InterstitialAdClickedKey = "InterstitialAdClicked";
  // The two missed-opportunity constants have no Key suffix, unlike the other event names; their
  // values follow the same pattern as the rest.
  static constexpr std::string_view InterstitialMissedOpportunity = "InterstitialMissedOpportunity";
  static constexpr std::string_view InterstitialAdImpressionKey = "InterstitialAdImpression";
  static constexpr std::string_view RewardedAdLoadRequestedKey = "RewardedAdLoadRequested";
  static constexpr std::string_view RewardedAdLoadedKey = "RewardedAdLoaded";
  static constexpr std::string_view RewardedAdShownKey = "RewardedAdShown";
  static constexpr std::string_view RewardedAdShowFailedKey = "RewardedAdShowFailed";
  static constexpr std::string_view RewardedAdRewardEarnedKey = "RewardedAdRewardEarned";
  static constexpr std::string_view RewardedMissedOpportunity = "RewardedMissedOpportunity";
  static constexpr std::string_view RewardedAdImpressionKey = "RewardedAdImpression";
  // Names of ad event parameters, not of events. The fail reason and origin values keep the Ad
  // prefix, while network, placement and revenue drop it.
  static constexpr std::string_view AdFailReasonParamName = "AdFailReason";
  static constexpr std::string_view AdOriginParamName = "AdOrigin";
  static constexpr std::string_view AdNetworkParamName = "Network";
  static constexpr std::string_view AdPlacementParamName = "Placement";
  static constexpr std::string_view AdRevenueParamName = "Revenue";

  // Set it through InitializeFinished. Setting it alone would send new calls straight to the
  // adapter while the earlier ones stayed in the cacher, since only the event starts the replay.
  bool IsInitialized = false;
  engine::Component* HostComponent;
  marketing::Settings* Settings;
  // Carries no arguments, so a subscriber has to remember which adapter it belongs to; the manager
  // does so by capturing the index.
  engine::Event<> OnInitializeFinished;

  // The manager reads the id once, in its constructor, to name the stored records, so it has to be
  // set by the time the adapter is created. A later change does not rename them.
  virtual const std::string& PlatformID() const { return _platformID; }
  virtual void PlatformID(std::string id) { _platformID = std::move(id); }
  // May finish at once or later, but has to lead to InitializeFinished: until then the manager
  // keeps this adapter's calls in the cacher.
  virtual void Initialize(bool dataSharable) = 0;
  // Can arrive before the adapter is ready, even before Initialize, because the manager does not
  // hold it back.
  virtual void DataSharableChanged(bool dataSharable) = 0;
  virtual void ApplicationPaused(bool /*pause*/) {}
  // The manager sends this and the Log operations to an adapter only after it has reported ready,
  // so they need no queue of their own.
  virtual void SetUserProperty(const std::string& propertyName, const std::string& value) = 0;
  virtual void LogGenericEvent(const std::string& key) = 0;
  // The parameters belong to the caller and may be a temporary; an adapter that needs them after
  // returning has to copy them.
  virtual void LogGenericEventWithParams(const std::string& key, const AnalyticsParameters& parameters) = 0;
  // `time` in seconds; `parameters` null when there are none.
  virtual void LogLevelEvent(int levelProgressIndex, const std::string& levelID, LevelStatus status,
                             std::optional<float> time, const AnalyticsParameters* parameters) = 0;
  // A new pure virtual operation also needs an override in AnalyticsCacher; without one that class
  // becomes abstract and the manager cannot create it.
  virtual void LogBannerAdLoadRequestedEvent(const std::string& adPlatformID,
                                             const std::string& adUnitID) = 0;
  virtual void LogBannerAdLoadedEvent(const std::string& adPlatformID, const std::string& adUnitID) = 0;
  virtual void LogBannerAdShownEvent(const std::string& adPlatformID, const std::string& adUnitID) = 0;
  virtual void LogBannerAdClickedEvent(const std::string& adPlatformID, const std::string& adUnitID) = 0;
  virtual void LogBannerAdImpressionEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                          const AdInfo& adInfo) = 0;
  virtual void LogInterstitialAdLoadRequestedEvent(const std::string& adPlatformID,
                                                   const std::string& adUnitID) = 0;
  virtual void LogInterstitialAdLoadedEvent(const std::string& adPlatformID, const std::string& adUnitID) = 0;
  virtual void LogInterstitialAdShownEvent(const std::string& adPlatformID, const std::string& adUnitID) = 0;
  virtual void LogInterstitialAdShowFailedEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                                AdFailReason adFailReason) = 0;
  virtual void LogInterstitialAdClickedEvent(const std::string& adPlatformID,
                                             const std::string& adUnitID) = 0;
  virtual void LogInterstitialMissedOpportunityEvent(const std::string& adPlatformID,
                                                     const std::string& adUnitID) = 0;
  virtual void LogInterstitialAdImpressionEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                                const AdInfo& adInfo) = 0;
  virtual void LogRewardedAdLoadRequestedEvent(const std::string& adPlatformID,
                                               const std::string& adUnitID) = 0;
  virtual void LogRewardedAdLoadedEvent(const std::string& adPlatformID, const std::string& adUnitID) = 0;
  // `origin` comes with the rewarded events from showing onward; load requests and loads have
  // none, nor do banner and interstitial events.
  virtual void LogRewardedAdShownEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                       const std::string& origin) = 0;
  virtual void LogRewardedAdShowFailedEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                            const std::string& origin, AdFailReason adFailReason) = 0;
  virtual void LogRewardedAdRewardEarnedEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                              const std::string& origin) = 0;
  virtual void LogRewardedMissedOpportunityEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                                 const std::string& origin) = 0;
  virtual void LogRewardedAdImpressionEvent(const std::string& adPlatformID, const std::string& adUnitID,
                                            const std::string& origin, const AdInfo& adInfo) = 0;

  // The flag is set before the event is raised, so a subscriber that asks for the status, or logs
  // through the manager, already finds this adapter ready.
  void InitializeFinished() {
    IsInitialized = true;
    OnInitializeFinished.Raise();
  }

 private:
  // Empty until the setter is called.
  std::string _platformID;
};

}  // namespace vowline::marketing
