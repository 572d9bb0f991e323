/*
 * Turns button presses into countdown starts. Awake subscribes one handler per button, and each
 * handler resolves its widget reference at the moment of the press, so an unset reference makes
 * that start do nothing. The demo routine calls the same handlers directly after its delay, and
 * OnDestroy drops the subscriptions by owner.
 */
#include "widgets/gallery/countdown_page_driver.h"

#include <chrono>

#include "platform/engine/local_clock.h"
#include "utilities/date_time.h"

namespace vowline::widgets {

void CountdownPageDriver::Awake() {
  if (engine::Button* b = clockButton.Get())
    b->onClick.Subscribe(this, &CountdownPageDriver::ClockButton_OnClick);
  if (engine::Button* b = textButton.Get())
    b->onClick.Subscribe(this, &CountdownPageDriver::TextButton_OnClick);
  if (engine::Button* b = pictureButton.Get())
    b->onClick.Subscribe(this, &CountdownPageDriver::PictureButton_OnClick);
  if (engine::Button* b = realClockButton.Get())
    b->onClick.Subscribe(this, &CountdownPageDriver::RealClockButton_OnClick);
}

void CountdownPageDriver::OnEnable() {
  if (demoOnEnable) StartRoutine(Demo());
}

void CountdownPageDriver::OnDestroy() {
  for (const engine::Ref<engine::Button>& button :
       {clockButton, textButton, pictureButton, realClockButton}) {
    if (engine::Button* b = button.Get()) b->onClick.UnsubscribeOwner(this);
  }
}

engine::Routine CountdownPageDriver::Demo() {
  // Only this routine waits here; with no further co_await, the four starts then run in a single
  // resume.
  co_await engine::WaitSeconds{demoDelay};
  ClockButton_OnClick();
  TextButton_OnClick();
  PictureButton_OnClick();
  RealClockButton_OnClick();
}

void CountdownPageDriver::ClockButton_OnClick() {
  if (CountdownClockWidget* w = clock.Get()) w->StartCountdown(clockSeconds);
}

void CountdownPageDriver::TextButton_OnClick() {
  if (CountdownTextWidget* w = shortText.Get()) w->StartCountdown(shortTextSeconds);
  if (CountdownTextWidget* w = longText.Get()) w->StartCountdown(longTextSeconds);
}

void CountdownPageDriver::PictureButton_OnClick() {
  if (CountdownImageWidget* w = picture.Get()) w->StartCountdown(waitFinalSprite);
}

void CountdownPageDriver::RealClockButton_OnClick() {
  CountdownRealClockWidget* w = realClock.Get();
  if (!w) return;
  using Span = CountdownRealClockWidget::TimeSpan;
  // Both spans convert from whole minutes to the widget's TimeSpan unit. The raw count is added to
  // the clock reading, so Now() must count in that same unit. With the defaults the end lies 90
  // minutes ahead and the period is 120.
  const Span ahead = std::chrono::minutes(realClockMinutes);
  const Span period = std::chrono::minutes(realClockPeriodMinutes);
  w->StartCountdown(
      utilities::DateTime(engine::LocalClock::Now() + ahead.count(), utilities::DateTimeKind::Local), period);
}

}  // namespace vowline::widgets
