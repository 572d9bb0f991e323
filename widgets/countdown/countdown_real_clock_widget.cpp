/*
 * Compares a stored end moment with the local clock on each active frame, so no frame-time error
 * adds up and a change of the device's clock shifts the countdown. Text and fill are redrawn
 * together, only when the whole minutes differ from those last drawn. ResetCountdown is both the
 * starting state and the way a countdown ends.
 */
#include "widgets/countdown/countdown_real_clock_widget.h"

#include <algorithm>
#include <chrono>

namespace vowline::widgets {

namespace {

using std::chrono::duration_cast;
using std::chrono::minutes;

}  // namespace

void CountdownRealClockWidget::FormatHoursMinutes(TimeSpan span, std::string& out) {
  // Seconds are cut off, not rounded: 90 minutes 30 seconds gives "01:30", and 25 hours gives
  // "01:00". A negative span would produce characters that are not digits.
  const auto totalMinutes = duration_cast<minutes>(span).count();
  const auto hours = static_cast<int>((totalMinutes / 60) % 24);
  const auto mins = static_cast<int>(totalMinutes % 60);
  const char text[5] = {static_cast<char>('0' + hours / 10), static_cast<char>('0' + hours % 10), ':',
                        static_cast<char>('0' + mins / 10), static_cast<char>('0' + mins % 10)};
  out.assign(text, sizeof(text));
}

void CountdownRealClockWidget::Awake() { ResetCountdown(); }

void CountdownRealClockWidget::ResetCountdown() {
  if (timerText) timerText->text = "00:00";
  if (fillImage) fillImage->fillAmount = 0.0f;
  _isCountdownActive = false;
  _lastCountdownTimeSpan = TimeSpan{0};
  _shown = false;
}

void CountdownRealClockWidget::StartCountdown(utilities::DateTime endTime, TimeSpan timePeriod) {
  _isCountdownActive = true;
  _endTime = endTime;
  _timePeriod = timePeriod;
  _shown = false;
}

void CountdownRealClockWidget::LateUpdate() {
  if (!_isCountdownActive) return;
  const TimeSpan remaining{_endTime.Ticks() - engine::LocalClock::Now()};
  if (remaining < TimeSpan{0}) {
    // Resets before raising the event, so a listener can start a new countdown without having it
    // wiped.
    ResetCountdown();
    OnCountdownFinished();
    return;
  }
  // 119 and 61 seconds both count as one minute, so nothing is redrawn between them.
  if (_shown && duration_cast<minutes>(remaining) == duration_cast<minutes>(_lastCountdownTimeSpan)) return;
  _shown = true;
  _lastCountdownTimeSpan = remaining;
  if (fillImage) {
    // Without a positive period there is nothing to divide by, and the fill stays full until the
    // end.
    const double fill = _timePeriod.count() > 0 ? static_cast<double>(remaining.count()) /
                                                      static_cast<double>(_timePeriod.count())
                                                : 1.0;
    fillImage->fillAmount = static_cast<float>(std::clamp(fill, 0.0, 1.0));
  }
  if (timerText) FormatHoursMinutes(remaining, timerText->text);
}

}  // namespace vowline::widgets
