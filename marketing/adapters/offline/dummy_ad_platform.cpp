/*
 * Plays the part of an ad network without any network. Initialize optionally makes the screens and
 * then reports the adapter ready, loads report success before they return, and shows go through
 * the matching screen if there is one. Results travel back through the base class's Showed and
 * Finished calls. An interstitial or rewarded show reports Showed first and finishes once, either
 * directly or from the screen's callback.
 */
#include "marketing/adapters/offline/dummy_ad_platform.h"

#include "marketing/core/marketing_settings.h"
#include "platform/engine/input/input.h"
#include "platform/engine/object.h"
#include "platform/engine/template.h"
#include "platform/engine/world.h"

namespace vowline::marketing {

namespace {

// The screen component of a copy of `source`, or empty when there is no template or it lacks one.
template <typename Screen>
engine::Ref<Screen> CreateScreen(engine::World& world, const engine::Asset<engine::Template>& source) {
  if (!source) return {};
  engine::Object* object = world.Instantiate(*source);
  if (!object) return {};
  return engine::Ref<Screen>(object->GetComponentInChildren<Screen>(true));
}

}  // namespace

DummyAdPlatform::DummyAdPlatform(engine::Component& hostComponent, marketing::Settings& settings)
    : AdPlatformBase(hostComponent, settings) {
  PlatformID("Dummy");
}

DummyAdPlatform::~DummyAdPlatform() { *_alive = false; }

void DummyAdPlatform::Initialize(bool) {
  // The screens are made before readiness is reported, so a show started in response already finds
  // them.
  if (Settings->ShowDummyAds) CreateScreens();
  InitializeFinished();
}

void DummyAdPlatform::CreateScreens() {
  engine::World& world = HostComponent->GetWorld();
  _bannerAd = CreateScreen<DummyBannerAd>(world, Settings->DummyBannerAdTemplate);
  _interstitialAd = CreateScreen<DummyInterstitialAd>(world, Settings->DummyInterstitialAdTemplate);
  _rewardedAd = CreateScreen<DummyRewardedAd>(world, Settings->DummyRewardedAdTemplate);
}

void DummyAdPlatform::ShowBanner() {
  BannerShowed(kBannerUnitId);
  if (DummyBannerAd* banner = BannerAd()) banner->ShowAd(kBannerScreenHeight);
}

void DummyAdPlatform::HideBanner() {
  if (DummyBannerAd* banner = BannerAd()) banner->HideAd();
}

float DummyAdPlatform::GetBannerHeight() {
  const float units = IsTablet() ? kTabletBannerHeight : kPhoneBannerHeight;
  // Converts density-independent units to pixels at 160 dpi per unit, then adds the safe area's y
  // offset. On a phone at 320 dpi with an offset of 20 this is 50 * 2 + 20 = 120.
  return units * (engine::Screen::dpi() / 160.0f) + engine::Screen::safeArea().y;
}

void DummyAdPlatform::LoadInterstitial() { InterstitialLoadFinished(kInterstitialUnitId, true); }

void DummyAdPlatform::ShowInterstitial() {
  InterstitialShowed(kInterstitialUnitId);
  DummyInterstitialAd* screen = InterstitialAd();
  if (!screen) {
    InterstitialShowFinished(kInterstitialUnitId, true);
    return;
  }
  // The screen may call back after the adapter is gone. The weak pointer expires when _alive is
  // destroyed with the adapter, so the check must come before any use of this.
  screen->ShowAd([this, alive = std::weak_ptr<bool>(_alive)] {
    if (!alive.expired()) InterstitialShowFinished(kInterstitialUnitId, true);
  });
}

void DummyAdPlatform::LoadRewarded() { RewardedLoadFinished(kRewardedUnitId, true); }

void DummyAdPlatform::ShowRewarded() {
  RewardedShowed(kRewardedUnitId);
  DummyRewardedAd* screen = RewardedAd();
  if (!screen) {
    RewardedShowFinished(kRewardedUnitId, true, true);
    return;
  }
  // The screen decides whether the reward was earned. The show itself counts as successful either
  // way.
  screen->ShowAd([this, alive = std::weak_ptr<bool>(_alive)](bool rewarded) {
    if (!alive.expired()) RewardedShowFinished(kRewardedUnitId, true, rewarded);
  });
}

}  // namespace vowline::marketing
