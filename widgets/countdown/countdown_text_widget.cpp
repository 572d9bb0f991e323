/*
 * Turns a running SecondsCountdown into text, colour and scale on the widget's own object. Awake
 * records the colour and scale the warning starts from and returns to; StartCountdown arms the
 * count, and LateUpdate advances it, redraws and raises the event last, so listeners see the
 * finished text. The static helpers hold no state, and the clock widget uses them too.
 */
#include "widgets/countdown/countdown_text_widget.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace vowline::widgets {

namespace {

// Below this much time left the pulse has run out and the warning colour stays.
constexpr float kFinishedEpsilon = 1e-4f;

// `value` in at least `digits` digits, zero-padded.
char* WriteNumber(char* at, char* end, int value, int digits) {
  // Enough for any 32-bit int with its sign. Padding only ever adds zeros: 7 in two digits becomes
  // "07", while 125 keeps all three.
  char buffer[16];
  const auto r = std::to_chars(buffer, buffer + sizeof(buffer), value);
  const int length = static_cast<int>(r.ptr - buffer);
  for (int i = length; i < digits && at < end; ++i) *at++ = '0';
  for (int i = 0; i < length && at < end; ++i) *at++ = buffer[i];
  return at;
}

}  // namespace

void CountdownTextWidget::FormatSeconds(TimerFormat format, int seconds, std::string& out) {
  char buffer[32];
  char* const end = buffer + sizeof(buffer);
  char* at = buffer;
  switch (format) {
    case TimerFormat::SecondMinDigit:
      at = WriteNumber(at, end, seconds, 1);
      break;
    case TimerFormat::SecondTwoDigit:
      at = WriteNumber(at, end, seconds, 2);
      break;
    case TimerFormat::SecondThreeDigit:
      at = WriteNumber(at, end, seconds, 3);
      break;
    case TimerFormat::MinuteMinDigitSecondTwoDigit:
    case TimerFormat::MinuteTwoDigitSecondTwoDigit:
      // 125 seconds gives "2:05" or "02:05", depending on the format. Minutes are not split into
      // hours, so 3600 seconds gives "60:00".
      at = WriteNumber(at, end, seconds / 60, format == TimerFormat::MinuteMinDigitSecondTwoDigit ? 1 : 2);
      *at++ = ':';
      at = WriteNumber(at, end, seconds % 60, 2);
      break;
  }
  // For a value outside the enum `at` has not moved, so `out` ends up empty.
  out.assign(buffer, at);
}

int CountdownTextWidget::ShownSeconds(float timeLeft) {
  // Rounding up means 2.1 seconds shows 3, and 0 appears only once the time has run out.
  return timeLeft > 0.0f ? static_cast<int>(std::ceil(timeLeft)) : 0;
}

float CountdownTextWidget::WarningPulse(float timeLeft) {
  // Half a sine wave over the fraction of the second: 2.5 gives 1, 2.25 about 0.71 and 2.0 gives
  // 0.
  return std::sin(std::numbers::pi_v<float> * (timeLeft - std::floor(timeLeft)));
}

void CountdownTextWidget::Awake() {
  _text = GetObject().GetComponent<engine::Text>();
  if (_text) _initialColor = _text->color;
  _initialScale = GetObject().GetTransform().LocalScale();
  ShowSeconds(0.0f);
}

void CountdownTextWidget::StartCountdown(float durationInSeconds) {
  _count.Start(durationInSeconds);
  // Matches no shown number, so the first frame writes the text even if it equals the last
  // countdown's.
  _preFormatedTotalSeconds = -1;
}

void CountdownTextWidget::LateUpdate() {
  if (!_count.IsCountdownActive()) return;
  const bool finished = _count.Advance();
  ShowSeconds(TimeLeftClamped());
  UpdateWarning(TimeLeftClamped());
  if (finished) OnCountdownFinished();
}

void CountdownTextWidget::ShowSeconds(float timeLeft) {
  const int seconds = ShownSeconds(timeLeft);
  if (seconds == _preFormatedTotalSeconds) return;
  _preFormatedTotalSeconds = seconds;
  if (_text) FormatSeconds(timerFormat, seconds, _text->text);
}

void CountdownTextWidget::UpdateWarning(float timeLeft) {
  if (!useWarning || !_text) return;
  engine::Transform& transform = GetObject().GetTransform();
  // Restoring both here matters for a restart, since an earlier countdown may have left the text
  // in the warning colour.
  if (timeLeft > warningDuration) {
    _text->color = _initialColor;
    transform.SetLocalScale(_initialScale);
    return;
  }
  const float a = WarningPulse(timeLeft);
  // At the end the weight is 0, so the scale returns to its initial value while the colour is held
  // at the warning colour.
  _text->color = timeLeft <= kFinishedEpsilon ? warningColor : engine::Lerp(_initialColor, warningColor, a);
  const float grow = std::clamp(a, 0.0f, 1.0f);
  // Relative to the remembered scale: with `warningScale` 1.4, a weight of 0.5 gives 1.2 times the
  // initial size.
  transform.SetLocalScale(_initialScale + (_initialScale * warningScale - _initialScale) * grow);
}

}  // namespace vowline::widgets
