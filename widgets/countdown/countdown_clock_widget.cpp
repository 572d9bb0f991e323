/*
 * Drives a fill image and a seconds text from one SecondsCountdown, either of which may be left
 * unset. StartCountdown only arms the count; LateUpdate then advances it and redraws fill, number
 * and warning colours in that order. Rounding, formatting and the pulse come from
 * CountdownTextWidget, so both widgets show the same numbers.
 */
#include "widgets/countdown/countdown_clock_widget.h"

#include <algorithm>

#include "platform/engine/time.h"
#include "widgets/countdown/countdown_text_widget.h"

namespace vowline::widgets {

namespace {

constexpr float kFinishedEpsilon = 1e-4f;

}  // namespace

void CountdownClockWidget::Awake() {
  if (fillImage) {
    _initialFillColor = fillImage->color;
    fillImage->fillAmount = 0.0f;
  }
  if (timerText) _initialTextColor = timerText->color;
  ShowSeconds(0.0f);
}

void CountdownClockWidget::StartCountdown(float durationInSeconds) {
  _count.Start(durationInSeconds);
  // ShownSeconds never returns a negative number, so -1 forces the next ShowSeconds to write the
  // text even if the number is unchanged.
  _preFormatedTotalSeconds = -1;
}

void CountdownClockWidget::LateUpdate() {
  if (!_count.IsCountdownActive()) return;
  const bool finished = _count.Advance();
  if (fillImage) {
    // A zero-length countdown is over at once: an empty clock, not a division by zero.
    fillImage->fillAmount =
        DurationInSeconds() > 0.0f ? std::clamp(TimeLeft() / DurationInSeconds(), 0.0f, 1.0f) : 0.0f;
  }
  ShowSeconds(TimeLeftClamped());
  UpdateWarning(TimeLeftClamped());
  // Raised last, so listeners find the final frame already drawn, and a countdown they start is
  // not drawn over by this call.
  if (finished) OnCountdownFinished();
}

void CountdownClockWidget::ShowSeconds(float timeLeft) {
  const int seconds = CountdownTextWidget::ShownSeconds(timeLeft);
  if (seconds == _preFormatedTotalSeconds) return;
  _preFormatedTotalSeconds = seconds;
  if (!timerText) return;
  const auto format = static_cast<int>(timerFormat);
  // The cast below relies on equal numbering in both enums. The range check keeps out the text
  // widget's minute formats, 3 and 4, which clear the text here.
  if (format >= 0 && format <= static_cast<int>(TimerFormat::SecondThreeDigit)) {
    CountdownTextWidget::FormatSeconds(static_cast<CountdownTextWidget::TimerFormat>(format), seconds,
                                       timerText->text);
  } else {
    timerText->text.clear();
  }
}

void CountdownClockWidget::UpdateWarning(float timeLeft) {
  if (!useWarning) return;
  engine::Color fill = _initialFillColor;
  engine::Color text = _initialTextColor;
  // The pulse weight is 0 at zero seconds, which would bring back the initial colours, so the end
  // is pinned to the warning colour.
  if (timeLeft <= kFinishedEpsilon) {
    fill = text = warningColor;
  } else if (timeLeft <= warningDuration) {
    const float a = CountdownTextWidget::WarningPulse(timeLeft);
    fill = engine::Lerp(_initialFillColor, warningColor, a);
    text = engine::Lerp(_initialTextColor, warningColor, a);
  }
  if (fillImage) fillImage->color = fill;
  if (timerText) timerText->color = text;
}

}  // namespace vowline::widgets
