#pragma once
// The offline ad adapter: every format is ready at once and every show succeeds. With the settings'
// ShowDummyAds it shows simple local screens (made from the settings' three templates when the
// adapter starts) and reports an interstitial or rewarded ad closed only when its screen is closed;
// without them a show is reported closed at once, a rewarded one with its reward earned. A banner
// never reports "loaded", so the ad manager never shows it on its own.

#include <memory>
#include <string>

#include "marketing/adapters/offline/dummy_banner_ad.h"
#include "marketing/adapters/offline/dummy_interstitial_ad.h"
#include "marketing/adapters/offline/dummy_rewarded_ad.h"
#include "marketing/core/ad_platform_base.h"

namespace vowline::marketing {

class DummyAdPlatform : public AdPlatformBase {
 public:
  static constexpr const char* kBannerUnitId = "DummyBanner";
  static constexpr const char* kInterstitialUnitId = "DummyInterstitial";
  static constexpr const char* kRewardedUnitId = "DummyRewarded";
  // Banner sizes in density-independent units.
  static constexpr float kPhoneBannerHeight = 50.0f;
  static constexpr float kTabletBannerHeight = 90.0f;
  // The banner screen's height in pixels while shown.
  static constexpr float kBannerScreenHeight = 150.0f;

  DummyAdPlatform(engine::Component& hostComponent, marketing::Settings& settings);
  ~DummyAdPlatform() override;

  void Initialize(bool dataSharable) override;
  void DataSharableChanged(bool /*dataSharable*/) override {}
  void SetUserId(const std::string& /*userId*/) override {}
  void LoadBanner() override {}
  void ShowBanner() override;
  void HideBanner() override;
  float GetBannerHeight() override;
  void LoadInterstitial() override;
  bool IsInterstitialAvailable() override { return true; }
  void ShowInterstitial() override;
  void LoadRewarded() override;
  bool IsRewardedAvailable() override { return true; }
  void ShowRewarded() override;

  // The screens, empty until made (and without ShowDummyAds).
  DummyBannerAd* BannerAd() const { return _bannerAd.Get(); }
  DummyInterstitialAd* InterstitialAd() const { return _interstitialAd.Get(); }
  DummyRewardedAd* RewardedAd() const { return _rewardedAd.Get(); }

 private:
  void CreateScreens();

  engine::Ref<DummyBannerAd> _bannerAd;
  engine::Ref<DummyInterstitialAd> _interstitialAd;
  engine::Ref<DummyRewardedAd> _rewardedAd;
  // Screens outlive the adapter; their callbacks check this before reporting.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vowline::marketing
