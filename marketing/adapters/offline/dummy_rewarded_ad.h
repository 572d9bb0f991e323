#pragma once
// The offline ad adapter's rewarded ad: as the interstitial panel (game time stands still while it
// is open), with two ways out: the claim button grants the reward, the close button does not. The
// callback given to ShowAd hears which, once (destroyed while open: no reward).

#include <functional>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"

namespace vowline::marketing {

class DummyRewardedAd : public engine::Component {
 public:
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> claimButton;

  // `closeCallback` gets true when the reward was claimed. A second ShowAd while open replaces it.
  void ShowAd(std::function<void(bool)> closeCallback);
  bool IsShown() const { return _isHolding; }
  void CloseButtonClicked() { Close(false); }
  void ClaimButtonClicked() { Close(true); }

  BOOST_DESCRIBE_CLASS(DummyRewardedAd, (engine::Component), (closeButton, claimButton), (), ())

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Close(bool rewarded);

  std::function<void(bool)> _closeCallback;
  bool _isHolding = false;
};

}  // namespace vowline::marketing
