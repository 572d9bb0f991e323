/*
 * Passes the game's ad requests to one adapter and the adapter's events back to the game, adding
 * the platform id and, for rewarded ads, the origin. The constructor creates the adapter and
 * subscribes to it; once it reports ready, the first banner, interstitial and rewarded loads go
 * out. A show request stores its callback and raises a showing flag, and the close or
 * missed-opportunity report clears the flag and runs the callback. Failed interstitial and
 * rewarded loads are retried after growing delays, and a closed ad is followed by the next load.
 */
#include "marketing/core/ad_manager.h"

#include <algorithm>
#include <utility>

#include "marketing/core/marketing_platforms.h"
#include "marketing/core/marketing_settings.h"
#include "marketing/core/offline_platform_names.h"
#include "marketing/core/sdk_log.h"
#include "marketing/core/sdk_text.h"
#include "platform/engine/time.h"

namespace vowline::marketing {

AdManager::AdManager(engine::Component& hostComponent, marketing::Settings& settings)
    : ManagerBase(hostComponent, settings) {
  InitializeTime = ManagerInitializeTime::SDKInitialize;
  InitializeDelay = -1.0f;
  const std::string& name = settings.AdPlatformTypeName;
  adPlatform = CreatePlatform<AdPlatformBase>(name, kDummyAdPlatformName, hostComponent, settings);
  // The fallback is used for every name the registry does not know.
  _isDummy = adPlatform && (name == kDummyAdPlatformName || !MarketingPlatforms().Contains(name));
  // Subscribing here, before Initialize can be called, means that an adapter which becomes ready
  // inside its own Initialize is still heard.
  if (adPlatform) Subscribe();
  SDKLog::Info("Ad Manager created.");
}

AdManager::~AdManager() = default;

// Events that need no bookkeeping are forwarded by lambdas; those that change flags, retries,
// callbacks or cooldown go to member functions.
void AdManager::Subscribe() {
  AdPlatformBase& p = *adPlatform;
  // The id is read again at each event, so the events carry the adapter's current id, not the one
  // it had at subscription.
  const auto pid = [this] { return adPlatform->PlatformID(); };
  p.OnInitializeFinished.Subscribe(this, &AdManager::AdPlatform_OnInitializeFinished);
  p.OnBannerLoadRequest.Subscribe(
      [this, pid](std::string unit) { OnBannerLoadRequested.Raise(pid(), unit); });
  p.OnBannerLoaded.Subscribe(this, &AdManager::AdPlatform_OnBannerLoaded);
  p.OnBannerShowed.Subscribe([this, pid](std::string unit) { OnBannerShowed.Raise(pid(), unit); });
  p.OnBannerClicked.Subscribe([this, pid](std::string unit) { OnBannerClicked.Raise(pid(), unit); });
  p.OnBannerImpression.Subscribe(
      [this, pid](std::string unit, const AdInfo& info) { OnBannerImpression.Raise(pid(), unit, info); });
  p.OnInterstitialLoadRequest.Subscribe(
      [this, pid](std::string unit) { OnInterstitialLoadRequested.Raise(pid(), unit); });
  p.OnInterstitialLoaded.Subscribe(this, &AdManager::AdPlatform_OnInterstitialLoaded);
  p.OnInterstitialMissedOpportunity.Subscribe(this, &AdManager::AdPlatform_OnInterstitialMissedOpportunity);
  p.OnInterstitialShowed.Subscribe(
      [this, pid](std::string unit) { OnInterstitialShowed.Raise(pid(), unit); });
  p.OnInterstitialClicked.Subscribe(
      [this, pid](std::string unit) { OnInterstitialClicked.Raise(pid(), unit); });
  p.OnInterstitialClosed.Subscribe(this, &AdManager::AdPlatform_OnInterstitialClosed);
  p.OnInterstitialImpression.Subscribe([this, pid](std::string unit, const AdInfo& info) {
    OnInterstitialImpression.Raise(pid(), unit, info);
  });
  p.OnRewardedLoadRequest.Subscribe(
      [this, pid](std::string unit) { OnRewardedLoadRequested.Raise(pid(), unit); });
  p.OnRewardedLoaded.Subscribe(this, &AdManager::AdPlatform_OnRewardedLoaded);
  p.OnRewardedMissedOpportunity.Subscribe(this, &AdManager::AdPlatform_OnRewardedMissedOpportunity);
  // The adapter knows only the ad unit, so the origin comes from the ShowRewarded call that opened
  // the ad.
  p.OnRewardedShowed.Subscribe(
      [this, pid](std::string unit) { OnRewardedShowed.Raise(pid(), unit, _rewardedOrigin); });
  p.OnRewardedClicked.Subscribe(
      [this, pid](std::string unit) { OnRewardedClicked.Raise(pid(), unit, _rewardedOrigin); });
  p.OnRewardedClosed.Subscribe(this, &AdManager::AdPlatform_OnRewardedClosed);
  p.OnRewardedImpression.Subscribe([this, pid](std::string unit, const AdInfo& info) {
    OnRewardedImpression.Raise(pid(), unit, _rewardedOrigin, info);
  });
}

void AdManager::Initialize(bool dataSharable, bool, utilities::DateTime) {
  SDKLog::Info("Initializing Ad Manager.");
  _pendingDataSharable.reset();  // the permission of this moment is newer
  if (adPlatform) adPlatform->Initialize(dataSharable);
}

void AdManager::OnDataSharableChanged(bool dataSharable) {
  // A change before the adapter is ready waits for it, so the newest value reaches the service.
  if (adPlatform && adPlatform->IsInitialized) {
    adPlatform->DataSharableChanged(dataSharable);
  } else {
    // Only the newest value is kept: true followed by false before the adapter is ready sends just
    // false.
    _pendingDataSharable = dataSharable;
  }
}

void AdManager::ApplicationPaused(bool pause) {
  if (adPlatform) adPlatform->ApplicationPaused(pause);
}

void AdManager::DrawDebugOverlay() {
  if (adPlatform) adPlatform->DrawDebugOverlay();
}

// Counts in unscaled time, which goes on while an ad panel holds the game's time scale. With a
// cooldown of 30 and a last show at 100, the result is 18 at time 112 and -5 at time 135; zero or
// less means finished.
float AdManager::InterstitialCooldownLeft() const {
  return _interstitialCooldown - static_cast<float>(engine::Time::unscaledTime() - _interstitialLastShowTime);
}

void AdManager::SetInterstitialCooldown(float seconds) {
  if (seconds < 0.0f) {
    SDKLog::Error("Interstitial cooldown tried to be set as " + NumberText(seconds) + " but must be >= 0.");
    return;
  }
  // The new length also applies to a wait already running, because the time left is computed from
  // the last show: 12 seconds in, going from 30 to 60 changes 18 seconds left into 48.
  _interstitialCooldown = seconds;
  SDKLog::Info("Interstitial cooldown set to " + NumberText(seconds));
}

void AdManager::ResetInterstitialCooldown() { _interstitialLastShowTime = engine::Time::unscaledTime(); }

bool AdManager::IsInterstitialCooldownFinished() const {
  return InterstitialCooldownLeft() <= 0.0f || Settings->DiscardInterstitialCooldown;
}

// Doubles the wait with each attempt and stops at 64 seconds: attempt 1 gives 2, attempt 3 gives
// 8, attempt 6 and later give 64. The clamp also keeps the shift within the range of int however
// long loading fails.
float AdManager::RetryDelay(int attempt) { return static_cast<float>(1 << std::clamp(attempt, 0, 6)); }

void AdManager::LoadBanner() {
  SDKLog::Info("Loading banner ad.");
  if (adPlatform) adPlatform->LoadBanner();
}

void AdManager::ShowBanner() {
  SDKLog::Info("Showing banner ad.");
  if (adPlatform) adPlatform->ShowBanner();
}

void AdManager::HideBanner() {
  SDKLog::Info("Hiding banner ad.");
  if (adPlatform) adPlatform->HideBanner();
}

float AdManager::GetBannerHeight() const { return adPlatform ? adPlatform->GetBannerHeight() : 0.0f; }

void AdManager::LoadInterstitial() {
  SDKLog::Info("Loading interstitial ad.");
  if (adPlatform) adPlatform->LoadInterstitial();
}

bool AdManager::IsInterstitialAvailable() const {
  return IsInterstitialCooldownFinished() && adPlatform && adPlatform->IsInterstitialAvailable();
}

// A request refused for the cooldown or for an open ad runs its callback before returning, so the
// caller can continue its flow either way. Availability is not checked here; an adapter without a
// loaded ad reports a missed opportunity, which completes the request.
void AdManager::ShowInterstitial(std::function<void()> completeCallback) {
  if (!IsInterstitialCooldownFinished()) {
    SDKLog::Info("Interstitial cooldown not finished. " + NumberText(InterstitialCooldownLeft()) +
                 " seconds remaining.");
    if (completeCallback) completeCallback();
    return;
  }
  if (_isInterstitialShowing) {
    // The open ad's callback stays with it; this request ends here.
    SDKLog::Warning("Interstitial ad already showing.");
    if (completeCallback) completeCallback();
    return;
  }
  SDKLog::Info("Showing interstitial ad.");
  _interstitialCompleteCallback = std::move(completeCallback);
  if (!adPlatform) {
    CompleteInterstitial();
    return;
  }
  // The flag and the callback must be in place before the adapter is called: it may report back
  // within the call, and a flag raised afterwards would stay up and block later requests.
  _isInterstitialShowing = true;
  adPlatform->ShowInterstitial();
}

void AdManager::LoadRewarded() {
  SDKLog::Info("Loading rewarded ad.");
  if (adPlatform) adPlatform->LoadRewarded();
}

bool AdManager::IsRewardedAvailable() const { return adPlatform && adPlatform->IsRewardedAvailable(); }

// Works like ShowInterstitial but has no cooldown, and a refused request hears false, meaning no
// reward.
void AdManager::ShowRewarded(std::function<void(bool)> completeCallback, const std::string& origin) {
  if (_isRewardedShowing) {
    // The open ad keeps its callback and its origin; this request ends here.
    SDKLog::Warning("Rewarded ad already showing.");
    if (completeCallback) completeCallback(false);
    return;
  }
  SDKLog::Info("Showing rewarded ad.");
  _rewardedCompleteCallback = std::move(completeCallback);
  // Stored only after the check for an open ad, because events of that ad still read this origin.
  _rewardedOrigin = origin;
  if (!adPlatform) {
    CompleteRewarded(false);
    return;
  }
  _isRewardedShowing = true;
  adPlatform->ShowRewarded();
}

void AdManager::SetUserId(const std::string& userId) {
  if (adPlatform) adPlatform->SetUserId(userId);
}

void AdManager::ShowDebugger() {
  if (adPlatform) adPlatform->ShowDebugger();
}

void AdManager::AdPlatform_OnInitializeFinished() {
  // Before the first loads, so no request goes out with an older permission.
  if (const auto pending = std::exchange(_pendingDataSharable, std::nullopt))
    adPlatform->DataSharableChanged(*pending);
  LoadBanner();
  LoadInterstitial();
  LoadRewarded();
}

// A failed banner load ends here without an event or a retry, unlike the other two ad types.
void AdManager::AdPlatform_OnBannerLoaded(const std::string& unit, bool success) {
  if (!success) return;
  OnBannerLoaded.Raise(PlatformID(), unit);
  if (Settings->IsAutoShowBanner) ShowBanner();
}

void AdManager::AdPlatform_OnInterstitialLoaded(const std::string& unit, bool success) {
  if (success) {
    // A success starts the delays over, so the next failure waits 2 seconds again.
    _interstitialRetryAttempt = 0;
    OnInterstitialLoaded.Raise(PlatformID(), unit);
    return;
  }
  ++_interstitialRetryAttempt;
  const float delay = RetryDelay(_interstitialRetryAttempt);
  SDKLog::Warning("Retrying interstitial load in " + NumberText(delay) + " seconds. Retry attempt no " +
                  std::to_string(_interstitialRetryAttempt) + ".");
  // The routine runs on the host component, which may outlive this manager, so it is given _alive
  // to check before it touches the manager.
  HostComponent->StartRoutine(RetryLoad(AdType::Interstitial, delay, _alive));
}

void AdManager::AdPlatform_OnInterstitialMissedOpportunity(const std::string& unit) {
  // Cleared before the callback runs, so that a callback asking for another interstitial is not
  // turned away as already showing.
  _isInterstitialShowing = false;
  CompleteInterstitial();
  OnInterstitialShowFailed.Raise(PlatformID(), unit, AdFailReason::NotReady);
}

void AdManager::AdPlatform_OnInterstitialClosed(const std::string& unit, bool success) {
  // The clock restarts before the callback, so an interstitial requested from inside it is
  // measured against the new cooldown.
  _interstitialLastShowTime = engine::Time::unscaledTime();
  _isInterstitialShowing = false;
  CompleteInterstitial();
  if (!success) OnInterstitialShowFailed.Raise(PlatformID(), unit, AdFailReason::DisplayFailed);
  LoadInterstitial();
}

void AdManager::AdPlatform_OnRewardedLoaded(const std::string& unit, bool success) {
  if (success) {
    _rewardedRetryAttempt = 0;
    OnRewardedLoaded.Raise(PlatformID(), unit);
    return;
  }
  ++_rewardedRetryAttempt;
  // Rewarded loads count their attempts separately, so trouble with one ad type does not lengthen
  // the other's delays.
  HostComponent->StartRoutine(RetryLoad(AdType::Rewarded, RetryDelay(_rewardedRetryAttempt), _alive));
}

void AdManager::AdPlatform_OnRewardedMissedOpportunity(const std::string& unit) {
  _isRewardedShowing = false;
  if (Settings->ShowInfoForUnavailableRewarded) ShowUserMessage(kNoAdsMessage);
  // Copied because the callback may start another rewarded ad and overwrite the member before the
  // event below is raised.
  const std::string origin = _rewardedOrigin;
  CompleteRewarded(false);
  OnRewardedShowFailed.Raise(PlatformID(), unit, origin, AdFailReason::NotReady);
}

void AdManager::AdPlatform_OnRewardedClosed(const std::string& unit, bool success, bool rewardEarned) {
  _isRewardedShowing = false;
  const bool rewarded = success && rewardEarned;
  // The cooldown restarts before the game hears of the close, so a callback that asks for an
  // interstitial straight away meets it.
  if (rewarded) _interstitialLastShowTime = engine::Time::unscaledTime();
  // The callback may start the next rewarded ad, which brings its own origin.
  const std::string origin = _rewardedOrigin;
  CompleteRewarded(rewardEarned);
  if (rewarded) OnRewardedRewardEarned.Raise(PlatformID(), unit, origin);
  if (!success) OnRewardedShowFailed.Raise(PlatformID(), unit, origin, AdFailReason::DisplayFailed);
  LoadRewarded();
}

// The weak pointer is taken by value and so lives in the coroutine's own frame across the wait.
// Members may be used only after the expiry check, since the manager can be destroyed during the
// delay.
engine::Routine AdManager::RetryLoad(AdType type, float delay, std::weak_ptr<bool> alive) {
  co_await engine::WaitSeconds{delay};
  if (alive.expired()) co_return;
  if (type == AdType::Interstitial) {
    LoadInterstitial();
  } else {
    LoadRewarded();
  }
}

// Emptying the member first lets the callback start a new ad whose own callback then stays stored.
// A repeated report finds the member empty and does nothing.
void AdManager::CompleteInterstitial() {
  if (auto callback = std::exchange(_interstitialCompleteCallback, {})) callback();
}

void AdManager::CompleteRewarded(bool rewarded) {
  if (auto callback = std::exchange(_rewardedCompleteCallback, {})) callback(rewarded);
}

}  // namespace vowline::marketing
