#pragma once
// The offline attribution adapter: no user id, no conversion data, and it never becomes ready, so
// the app tracking manager never forwards a change of the data-sharing permission to it.

#include "marketing/core/app_tracking_platform_base.h"

namespace vowline::marketing {

class DummyAppTrackingPlatform : public AppTrackingPlatformBase {
 public:
  using AppTrackingPlatformBase::AppTrackingPlatformBase;

  std::string AppTrackingUserId() const override { return {}; }
  std::optional<marketing::AppTrackingConversionData> AppTrackingConversionData() const override {
    return std::nullopt;
  }
  void Initialize(bool) override {}
  void DataSharableChanged(bool) override {}
  void SetCustomerUserId(const std::string&) override {}
  void TrackInterstitialClickEvent() override {}
  void TrackInterstitialImpressionEvent() override {}
  void TrackInterstitialMissedOpportunityEvent() override {}
  void TrackRewardedImpressionEvent() override {}
  void TrackRewardedMissedOpportunityEvent() override {}
  void TrackBannerImpressionEvent() override {}
  void TrackEvent(const std::string&) override {}
  void TrackRevenueEvent(const std::string&, double, const std::string&, const std::string&,
                         const std::string&, const std::string&) override {}
  void UpdateConversionValue(int) override {}
};

}  // namespace vowline::marketing
