#pragma once
// The game's way to banner, interstitial and rewarded ads. The manager owns one ad adapter, made
// from the settings' AdPlatformTypeName (the offline adapter when the name is empty or unknown),
// and re-raises every adapter event with the adapter's platform id first, which the bootstrap
// forwards to analytics and attribution. Every show request ends in exactly one invocation of the
// game's callback.
//
// Once the adapter is ready the manager loads all three formats and keeps the interstitial and the
// rewarded ad loaded: every close reloads, and a failed load is tried again after 2, 4, 8 ... 64
// seconds of game time (64 for every further failure; a success starts the sequence over). A failed
// banner load is left to the adapter. Interstitials wait out a cooldown of unscaled time that
// restarts whenever an interstitial closes or a rewarded ad closes with its reward.
//
// One ad of a format at a time: while an interstitial (or a rewarded ad) is open, a further request
// for the same format is refused at once (its callback runs at once, a rewarded one with false) and
// the open ad keeps its own callback. The manager never touches the time scale; screens that cover
// the game take a time scale hold (see engine::Time::HoldTimeScale) and release it when they close.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "marketing/core/ad_platform_base.h"
#include "marketing/core/manager_apis.h"
#include "marketing/core/manager_base.h"
#include "platform/engine/routine.h"

namespace vowline::marketing {

class AdManager : public ManagerBase, public AdManagerApi {
 public:
  AdManager(engine::Component& hostComponent, marketing::Settings& settings);
  ~AdManager() override;

  static constexpr const char* kNoAdsMessage = "No ads available yet";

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
  // A full cooldown from now.
  void ResetInterstitialCooldown();
  // True once the cooldown has run out, or always with the settings' DiscardInterstitialCooldown.
  bool IsInterstitialCooldownFinished() const;

  void LoadBanner();
  void ShowBanner() override;
  void HideBanner();
  float GetBannerHeight() const;
  void LoadInterstitial();
  // The cooldown has finished and the adapter has an interstitial ready.
  bool IsInterstitialAvailable() const;
  // Refused at once (the callback runs before the call returns, no event) during the cooldown and
  // while an interstitial is open.
  void ShowInterstitial(std::function<void()> completeCallback) override;
  void LoadRewarded();
  // The adapter's answer; no cooldown applies to rewarded ads.
  bool IsRewardedAvailable() const;
  // `completeCallback` hears whether the reward was earned; refused with false at once while a
  // rewarded ad is open.
  void ShowRewarded(std::function<void(bool)> completeCallback, const std::string& origin);
  // The waits before the next interstitial and rewarded loads after consecutive failures.
  static float RetryDelay(int attempt);
  void SetUserId(const std::string& userId);
  void ShowDebugger();

 private:
  void Subscribe();
  void AdPlatform_OnInitializeFinished();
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
  // Loads the format again after `delay` seconds of game time, on the host component.
  engine::Routine RetryLoad(AdType type, float delay, std::weak_ptr<bool> alive);

  std::unique_ptr<AdPlatformBase> adPlatform;
  bool _isDummy = false;
  // A permission change the adapter was not ready for; handed on once it is.
  std::optional<bool> _pendingDataSharable;
  float _interstitialCooldown = 30.0f;
  double _interstitialLastShowTime = 0.0;
  int _interstitialRetryAttempt = 0;
  int _rewardedRetryAttempt = 0;
  std::function<void()> _interstitialCompleteCallback;
  std::function<void(bool)> _rewardedCompleteCallback;
  std::string _rewardedOrigin;
  // Whether an ad of the format was handed to the adapter and has not yet been reported closed or
  // missed.
  bool _isInterstitialShowing = false;
  bool _isRewardedShowing = false;
  // Retry routines outlive the manager on the host; they check this before touching it.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vowline::marketing
