#pragma once
// The offline ad adapter's interstitial: a full-screen panel with a close button. While it is open
// game time stands still (a time scale hold); closing releases the hold, so the game runs on at the
// scale it had before, or at the one it set while the panel was open. The close button hides the
// panel and then runs the callback given to ShowAd, once; a panel destroyed while open runs it too.

#include <functional>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"

namespace vowline::marketing {

class DummyInterstitialAd : public engine::Component {
 public:
  engine::Ref<engine::Button> closeButton;

  // A second ShowAd while open replaces the callback.
  void ShowAd(std::function<void()> closeCallback);
  bool IsShown() const { return _isHolding; }
  void CloseButtonClicked();

  BOOST_DESCRIBE_CLASS(DummyInterstitialAd, (engine::Component), (closeButton), (), ())

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::function<void()> _closeCallback;
  bool _isHolding = false;
};

}  // namespace vowline::marketing
