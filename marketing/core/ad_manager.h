#pragma once
// The game's way to banner, interstitial and rewarded ads. The manager owns one ad adapter, made
// from the settings' AdPlatformTypeName (the offline adapter when the name is empty or unknown),
// and re-raises every adapter event with the adapter's platform id first, which the bootstrap
// forwards to analytics and attribution. Every show request ends in exactly one invocation of the
// game's callback.

#include <functional>
#include <memory>
#include <string>

#include "marketing/core/ad_platform_base.h"
#include "marketing/core/manager_apis.h"
#include "marketing/core/manager_base.h"

namespace vowline::marketing {

class AdManager : public ManagerBase, public AdManagerApi {
 public:
  AdManager(engine::Component& hostComponent, marketing::Settings& settings);
  ~AdManager() override;

  // (platform id, ad unit id, ...)
  engine::Event<std::string, std::string> OnBannerLoadRequested, OnBannerLoaded, OnBannerShowed,
      OnBannerClicked;
  engine::Event<std::string, std::string, const AdInfo&> OnBannerImpression;
  engine::Event<std::string, std::string> OnInterstitialLoadRequested, OnInterstitialLoaded,
      OnInterstitialShowed, OnInterstitialClicked;
  engine::Event<std::string, std::string, AdFailReason> OnInterstitialShowFailed;
  engine::Event<std::string, std::string, const AdInfo&> OnInterstitialImpression;
  engine::Event<std::string, std::string> OnRewardedLoadRequested, OnRewardedLoaded;
  // (platform id, ad unit id, origin, ...)
  engine::Event<std::string, std::string, std::string> OnRewardedShowed, OnRewardedClicked,
      OnRewardedRewardEarned;
  engine::Event<std::string, std::string, std::string, AdFailReason> OnRewardedShowFailed;
  engine::Event<std::string, std::string, std::string, const AdInfo&> OnRewardedImpression;

  void Initialize(bool dataSharable, bool isFirstSession, utilities::DateTime firstSessionTime) override;
  void OnDataSharableChanged(bool dataSharable) override;
  void ApplicationPaused(bool pause) override;
  void DrawDebugOverlay() override;

  bool IsInitialized() const { return adPlatform && adPlatform->IsInitialized; }
  // True when the adapter is the offline one, whose events the bootstrap never reports.
  bool IsDummy() const { return _isDummy; }
  // The adapter's platform id, "" without an adapter.
  std::string PlatformID() const { return adPlatform ? adPlatform->PlatformID() : std::string(); }
  AdPlatformBase* Platform() const { return adPlatform.get(); }

  float InterstitialCooldown() const { return _interstitialCooldown; }
  float InterstitialCooldownLeft() const;
  // Seconds of unscaled time; a negative value is refused and the cooldown kept.
  void SetInterstitialCooldown(float seconds);
  void ResetInterstitialCooldown();

  void LoadBanner();
  void ShowBanner() override;
  void HideBanner();
  float GetBannerHeight() const;
  void LoadInterstitial();
  bool IsInterstitialAvailable() const;
  void ShowInterstitial(std::function<void()> completeCallback) override;
  void LoadRewarded();
  bool IsRewardedAvailable() const;
  void ShowRewarded(std::function<void(bool)> completeCallback, const std::string& origin);
  void SetUserId(const std::string& userId);
  void ShowDebugger();

 private:
  void Subscribe();
  void AdPlatform_OnBannerLoaded(const std::string& unit, bool success);
  void AdPlatform_OnInterstitialLoaded(const std::string& unit, bool success);
  void AdPlatform_OnInterstitialMissedOpportunity(const std::string& unit);
  void AdPlatform_OnInterstitialClosed(const std::string& unit, bool success);
  void AdPlatform_OnRewardedLoaded(const std::string& unit, bool success);
  void AdPlatform_OnRewardedMissedOpportunity(const std::string& unit);
  void AdPlatform_OnRewardedClosed(const std::string& unit, bool success, bool rewardEarned);
  // Hands the stored callback over before running it, so a callback that asks for the next ad
  // keeps the new one.
  void CompleteInterstitial();
  void CompleteRewarded(bool rewarded);

  std::unique_ptr<AdPlatformBase> adPlatform;
  bool _isDummy = false;
  float _interstitialCooldown = 30.0f;
  double _interstitialLastShowTime = 0.0;
  int _interstitialRetryAttempt = 0;
  int _rewardedRetryAttempt = 0;
  std::function<void()> _interstitialCompleteCallback;
  std::function<void(bool)> _rewardedCompleteCallback;
  std::string _rewardedOrigin;
};

}  // namespace vowline::marketing
