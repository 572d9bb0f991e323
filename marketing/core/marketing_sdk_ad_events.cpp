// The bootstrap's forwarding of ad events: attribution first, then analytics, and nothing at all for
// the offline ad adapter. Rewarded missed opportunities are reported at most once per five seconds of
// game time; interstitial ones every time.

#include <string>

#include "marketing/core/ad_manager.h"
#include "marketing/core/analytics_manager.h"
#include "marketing/core/app_tracking_manager.h"
#include "marketing/core/marketing_sdk.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/time.h"

namespace vowline::marketing {

// Called from SubscribeManagers, so the ad manager must exist by then. The subscriptions are made
// whichever adapter is in use; the filtering happens in the handlers, each of which asks
// IgnoresAdEvents when its event arrives. A new handler needs the same first line, or offline
// events would reach the reports.
void MarketingSDK::SubscribeAdEvents() {
  AdManager& ads = *_adManager;
  ads.OnBannerLoadRequested.Subscribe(this, &MarketingSDK::AdManager_OnBannerLoadRequested);
  ads.OnBannerLoaded.Subscribe(this, &MarketingSDK::AdManager_OnBannerLoaded);
  ads.OnBannerShowed.Subscribe(this, &MarketingSDK::AdManager_OnBannerShowed);
  ads.OnBannerClicked.Subscribe(this, &MarketingSDK::AdManager_OnBannerClicked);
  ads.OnBannerImpression.Subscribe(this, &MarketingSDK::AdManager_OnBannerImpression);
  ads.OnInterstitialLoadRequested.Subscribe(this, &MarketingSDK::AdManager_OnInterstitialLoadRequested);
  ads.OnInterstitialLoaded.Subscribe(this, &MarketingSDK::AdManager_OnInterstitialLoaded);
  ads.OnInterstitialShowed.Subscribe(this, &MarketingSDK::AdManager_OnInterstitialShowed);
  ads.OnInterstitialClicked.Subscribe(this, &MarketingSDK::AdManager_OnInterstitialClicked);
  ads.OnInterstitialShowFailed.Subscribe(this, &MarketingSDK::AdManager_OnInterstitialShowFailed);
  ads.OnInterstitialImpression.Subscribe(this, &MarketingSDK::AdManager_OnInterstitialImpression);
  ads.OnRewardedLoadRequested.Subscribe(this, &MarketingSDK::AdManager_OnRewardedLoadRequested);
  ads.OnRewardedLoaded.Subscribe(this, &MarketingSDK::AdManager_OnRewardedLoaded);
  ads.OnRewardedShowed.Subscribe(this, &MarketingSDK::AdManager_OnRewardedShowed);
  ads.OnRewardedRewardEarned.Subscribe(this, &MarketingSDK::AdManager_OnRewardedRewardEarned);
  ads.OnRewardedShowFailed.Subscribe(this, &MarketingSDK::AdManager_OnRewardedShowFailed);
  ads.OnRewardedImpression.Subscribe(this, &MarketingSDK::AdManager_OnRewardedImpression);
}

bool MarketingSDK::IgnoresAdEvents() const { return _adManager->IsDummy(); }

// Shared by the three impression handlers, so banner, interstitial and rewarded revenue reach
// attribution in the same form. The ad unit is taken from info, not from the event's own unit
// argument, which the handlers pass to analytics only. The ad type is sent as text.
void MarketingSDK::TrackRevenue(const std::string& platformID, const AdInfo& info) {
  _appTrackingManager->TrackRevenueEvent(platformID, info.Revenue, info.NetworkName, info.AdUnitID,
                                         info.Placement, std::string(engine::EnumName(info.AdType)));
}

void MarketingSDK::AdManager_OnBannerLoadRequested(const std::string& pid, const std::string& unit) {
  if (IgnoresAdEvents()) return;
  _analyticsManager->LogBannerAdLoadRequestedEvent(pid, unit);
}

void MarketingSDK::AdManager_OnBannerLoaded(const std::string& pid, const std::string& unit) {
  if (IgnoresAdEvents()) return;
  _analyticsManager->LogBannerAdLoadedEvent(pid, unit);
}

void MarketingSDK::AdManager_OnBannerShowed(const std::string& pid, const std::string& unit) {
  if (IgnoresAdEvents()) return;
  // Attribution counts an impression when the ad is shown. The separate impression event, handled
  // below, brings the AdInfo and reports revenue, so the two must not be merged or the impression
  // count would change.
  _appTrackingManager->TrackBannerImpressionEvent();
  _analyticsManager->LogBannerAdShownEvent(pid, unit);
}

void MarketingSDK::AdManager_OnBannerClicked(const std::string& pid, const std::string& unit) {
  if (IgnoresAdEvents()) return;
  // Banner clicks go to analytics alone; interstitial clicks are also sent to attribution.
  _analyticsManager->LogBannerAdClickedEvent(pid, unit);
}

void MarketingSDK::AdManager_OnBannerImpression(const std::string& pid, const std::string& unit,
                                                const AdInfo& info) {
  if (IgnoresAdEvents()) return;
  // Analytics receives the complete info besides, while attribution gets only the fields
  // TrackRevenue picks out.
  TrackRevenue(pid, info);
  _analyticsManager->LogBannerAdImpressionEvent(pid, unit, info);
}

void MarketingSDK::AdManager_OnInterstitialLoadRequested(const std::string& pid, const std::string& unit) {
  if (IgnoresAdEvents()) return;
  _analyticsManager->LogInterstitialAdLoadRequestedEvent(pid, unit);
}

void MarketingSDK::AdManager_OnInterstitialLoaded(const std::string& pid, const std::string& unit) {
  if (IgnoresAdEvents()) return;
  _analyticsManager->LogInterstitialAdLoadedEvent(pid, unit);
}

void MarketingSDK::AdManager_OnInterstitialShowed(const std::string& pid, const std::string& unit) {
  if (IgnoresAdEvents()) return;
  _appTrackingManager->TrackInterstitialImpressionEvent();
  _analyticsManager->LogInterstitialAdShownEvent(pid, unit);
}

void MarketingSDK::AdManager_OnInterstitialClicked(const std::string& pid, const std::string& unit) {
  if (IgnoresAdEvents()) return;
  _appTrackingManager->TrackInterstitialClickEvent();
  _analyticsManager->LogInterstitialAdClickedEvent(pid, unit);
}

void MarketingSDK::AdManager_OnInterstitialShowFailed(const std::string& pid, const std::string& unit,
                                                      AdFailReason reason) {
  if (IgnoresAdEvents()) return;
  // Only NotReady means that a chance to show an ad was lost. Such a failure gives analytics two
  // events, the missed opportunity and then the failed show; with another reason only the failed
  // show is logged, and attribution hears nothing.
  const bool missed = reason == AdFailReason::NotReady;
  if (missed) _appTrackingManager->TrackInterstitialMissedOpportunityEvent();
  if (missed) _analyticsManager->LogInterstitialMissedOpportunityEvent(pid, unit);
  _analyticsManager->LogInterstitialAdShowFailedEvent(pid, unit, reason);
}

void MarketingSDK::AdManager_OnInterstitialImpression(const std::string& pid, const std::string& unit,
                                                      const AdInfo& info) {
  if (IgnoresAdEvents()) return;
  TrackRevenue(pid, info);
  _analyticsManager->LogInterstitialAdImpressionEvent(pid, unit, info);
}

void MarketingSDK::AdManager_OnRewardedLoadRequested(const std::string& pid, const std::string& unit) {
  if (IgnoresAdEvents()) return;
  _analyticsManager->LogRewardedAdLoadRequestedEvent(pid, unit);
}

void MarketingSDK::AdManager_OnRewardedLoaded(const std::string& pid, const std::string& unit) {
  if (IgnoresAdEvents()) return;
  _analyticsManager->LogRewardedAdLoadedEvent(pid, unit);
}

void MarketingSDK::AdManager_OnRewardedShowed(const std::string& pid, const std::string& unit,
                                              const std::string& origin) {
  if (IgnoresAdEvents()) return;
  // The origin is passed to analytics only; the attribution call takes no arguments, so it cannot
  // tell placements apart.
  _appTrackingManager->TrackRewardedImpressionEvent();
  _analyticsManager->LogRewardedAdShownEvent(pid, unit, origin);
}

void MarketingSDK::AdManager_OnRewardedRewardEarned(const std::string& pid, const std::string& unit,
                                                    const std::string& origin) {
  if (IgnoresAdEvents()) return;
  // An earned reward is not reported to attribution, which hears of the rewarded ad through the
  // showed and impression events.
  _analyticsManager->LogRewardedAdRewardEarnedEvent(pid, unit, origin);
}

void MarketingSDK::AdManager_OnRewardedShowFailed(const std::string& pid, const std::string& unit,
                                                  const std::string& origin, AdFailReason reason) {
  if (IgnoresAdEvents()) return;
  // With NotReady failures at 10, 12 and 15 seconds, the first and third count as missed: 12 - 10
  // is under the interval of 5, while 15 - 10 reaches it. The second does not move the stored
  // time, so a steady run of failures cannot postpone the next report for ever.
  const bool missed = reason == AdFailReason::NotReady && CanTrackRewardedMissedOpportunity();
  if (missed) {
    _appTrackingManager->TrackRewardedMissedOpportunityEvent();
    // The stamp is set only when a miss is reported. From here on
    // CanTrackRewardedMissedOpportunity answers false, so attribution and analytics both depend on
    // the one decision taken above and their counts stay equal.
    _lastRewardedMissedOpportunityTime = engine::Time::time();
    _analyticsManager->LogRewardedMissedOpportunityEvent(pid, unit, origin);
  }
  // Outside the throttle: each failed show is logged with its reason, including a NotReady one
  // that came too soon to count as missed.
  _analyticsManager->LogRewardedAdShowFailedEvent(pid, unit, origin, reason);
}

void MarketingSDK::AdManager_OnRewardedImpression(const std::string& pid, const std::string& unit,
                                                  const std::string& origin, const AdInfo& info) {
  if (IgnoresAdEvents()) return;
  // Revenue carries no origin; only the analytics event below links the impression to the place
  // that asked for the ad.
  TrackRevenue(pid, info);
  _analyticsManager->LogRewardedAdImpressionEvent(pid, unit, origin, info);
}

}  // namespace vowline::marketing
