/*
 * Carries ad requests to the MAX client and its answers back to the AdPlatformBase operations. The
 * constructor reads the key and unit ids and subscribes to the client's events, Initialize starts
 * the SDK, and readiness is reported from the client's initialized event, after consent has been
 * passed on. From then on each format follows the same path: a load call is answered by a loaded
 * or load-failed event, and a full-screen show ends with a hidden or display-failed event. The
 * stored consent flag links Initialize, DataSharableChanged and the initialized event, so the
 * latest answer is the one applied.
 */
#include "marketing/adapters/applovin_max/applovin_max_ad_platform.h"

#include <exception>
#include <string_view>

#include "marketing/adapters/applovin_max/applovin_max_gdpr_platform.h"
#include "marketing/core/marketing_platforms.h"
#include "marketing/core/marketing_settings.h"
#include "marketing/core/sdk_log.h"
#include "marketing/core/sdk_text.h"
#include "platform/engine/color.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/input/input.h"
#include "platform/engine/world.h"
#include "platform/services/applovin_max/max_client.h"
#include "platform/services/service_clients.h"

namespace vowline::marketing {

namespace {

using services::applovin::MaxClient;

// Android's baseline density, at which one density-independent point is exactly one pixel.
constexpr float kDefaultDpi = 160.0f;

// Gives null both when the world has no ServiceClients and when that service has no MAX client, so
// callers need a single null check. The constructor uses it to find the client, the destructor to
// check that the same client is still listed.
MaxClient* ClientOf(const engine::World& world) {
  const services::ServiceClients* clients = world.GetService<services::ServiceClients>();
  return clients ? clients->applovinMax : nullptr;
}

// The error code is written by its enum name rather than its number. The string_view is copied
// into a std::string because the two cannot be joined with + directly.
std::string ErrorText(std::string_view what, const services::applovin::MaxErrorInfo& error) {
  return "Applovin Max, " + std::string(what) + " with error code " +
         std::string(engine::EnumName(error.code)) + " : " + error.message;
}

// With format "banner" the line starts "Applovin Max, banner revenue paid event with revenue: ",
// followed by the amount and the network name.
std::string RevenueText(std::string_view format, const services::applovin::MaxAdInfo& info) {
  return "Applovin Max, " + std::string(format) +
         " revenue paid event with revenue: " + NumberText(info.revenue) + " network: " + info.networkName;
}

// Arguments go by position: unit, network, placement, creative, revenue, type. The ad type comes
// from the calling handler, since each format has its own revenue event.
AdInfo ToAdInfo(const services::applovin::MaxAdInfo& info, AdType type) {
  return AdInfo(info.adUnitIdentifier, info.networkName, info.networkPlacement, info.creativeIdentifier,
                info.revenue, type);
}

}  // namespace

// The world pointer is kept for the destructor, which looks the client up again through it, so the
// host's world must outlive this adapter.
ApplovinMaxAdPlatform::ApplovinMaxAdPlatform(engine::Component& hostComponent, marketing::Settings& settings)
    : AdPlatformBase(hostComponent, settings), _world(&hostComponent.GetWorld()) {
  PlatformID("Applovin MAX");
  // The device target is Android: the iOS unit ids of the settings are not read.
  MaxSdkKey = settings.SDKConfigs.ApplovinMaxSdkKey;
  BannerAdUnitID = settings.SDKConfigs.AppLovinAndroidBannerAdUnitId;
  InterstitialAdUnitID = settings.SDKConfigs.AppLovinAndroidInterstitialAdUnitId;
  RewardedAdUnitID = settings.SDKConfigs.AppLovinAndroidRewardedVideoAdUnitId;
  _max = ClientOf(*_world);
  // Subscribing here, before Initialize can run, means the initialized event finds its handler in
  // place however quickly the client answers.
  if (_max) Subscribe();
}

ApplovinMaxAdPlatform::~ApplovinMaxAdPlatform() {
  // A client withdrawn from the world may already be gone; one still listed is alive.
  if (!_max || ClientOf(*_world) != _max) return;
  // This list mirrors Subscribe event for event. An event added there needs its line here too, or
  // the client would keep a handler pointing at a destroyed adapter.
  MaxClient& m = *_max;
  m.OnSdkInitialized.UnsubscribeOwner(this);
  m.OnBannerClicked.UnsubscribeOwner(this);
  m.OnBannerLoaded.UnsubscribeOwner(this);
  m.OnBannerLoadFailed.UnsubscribeOwner(this);
  m.OnBannerRevenuePaid.UnsubscribeOwner(this);
  m.OnInterstitialLoaded.UnsubscribeOwner(this);
  m.OnInterstitialLoadFailed.UnsubscribeOwner(this);
  m.OnInterstitialDisplayed.UnsubscribeOwner(this);
  m.OnInterstitialDisplayFailed.UnsubscribeOwner(this);
  m.OnInterstitialHidden.UnsubscribeOwner(this);
  m.OnInterstitialClicked.UnsubscribeOwner(this);
  m.OnInterstitialRevenuePaid.UnsubscribeOwner(this);
  m.OnRewardedLoaded.UnsubscribeOwner(this);
  m.OnRewardedLoadFailed.UnsubscribeOwner(this);
  m.OnRewardedDisplayed.UnsubscribeOwner(this);
  m.OnRewardedDisplayFailed.UnsubscribeOwner(this);
  m.OnRewardedHidden.UnsubscribeOwner(this);
  m.OnRewardedClicked.UnsubscribeOwner(this);
  m.OnRewardedReceivedReward.UnsubscribeOwner(this);
  m.OnRewardedRevenuePaid.UnsubscribeOwner(this);
}

// Called once, from the constructor, and only with a client present. The handlers can therefore
// use _max without a null check.
void ApplovinMaxAdPlatform::Subscribe() {
  MaxClient& m = *_max;
  using P = ApplovinMaxAdPlatform;
  m.OnSdkInitialized.Subscribe(this, &P::MaxClient_OnSdkInitialized);
  m.OnBannerClicked.Subscribe(this, &P::MaxClient_OnBannerClicked);
  m.OnBannerLoaded.Subscribe(this, &P::MaxClient_OnBannerLoaded);
  m.OnBannerLoadFailed.Subscribe(this, &P::MaxClient_OnBannerLoadFailed);
  m.OnBannerRevenuePaid.Subscribe(this, &P::MaxClient_OnBannerRevenuePaid);
  m.OnInterstitialLoaded.Subscribe(this, &P::MaxClient_OnInterstitialLoaded);
  m.OnInterstitialLoadFailed.Subscribe(this, &P::MaxClient_OnInterstitialLoadFailed);
  m.OnInterstitialDisplayed.Subscribe(this, &P::MaxClient_OnInterstitialDisplayed);
  m.OnInterstitialDisplayFailed.Subscribe(this, &P::MaxClient_OnInterstitialDisplayFailed);
  m.OnInterstitialHidden.Subscribe(this, &P::MaxClient_OnInterstitialHidden);
  m.OnInterstitialClicked.Subscribe(this, &P::MaxClient_OnInterstitialClicked);
  m.OnInterstitialRevenuePaid.Subscribe(this, &P::MaxClient_OnInterstitialRevenuePaid);
  m.OnRewardedLoaded.Subscribe(this, &P::MaxClient_OnRewardedLoaded);
  m.OnRewardedLoadFailed.Subscribe(this, &P::MaxClient_OnRewardedLoadFailed);
  m.OnRewardedDisplayed.Subscribe(this, &P::MaxClient_OnRewardedDisplayed);
  m.OnRewardedDisplayFailed.Subscribe(this, &P::MaxClient_OnRewardedDisplayFailed);
  m.OnRewardedHidden.Subscribe(this, &P::MaxClient_OnRewardedHidden);
  m.OnRewardedClicked.Subscribe(this, &P::MaxClient_OnRewardedClicked);
  m.OnRewardedReceivedReward.Subscribe(this, &P::MaxClient_OnRewardedReceivedReward);
  m.OnRewardedRevenuePaid.Subscribe(this, &P::MaxClient_OnRewardedRevenuePaid);
}

void ApplovinMaxAdPlatform::Initialize(bool dataSharable) {
  // Stored before the early returns and not sent yet: the client receives it once its SDK reports
  // that it is initialized.
  _dataSharable = dataSharable;
  if (MaxSdkKey.empty()) {
    SDKLog::Warning("Applovin Max, Max SDK key not set canceling initialization.");
    return;
  }
  if (!_max) {
    SDKLog::Warning("Applovin Max, no MAX client available canceling initialization.");
    return;
  }
  SDKLog::Info("Applovin Max, ad mediation initializing.");
  // The key has to be set before InitializeSdk, which starts the SDK with it. Initialization is
  // not finished when this method returns; completion arrives through MaxClient_OnSdkInitialized.
  _max->SetSdkKey(MaxSdkKey);
  _max->InitializeSdk();
}

void ApplovinMaxAdPlatform::MaxClient_OnSdkInitialized(
    const services::applovin::MaxSdkConfiguration& configuration) {
  // The dialog state is just logged here. ApplovinMaxGDPRPlatform listens to the same event and
  // turns that state into the compliance result.
  SDKLog::Info("Applovin Max, SDK initialized. Consent dialog state : " +
               std::string(engine::EnumName(configuration.consentDialogState)));
  // Consent goes to the client before InitializeFinished, so that ads loaded in response to
  // readiness are requested with the player's choice already set. The field is read now, so a
  // change made since Initialize is included.
  _max->SetHasUserConsent(_dataSharable);
  SDKLog::Info("Applovin Max, user GDPR consent status set as " + std::string(BoolText(_dataSharable)));
  InitializeFinished();
}

// The value is both stored and forwarded at once. A change that comes before the SDK is
// initialized is sent again by the initialized handler, and one that comes later takes effect
// through this call alone.
void ApplovinMaxAdPlatform::DataSharableChanged(bool dataSharable) {
  _dataSharable = dataSharable;
  if (_max) _max->SetHasUserConsent(dataSharable);
}

// Without a client the id is dropped; it is not kept for later.
void ApplovinMaxAdPlatform::SetUserId(const std::string& userId) {
  if (_max) _max->SetUserId(userId);
}

void ApplovinMaxAdPlatform::ShowDebugger() {
  SDKLog::Info("Applovin Max, showing mediation debugger.");
  if (_max) _max->ShowMediationDebugger();
}

// Banner

void ApplovinMaxAdPlatform::LoadBanner() {
  // A switched-off banner leaves before the report below, so no load request is raised for it.
  if (BannerAdUnitID.empty()) return;
  SDKLog::Info("Applovin Max, loading banner ad.");
  if (_max) {
    _max->CreateBanner(BannerAdUnitID, services::applovin::BannerPosition::BottomCenter);
    _max->SetBannerBackgroundColor(BannerAdUnitID, engine::Color::White());
  }
  BannerLoadRequested(BannerAdUnitID);
}

// The base is told before the client is called, so whatever the client raises during ShowBanner
// comes after the report. With an empty unit id nothing is reported, as a banner has no
// show-finished step to complete.
void ApplovinMaxAdPlatform::ShowBanner() {
  if (BannerAdUnitID.empty()) return;
  SDKLog::Info("Applovin Max, showing banner ad.");
  BannerShowed(BannerAdUnitID);
  if (_max) _max->ShowBanner(BannerAdUnitID);
}

void ApplovinMaxAdPlatform::HideBanner() {
  if (BannerAdUnitID.empty()) return;
  SDKLog::Info("Applovin Max, hiding banner ad.");
  if (_max) _max->HideBanner(BannerAdUnitID);
}

// The client's own judgement has priority, so that the height matches the banner size it picks;
// IsTablet() decides when there is no client.
bool ApplovinMaxAdPlatform::IsTabletScreen() { return _max ? _max->IsTablet() : IsTablet(); }

// Only the banner's points are scaled by density; the safe area is already in pixels and is added
// as it is. A phone banner of 50 points at 320 dpi above a safe area of 48 pixels gives 50 * (320
// / 160) + 48 = 148 pixels.
float ApplovinMaxAdPlatform::BannerHeightPixels(float heightPoints, float dpi, float safeAreaBottom) {
  return heightPoints * (dpi / kDefaultDpi) + safeAreaBottom;
}

// Computed afresh from the screen on each call, whether or not a banner is loaded or visible. The
// y of each size is its height: 90 points on a tablet and 50 on a phone by default.
float ApplovinMaxAdPlatform::GetBannerHeight() {
  const float points = IsTabletScreen() ? BannerTabletSize.y : BannerPhoneSize.y;
  return BannerHeightPixels(points, engine::Screen::dpi(), engine::Screen::safeArea().y);
}

// The unit id sent by the client is ignored and the configured one is reported, here and in the
// other click and load handlers. The revenue handlers instead pass on the unit named by the
// client.
void ApplovinMaxAdPlatform::MaxClient_OnBannerClicked(const std::string&, const MaxAdInfo&) {
  SDKLog::Info("Applovin Max, banner ad clicked.");
  BannerClicked(BannerAdUnitID);
}

void ApplovinMaxAdPlatform::MaxClient_OnBannerLoaded(const std::string&, const MaxAdInfo&) {
  SDKLog::Info("Applovin Max, banner ad loaded.");
  BannerLoadFinished(BannerAdUnitID, true);
}

// A failure is logged and reported as a finished load with false; this adapter does not retry by
// itself.
void ApplovinMaxAdPlatform::MaxClient_OnBannerLoadFailed(const std::string&, const MaxErrorInfo& error) {
  SDKLog::Warning(ErrorText("banner ad load failed", error));
  BannerLoadFinished(BannerAdUnitID, false);
}

void ApplovinMaxAdPlatform::MaxClient_OnBannerRevenuePaid(const std::string& unit, const MaxAdInfo& info) {
  SDKLog::Info(RevenueText("banner", info));
  BannerImpression(unit, ToAdInfo(info, AdType::Banner));
}

// Interstitial

void ApplovinMaxAdPlatform::LoadInterstitial() {
  if (InterstitialAdUnitID.empty()) return;
  SDKLog::Info("Applovin Max, loading interstitial ad.");
  if (_max) _max->LoadInterstitial(InterstitialAdUnitID);
  InterstitialLoadRequested(InterstitialAdUnitID);
}

// The checks run left to right: the client is asked only when it exists and the unit id is set.
// ShowInterstitial relies on this when it uses _max without its own check.
bool ApplovinMaxAdPlatform::IsInterstitialAvailable() {
  return _max && !InterstitialAdUnitID.empty() && _max->IsInterstitialReady(InterstitialAdUnitID);
}

void ApplovinMaxAdPlatform::ShowInterstitial() {
  if (InterstitialAdUnitID.empty()) {
    // The caller still gets a finish, with an empty unit id and false, so a switched-off format
    // does not leave it waiting.
    InterstitialShowFinished("", false);
    return;
  }
  if (IsInterstitialAvailable()) {
    SDKLog::Info("Applovin Max, showing interstitial ad.");
    // Reported before the client call, so that the hidden or display-failed event cannot overtake
    // it.
    InterstitialShowed(InterstitialAdUnitID);
    _max->ShowInterstitial(InterstitialAdUnitID);
  } else {
    SDKLog::Info("Applovin Max, Interstitial ad will not be shown since it is not ready.");
    // An ad that is not ready counts as a missed opportunity and the client is not asked to show
    // anything.
    InterstitialMissedOpportunity(InterstitialAdUnitID);
  }
}

void ApplovinMaxAdPlatform::MaxClient_OnInterstitialLoaded(const std::string&, const MaxAdInfo&) {
  SDKLog::Info("Applovin Max, interstitial ad loaded.");
  InterstitialLoadFinished(InterstitialAdUnitID, true);
}

void ApplovinMaxAdPlatform::MaxClient_OnInterstitialLoadFailed(const std::string&,
                                                               const MaxErrorInfo& error) {
  SDKLog::Warning(ErrorText("interstitial ad load failed", error));
  InterstitialLoadFinished(InterstitialAdUnitID, false);
}

// Log only: ShowInterstitial has already reported the show, and the finish waits until the ad is
// hidden.
void ApplovinMaxAdPlatform::MaxClient_OnInterstitialDisplayed(const std::string&, const MaxAdInfo&) {
  SDKLog::Info("Applovin Max, interstitial ad displayed.");
}

void ApplovinMaxAdPlatform::MaxClient_OnInterstitialDisplayFailed(const std::string&,
                                                                  const MaxErrorInfo& error) {
  SDKLog::Error(ErrorText("interstitial ad display failed", error));
  InterstitialShowFinished(InterstitialAdUnitID, false);
}

// Closing the ad, not its appearance, is what completes a show successfully.
void ApplovinMaxAdPlatform::MaxClient_OnInterstitialHidden(const std::string&, const MaxAdInfo&) {
  SDKLog::Info("Applovin Max, interstitial ad hidden");
  InterstitialShowFinished(InterstitialAdUnitID, true);
}

void ApplovinMaxAdPlatform::MaxClient_OnInterstitialClicked(const std::string&, const MaxAdInfo&) {
  SDKLog::Info("Applovin Max, interstitial ad clicked.");
  InterstitialClicked(InterstitialAdUnitID);
}

void ApplovinMaxAdPlatform::MaxClient_OnInterstitialRevenuePaid(const std::string& unit,
                                                                const MaxAdInfo& info) {
  SDKLog::Info(RevenueText("interstitial", info));
  InterstitialImpression(unit, ToAdInfo(info, AdType::Interstitial));
}

// Rewarded

void ApplovinMaxAdPlatform::LoadRewarded() {
  if (RewardedAdUnitID.empty()) return;
  SDKLog::Info("Applovin Max, loading rewarded ad.");
  if (_max) _max->LoadRewardedAd(RewardedAdUnitID);
  RewardedLoadRequested(RewardedAdUnitID);
}

// Same guard order as IsInterstitialAvailable, and ShowRewarded depends on it in the same way.
bool ApplovinMaxAdPlatform::IsRewardedAvailable() {
  return _max && !RewardedAdUnitID.empty() && _max->IsRewardedAdReady(RewardedAdUnitID);
}

void ApplovinMaxAdPlatform::ShowRewarded() {
  if (RewardedAdUnitID.empty()) {
    // The first false means the show failed, the second that no reward was earned.
    RewardedShowFinished("", false, false);
    return;
  }
  if (IsRewardedAvailable()) {
    SDKLog::Info("Applovin Max, showing rewarded ad.");
    RewardedShowed(RewardedAdUnitID);
    _max->ShowRewardedAd(RewardedAdUnitID);
  } else {
    SDKLog::Info("Applovin Max, Rewarded ad will not be shown since it is not ready.");
    RewardedMissedOpportunity(RewardedAdUnitID);
  }
}

void ApplovinMaxAdPlatform::MaxClient_OnRewardedLoaded(const std::string&, const MaxAdInfo&) {
  SDKLog::Info("Applovin Max, rewarded ad loaded.");
  RewardedLoadFinished(RewardedAdUnitID, true);
}

void ApplovinMaxAdPlatform::MaxClient_OnRewardedLoadFailed(const std::string&, const MaxErrorInfo& error) {
  SDKLog::Warning(ErrorText("rewarded ad load failed", error));
  RewardedLoadFinished(RewardedAdUnitID, false);
}

void ApplovinMaxAdPlatform::MaxClient_OnRewardedDisplayed(const std::string&, const MaxAdInfo&) {
  SDKLog::Info("Applovin Max, rewarded displayed.");
}

void ApplovinMaxAdPlatform::MaxClient_OnRewardedDisplayFailed(const std::string&, const MaxErrorInfo& error) {
  // The show is finished whatever becomes of the line: the manager must not wait for ever.
  try {
    SDKLog::Error(ErrorText("rewarded ad showing failed", error));
  } catch (const std::exception& e) {
    SDKLog::Exception(e.what(), "MaxClient_OnRewardedDisplayFailed");
  }
  // The reward argument is a fixed false, not IsRewardEarned, because an ad that failed to display
  // cannot have earned one.
  RewardedShowFinished(RewardedAdUnitID, false, false);
}

// True says that the ad was shown and closed, not that the player earned anything. The reward is
// the separate last argument, read from IsRewardEarned at this moment, so closing an ad without
// earning gives true and false.
void ApplovinMaxAdPlatform::MaxClient_OnRewardedHidden(const std::string&, const MaxAdInfo&) {
  SDKLog::Info("Applovin Max, rewarded ad hidden.");
  RewardedShowFinished(RewardedAdUnitID, true, IsRewardEarned);
}

void ApplovinMaxAdPlatform::MaxClient_OnRewardedClicked(const std::string&, const MaxAdInfo&) {
  SDKLog::Info("Applovin Max, rewarded ad clicked.");
  RewardedClicked(RewardedAdUnitID);
}

// The reward's details are not used; the base is simply told that one was earned. The show is
// still open here and finishes with the hidden event.
void ApplovinMaxAdPlatform::MaxClient_OnRewardedReceivedReward(const std::string&,
                                                               const services::applovin::MaxReward&,
                                                               const MaxAdInfo&) {
  SDKLog::Info("Applovin Max, rewarded ad received.");
  RewardEarned();
}

void ApplovinMaxAdPlatform::MaxClient_OnRewardedRevenuePaid(const std::string& unit, const MaxAdInfo& info) {
  SDKLog::Info(RevenueText("rewarded", info));
  RewardedImpression(unit, ToAdInfo(info, AdType::Rewarded));
}

// Each adapter is registered under its base type and built from a host component and the settings.
// HostAndSettings must keep matching both constructors, so a changed parameter there has to be
// changed here as well.
void RegisterApplovinMaxPlatforms() {
  using HostAndSettings = utilities::ConstructorArgs<engine::Component&, Settings&>;
  MarketingPlatforms().RegisterClass<ApplovinMaxAdPlatform, AdPlatformBase>(ApplovinMaxAdPlatform::kTypeName,
                                                                            HostAndSettings{});
  MarketingPlatforms().RegisterClass<ApplovinMaxGDPRPlatform, GDPRPlatformBase>(
      ApplovinMaxGDPRPlatform::kTypeName, HostAndSettings{});
}

}  // namespace vowline::marketing
