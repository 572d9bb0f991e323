/*
 * Runs a rewarded ad panel in which both buttons lead to Close, differing only in the flag they
 * pass. ShowAd stores the callback and takes one time hold; Close or OnDestroy gives back the hold
 * and empties the callback, so whichever comes first answers the request and the other finds
 * nothing to do.
 */
#include "marketing/adapters/offline/dummy_rewarded_ad.h"

#include <utility>

#include "platform/engine/object.h"
#include "platform/engine/time.h"

namespace vowline::marketing {

void DummyRewardedAd::Awake() {
  if (engine::Button* button = closeButton.Get())
    button->onClick.Subscribe(this, &DummyRewardedAd::CloseButtonClicked);
  if (engine::Button* button = claimButton.Get())
    button->onClick.Subscribe(this, &DummyRewardedAd::ClaimButtonClicked);
  GetObject().SetActive(false);
}

void DummyRewardedAd::OnDestroy() {
  if (engine::Button* button = closeButton.Get()) button->onClick.UnsubscribeOwner(this);
  if (engine::Button* button = claimButton.Get()) button->onClick.UnsubscribeOwner(this);
  // Destroyed while open: closed without the reward.
  if (std::exchange(_isHolding, false)) engine::Time::ReleaseTimeScale();
  if (auto callback = std::exchange(_closeCallback, {})) callback(false);
}

void DummyRewardedAd::ShowAd(std::function<void(bool)> closeCallback) {
  _closeCallback = std::move(closeCallback);
  GetObject().SetActive(true);
  // The flag goes up with the first hold, so replacing the callback of an open panel does not add
  // a second one.
  if (!std::exchange(_isHolding, true)) engine::Time::HoldTimeScale();
}

void DummyRewardedAd::Close(bool rewarded) {
  if (std::exchange(_isHolding, false)) engine::Time::ReleaseTimeScale();
  GetObject().SetActive(false);
  // Time runs and the panel is hidden before the callback starts, so it may call ShowAd again
  // without this method undoing that.
  if (auto callback = std::exchange(_closeCallback, {})) callback(rewarded);
}

}  // namespace vowline::marketing
