#pragma once
// Drives the buttons page of the gallery. Every button and toggle on the page reports its press on
// the status line, so a visitor sees that it took the touch as well as how it dipped. Below them:
// `enableButton` and `disableButton` switch the upgrade offer on and off (its icons turn grey while
// it is off), `priceButton` raises the offer's price by `priceStep` up to `maxPrice`, then starts it
// again from `startPrice`, and `replayButton` plays the "No thanks" fade again.

#include <string>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "widgets/buttons/no_thanks_button.h"
#include "widgets/buttons/upgrade_button.h"

namespace vowline::widgets {

class ButtonsPageDriver : public engine::Component {
 public:
  engine::Ref<engine::Text> statusText;
  engine::Ref<engine::Button> genericButton;
  engine::Ref<engine::Toggle> genericToggle;
  engine::Ref<engine::Toggle> imageToggle;
  engine::Ref<engine::Button> rewardedButton;
  engine::Ref<UpgradeButton> upgrade;
  engine::Ref<engine::Button> enableButton;
  engine::Ref<engine::Button> disableButton;
  engine::Ref<engine::Button> priceButton;
  engine::Ref<NoThanksButton> noThanks;
  engine::Ref<engine::Button> noThanksButton;  // the decline button's own button
  engine::Ref<engine::Button> replayButton;
  int startPrice = 100;
  int priceStep = 50;
  int maxPrice = 300;

  int Price() const { return _price; }

  BOOST_DESCRIBE_CLASS(ButtonsPageDriver, (engine::Component),
                       (statusText, genericButton, genericToggle, imageToggle, rewardedButton, upgrade,
                        enableButton, disableButton, priceButton, noThanks, noThanksButton, replayButton,
                        startPrice, priceStep, maxPrice),
                       (), ())

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void ShowStatus(const char* status);
  void GenericButton_OnClick() { ShowStatus("Button pressed"); }
  void GenericToggle_OnValueChanged(bool on) { ShowStatus(on ? "Toggle on" : "Toggle off"); }
  void ImageToggle_OnValueChanged(bool on) { ShowStatus(on ? "Star on" : "Star off"); }
  void RewardedButton_OnClick() { ShowStatus("Reward claimed"); }
  void Upgrade_OnClick();
  void EnableButton_OnClick();
  void DisableButton_OnClick();
  void PriceButton_OnClick();
  void NoThanksButton_OnClick() { ShowStatus("No thanks"); }
  void ReplayButton_OnClick();

  int _price = 0;
};

}  // namespace vowline::widgets
