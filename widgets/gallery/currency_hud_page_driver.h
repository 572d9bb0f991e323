#pragma once
// Drives the currency counter on its gallery page: each button runs one of the widget's operations.
// The animated additions burst out of the middle of the button that was pressed.
//
// With `demoOnEnable` the page shows an animated addition by itself `demoDelay` seconds (game time)
// after it appears, as if the add button had been pressed, so a visitor sees the coins fly at once.

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/button.h"
#include "widgets/currency_hud_widget.h"

namespace vowline::widgets {

class CurrencyHudPageDriver : public engine::Component {
 public:
  engine::Ref<CurrencyHudWidget> currency;
  engine::Ref<engine::Button> addButton;    // AddCurrencyWithAnimation(addAmount, ..., addParticleCount)
  engine::Ref<engine::Button> burstButton;  // AddCurrencyWithAnimation(burstAmount, ...), the widget's count
  engine::Ref<engine::Button> countButton;  // AddCurrencyWithTextAnimation(countAmount)
  engine::Ref<engine::Button> resetButton;  // SetCurrencyAmount(0)
  int addAmount = 10;
  int addParticleCount = 5;
  int burstAmount = 100;
  int countAmount = 25;
  bool demoOnEnable = false;
  float demoDelay = 0.4f;

  BOOST_DESCRIBE_CLASS(CurrencyHudPageDriver, (engine::Component),
                       (currency, addButton, burstButton, countButton, resetButton, addAmount,
                        addParticleCount, burstAmount, countAmount, demoOnEnable, demoDelay),
                       (), ())

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void AddButton_OnClick();
  void BurstButton_OnClick();
  void CountButton_OnClick();
  void ResetButton_OnClick();
  engine::Routine Demo();
};

}  // namespace vowline::widgets
