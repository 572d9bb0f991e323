#pragma once
// The contract between the ad manager and one ad service. An adapter implements the abstract
// operations and reports everything that happens through the raising operations below, never by
// raising the events itself; the manager listens to all twenty events. What the manager relies on:
//
//   - InitializeFinished once the service is ready;
//   - ...LoadRequested when a load starts, ...LoadFinished(unit, success) when it ends;
//   - ShowInterstitial / ShowRewarded with nothing ready: ...MissedOpportunity instead of a show;
//     otherwise exactly one ...ShowFinished later (success false when the display failed);
//   - showings, clicks and paid impressions through the remaining operations.

#include <cstdint>
#include <string>

#include <boost/describe/enum.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace vowline::marketing {

struct Settings;

enum class AdType : std::int32_t { Banner = 0, Interstitial = 1, Rewarded = 2 };
BOOST_DESCRIBE_ENUM(AdType, Banner, Interstitial, Rewarded)

enum class AdFailReason : std::int32_t { Unknown = 0, NotReady = 1, DisplayFailed = 2, Offline = 3 };
BOOST_DESCRIBE_ENUM(AdFailReason, Unknown, NotReady, DisplayFailed, Offline)

// One paid impression, built once by the adapter and passed on unchanged.
struct AdInfo {
  AdInfo(std::string adUnitID, std::string networkName, std::string placement, std::string creativeID,
         double revenue, marketing::AdType adType)
      : AdUnitID(std::move(adUnitID)),
        NetworkName(std::move(networkName)),
        Placement(std::move(placement)),
        CreativeID(std::move(creativeID)),
        Revenue(revenue),
        AdType(adType) {}

  std::string AdUnitID;
  std::string NetworkName;
  std::string Placement;
  std::string CreativeID;
  double Revenue;  // in the currency the mediation service reports
  marketing::AdType AdType;
};

class AdPlatformBase {
 public:
  AdPlatformBase(engine::Component& hostComponent, marketing::Settings& settings)
      : HostComponent(&hostComponent), Settings(&settings) {}
  virtual ~AdPlatformBase() = default;
  AdPlatformBase(const AdPlatformBase&) = delete;
  AdPlatformBase& operator=(const AdPlatformBase&) = delete;

  bool IsInitialized = false;
  engine::Component* HostComponent;
  marketing::Settings* Settings;
  // Whether the rewarded ad on show has granted its reward.
  bool IsRewardEarned = false;

  virtual const std::string& PlatformID() const { return _platformID; }
  virtual void PlatformID(std::string id) { _platformID = std::move(id); }
  virtual void Initialize(bool dataSharable) = 0;
  virtual void DataSharableChanged(bool dataSharable) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void ApplicationPaused(bool /*pause*/) {}
  virtual void DrawDebugOverlay() {}
  virtual void ShowDebugger() {}
  virtual void LoadBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  // Pixels.
  virtual float GetBannerHeight() = 0;
  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialAvailable() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void LoadRewarded() = 0;
  virtual bool IsRewardedAvailable() = 0;
  virtual void ShowRewarded() = 0;

  // Whether the screen is a tablet's: at least 800 pixels on its longer side and, on a phone
  // platform, a diagonal of 6.5 inches or more. Desktop screens never count as tablets.
  static bool IsTablet();

  engine::Event<> OnInitializeFinished;
  engine::Event<std::string> OnBannerLoadRequest;
  engine::Event<std::string, bool> OnBannerLoaded;
  engine::Event<std::string> OnBannerShowed;
  engine::Event<std::string> OnBannerClicked;
  engine::Event<std::string, const AdInfo&> OnBannerImpression;
  engine::Event<std::string> OnInterstitialLoadRequest;
  engine::Event<std::string, bool> OnInterstitialLoaded;
  engine::Event<std::string> OnInterstitialMissedOpportunity;
  engine::Event<std::string> OnInterstitialShowed;
  engine::Event<std::string> OnInterstitialClicked;
  engine::Event<std::string, bool> OnInterstitialClosed;
  engine::Event<std::string, const AdInfo&> OnInterstitialImpression;
  engine::Event<std::string> OnRewardedLoadRequest;
  engine::Event<std::string, bool> OnRewardedLoaded;
  engine::Event<std::string> OnRewardedMissedOpportunity;
  engine::Event<std::string> OnRewardedShowed;
  engine::Event<std::string> OnRewardedClicked;
  // (unit, success, rewardEarned)
  engine::Event<std::string, bool, bool> OnRewardedClosed;
  engine::Event<std::string, const AdInfo&> OnRewardedImpression;

  // The raising operations, one per event: the only way adapters report.
  void InitializeFinished() {
    IsInitialized = true;
    OnInitializeFinished.Raise();
  }
  void BannerLoadRequested(const std::string& unit) { OnBannerLoadRequest.Raise(unit); }
  void BannerLoadFinished(const std::string& unit, bool success) { OnBannerLoaded.Raise(unit, success); }
  void BannerShowed(const std::string& unit) { OnBannerShowed.Raise(unit); }
  void BannerClicked(const std::string& unit) { OnBannerClicked.Raise(unit); }
  void BannerImpression(const std::string& unit, const AdInfo& info) { OnBannerImpression.Raise(unit, info); }
  void InterstitialLoadRequested(const std::string& unit) { OnInterstitialLoadRequest.Raise(unit); }
  void InterstitialLoadFinished(const std::string& unit, bool success) {
    OnInterstitialLoaded.Raise(unit, success);
  }
  void InterstitialMissedOpportunity(const std::string& unit) { OnInterstitialMissedOpportunity.Raise(unit); }
  void InterstitialShowed(const std::string& unit) { OnInterstitialShowed.Raise(unit); }
  void InterstitialClicked(const std::string& unit) { OnInterstitialClicked.Raise(unit); }
  void InterstitialShowFinished(const std::string& unit, bool success) {
    OnInterstitialClosed.Raise(unit, success);
  }
  void InterstitialImpression(const std::string& unit, const AdInfo& info) {
    OnInterstitialImpression.Raise(unit, info);
  }
  void RewardedLoadRequested(const std::string& unit) { OnRewardedLoadRequest.Raise(unit); }
  void RewardedLoadFinished(const std::string& unit, bool success) { OnRewardedLoaded.Raise(unit, success); }
  void RewardedMissedOpportunity(const std::string& unit) { OnRewardedMissedOpportunity.Raise(unit); }
  void RewardedShowed(const std::string& unit) { OnRewardedShowed.Raise(unit); }
  void RewardedClicked(const std::string& unit) { OnRewardedClicked.Raise(unit); }
  void RewardEarned() { IsRewardEarned = true; }
  void RewardedShowFinished(const std::string& unit, bool success, bool rewardEarned) {
    IsRewardEarned = false;
    OnRewardedClosed.Raise(unit, success, rewardEarned);
  }
  void RewardedImpression(const std::string& unit, const AdInfo& info) {
    OnRewardedImpression.Raise(unit, info);
  }

 private:
  std::string _platformID;
};

}  // namespace vowline::marketing
