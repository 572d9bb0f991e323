#pragma once
// The ad adapter over the MAX mediation client: banner, interstitial and rewarded ads, with the
// ad manager's calls turned into client calls and the client's callbacks into the base's raising
// operations. It keeps no ad state of its own; readiness is always asked of the client.
//
// The client is the world's services::ServiceClients::applovinMax, found when the adapter is made.
// Without one (a run with no vendor clients) or without an SDK key in the settings, Initialize
// logs one warning and the adapter never becomes ready. A format whose unit id is empty in the
// settings is switched off: its loads do nothing, its shows finish at once as failed.
//
// The client's callbacks are handled by the MaxClient_... members, whose names tag their log lines.

#include <string>

#include <glm/vec2.hpp>

#include "marketing/core/ad_platform_base.h"

namespace vowline::engine {
class World;
}
namespace vowline::services::applovin {
class MaxClient;
struct MaxAdInfo;
struct MaxErrorInfo;
struct MaxReward;
struct MaxSdkConfiguration;
}  // namespace vowline::services::applovin

namespace vowline::marketing {

class ApplovinMaxAdPlatform : public AdPlatformBase {
 public:
  static constexpr const char* kTypeName = "vowline::marketing::ApplovinMaxAdPlatform";

  ApplovinMaxAdPlatform(engine::Component& hostComponent, marketing::Settings& settings);
  ~ApplovinMaxAdPlatform() override;

  std::string MaxSdkKey;
  std::string BannerAdUnitID;
  std::string InterstitialAdUnitID;
  std::string RewardedAdUnitID;
  // Density-independent points (width, height).
  glm::vec2 BannerPhoneSize{320.0f, 50.0f};
  glm::vec2 BannerTabletSize{728.0f, 90.0f};

  void Initialize(bool dataSharable) override;
  void DataSharableChanged(bool dataSharable) override;
  void SetUserId(const std::string& userId) override;
  void ShowDebugger() override;
  void LoadBanner() override;
  void ShowBanner() override;
  void HideBanner() override;
  float GetBannerHeight() override;
  void LoadInterstitial() override;
  bool IsInterstitialAvailable() override;
  void ShowInterstitial() override;
  void LoadRewarded() override;
  bool IsRewardedAvailable() override;
  void ShowRewarded() override;

  // The banner height in pixels for a banner of `heightPoints` on a screen of `dpi` whose safe area
  // starts `safeAreaBottom` pixels above the bottom edge.
  static float BannerHeightPixels(float heightPoints, float dpi, float safeAreaBottom);

 private:
  using MaxAdInfo = services::applovin::MaxAdInfo;
  using MaxErrorInfo = services::applovin::MaxErrorInfo;

  void Subscribe();
  bool IsTabletScreen();

  void MaxClient_OnSdkInitialized(const services::applovin::MaxSdkConfiguration& configuration);
  void MaxClient_OnBannerClicked(const std::string& unit, const MaxAdInfo& info);
  void MaxClient_OnBannerLoaded(const std::string& unit, const MaxAdInfo& info);
  void MaxClient_OnBannerLoadFailed(const std::string& unit, const MaxErrorInfo& error);
  void MaxClient_OnBannerRevenuePaid(const std::string& unit, const MaxAdInfo& info);
  void MaxClient_OnInterstitialLoaded(const std::string& unit, const MaxAdInfo& info);
  void MaxClient_OnInterstitialLoadFailed(const std::string& unit, const MaxErrorInfo& error);
  void MaxClient_OnInterstitialDisplayed(const std::string& unit, const MaxAdInfo& info);
  void MaxClient_OnInterstitialDisplayFailed(const std::string& unit, const MaxErrorInfo& error);
  void MaxClient_OnInterstitialHidden(const std::string& unit, const MaxAdInfo& info);
  void MaxClient_OnInterstitialClicked(const std::string& unit, const MaxAdInfo& info);
  void MaxClient_OnInterstitialRevenuePaid(const std::string& unit, const MaxAdInfo& info);
  void MaxClient_OnRewardedLoaded(const std::string& unit, const MaxAdInfo& info);
  void MaxClient_OnRewardedLoadFailed(const std::string& unit, const MaxErrorInfo& error);
  void MaxClient_OnRewardedDisplayed(const std::string& unit, const MaxAdInfo& info);
  void MaxClient_OnRewardedDisplayFailed(const std::string& unit, const MaxErrorInfo& error);
  void MaxClient_OnRewardedHidden(const std::string& unit, const MaxAdInfo& info);
  void MaxClient_OnRewardedClicked(const std::string& unit, const MaxAdInfo& info);
  void MaxClient_OnRewardedReceivedReward(const std::string& unit,
                                          const services::applovin::MaxReward& reward, const MaxAdInfo& info);
  void MaxClient_OnRewardedRevenuePaid(const std::string& unit, const MaxAdInfo& info);

  bool _dataSharable = false;
  engine::World* _world;
  services::applovin::MaxClient* _max = nullptr;
};

// Lists the MAX adapters (this one and ApplovinMaxGDPRPlatform) with the platform class registry
// under their type names, with the constructor parameters their managers pass. Calling it again is
// harmless.
void RegisterApplovinMaxPlatforms();

}  // namespace vowline::marketing
