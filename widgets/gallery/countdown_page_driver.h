#pragma once
// Drives the four countdowns on their gallery page: each start button starts (or restarts) its own
// countdown from the top. The text button starts both text countdowns, one per format.
//
// With `demoOnEnable` the page starts every countdown by itself `demoDelay` seconds (game time) after
// it appears, as if each button had been pressed, so a visitor sees them run at once.

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/button.h"
#include "widgets/countdown/countdown_clock_widget.h"
#include "widgets/countdown/countdown_image_widget.h"
#include "widgets/countdown/countdown_real_clock_widget.h"
#include "widgets/countdown/countdown_text_widget.h"

namespace vowline::widgets {

class CountdownPageDriver : public engine::Component {
 public:
  engine::Ref<CountdownClockWidget> clock;
  engine::Ref<CountdownTextWidget> shortText;
  engine::Ref<CountdownTextWidget> longText;
  engine::Ref<CountdownImageWidget> picture;
  engine::Ref<CountdownRealClockWidget> realClock;
  engine::Ref<engine::Button> clockButton;      // clock.StartCountdown(clockSeconds)
  engine::Ref<engine::Button> textButton;       // shortText and longText, their own seconds
  engine::Ref<engine::Button> pictureButton;    // picture.StartCountdown(waitFinalSprite)
  engine::Ref<engine::Button> realClockButton;  // realClock to realClockMinutes from now
  float clockSeconds = 10.0f;
  float shortTextSeconds = 10.0f;
  float longTextSeconds = 125.0f;
  bool waitFinalSprite = true;
  int realClockMinutes = 90;
  int realClockPeriodMinutes = 120;  // what a full fill stands for
  bool demoOnEnable = false;
  float demoDelay = 0.2f;

  BOOST_DESCRIBE_CLASS(CountdownPageDriver, (engine::Component),
                       (clock, shortText, longText, picture, realClock, clockButton, textButton,
                        pictureButton, realClockButton, clockSeconds, shortTextSeconds, longTextSeconds,
                        waitFinalSprite, realClockMinutes, realClockPeriodMinutes, demoOnEnable, demoDelay),
                       (), ())

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void ClockButton_OnClick();
  void TextButton_OnClick();
  void PictureButton_OnClick();
  void RealClockButton_OnClick();
  engine::Routine Demo();
};

}  // namespace vowline::widgets
