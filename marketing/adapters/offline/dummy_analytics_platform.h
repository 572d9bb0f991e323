/*
 * Accepts the whole analytics interface and discards it, so callers need no special case when
 * there is no real service behind it. Initialize ignores the data-sharing permission and finishes
 * at once, and the remaining overrides have empty bodies. They store nothing and read none of
 * their arguments, so they can be called in any order, before or after Initialize.
 */
#pragma once
// The offline analytics adapter: ready as soon as it starts, and sends nothing anywhere.

#include "marketing/core/analytics_platform_base.h"

namespace vowline::marketing {

class DummyAnalyticsPlatform : public AnalyticsPlatformBase {
 public:
  DummyAnalyticsPlatform(engine::Component& hostComponent, marketing::Settings& settings)
      : AnalyticsPlatformBase(hostComponent, settings) {
    PlatformID("Dummy");
  }

  // Completion is reported before this call returns, so anything the base class does in response
  // runs inside the caller's Initialize. The GameAnalytics adapter, by contrast, becomes ready a
  // frame after its client, so code that works with both must not depend on either timing.
  void Initialize(bool) override { InitializeFinished(); }
  void DataSharableChanged(bool) override {}
  void SetUserProperty(const std::string&, const std::string&) override {}
  void LogGenericEvent(const std::string&) override {}
  void LogGenericEventWithParams(const std::string&, const AnalyticsParameters&) override {}
  // Parameters may be null and the time empty, since neither is looked at here.
  void LogLevelEvent(int, const std::string&, LevelStatus, std::optional<float>,
                     const AnalyticsParameters*) override {}
  void LogBannerAdLoadRequestedEvent(const std::string&, const std::string&) override {}
  void LogBannerAdLoadedEvent(const std::string&, const std::string&) override {}
  void LogBannerAdShownEvent(const std::string&, const std::string&) override {}
  void LogBannerAdClickedEvent(const std::string&, const std::string&) override {}
  void LogBannerAdImpressionEvent(const std::string&, const std::string&, const AdInfo&) override {}
  void LogInterstitialAdLoadRequestedEvent(const std::string&, const std::string&) override {}
  void LogInterstitialAdLoadedEvent(const std::string&, const std::string&) override {}
  void LogInterstitialAdShownEvent(const std::string&, const std::string&) override {}
  void LogInterstitialAdShowFailedEvent(const std::string&, const std::string&, AdFailReason) override {}
  void LogInterstitialAdClickedEvent(const std::string&, const std::string&) override {}
  void LogInterstitialMissedOpportunityEvent(const std::string&, const std::string&) override {}
  void LogInterstitialAdImpressionEvent(const std::string&, const std::string&, const AdInfo&) override {}
  void LogRewardedAdLoadRequestedEvent(const std::string&, const std::string&) override {}
  void LogRewardedAdLoadedEvent(const std::string&, const std::string&) override {}
  void LogRewardedAdShownEvent(const std::string&, const std::string&, const std::string&) override {}
  // The override keyword ties each signature to the base class: if a parameter changes there, this
  // stops compiling instead of quietly becoming a separate method.
  void LogRewardedAdShowFailedEvent(const std::string&, const std::string&, const std::string&,
                                    AdFailReason) override {}
  void LogRewardedAdRewardEarnedEvent(const std::string&, const std::string&, const std::string&) override {}
  void LogRewardedMissedOpportunityEvent(const std::string&, const std::string&,
                                         const std::string&) override {}
  void LogRewardedAdImpressionEvent(const std::string&, const std::string&, const std::string&,
                                    const AdInfo&) override {}
};

}  // namespace vowline::marketing
