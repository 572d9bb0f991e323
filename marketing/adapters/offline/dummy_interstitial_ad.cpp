/*
 * Runs a panel that holds game time from ShowAd until it is closed or destroyed. The _isHolding
 * flag pairs one hold with one release, and both ways out take the callback out of its member
 * before running it.
 */
#include "marketing/adapters/offline/dummy_interstitial_ad.h"

#include <utility>

#include "platform/engine/object.h"
#include "platform/engine/time.h"

namespace vowline::marketing {

void DummyInterstitialAd::Awake() {
  if (engine::Button* button = closeButton.Get())
    button->onClick.Subscribe(this, &DummyInterstitialAd::CloseButtonClicked);
  GetObject().SetActive(false);
}

void DummyInterstitialAd::OnDestroy() {
  if (engine::Button* button = closeButton.Get()) button->onClick.UnsubscribeOwner(this);
  // A panel destroyed while open must neither leave the game stopped nor the show unanswered.
  if (std::exchange(_isHolding, false)) engine::Time::ReleaseTimeScale();
  if (auto callback = std::exchange(_closeCallback, {})) callback();
}

void DummyInterstitialAd::ShowAd(std::function<void()> closeCallback) {
  _closeCallback = std::move(closeCallback);
  GetObject().SetActive(true);
  // A second call while open finds the flag set and takes no further hold, because closing
  // releases only one.
  if (!std::exchange(_isHolding, true)) engine::Time::HoldTimeScale();
}

void DummyInterstitialAd::CloseButtonClicked() {
  if (std::exchange(_isHolding, false)) engine::Time::ReleaseTimeScale();
  GetObject().SetActive(false);
  // The panel is already hidden and the member empty here, so a callback that calls ShowAd again
  // keeps its new panel and callback.
  if (auto callback = std::exchange(_closeCallback, {})) callback();
}

}  // namespace vowline::marketing
