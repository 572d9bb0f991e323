#pragma once
// A seconds countdown on the text element of its own object: plain, two or three digits, or minutes
// and seconds. The shown number is the time left rounded up, and the text is written only when that
// number changes, so a running countdown allocates nothing. In the last `warningDuration` seconds
// the text pulses once a second towards `warningColor` and grows towards `warningScale`.

#include <string>

#include <boost/describe.hpp>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/text.h"
#include "widgets/countdown/seconds_countdown.h"

namespace vowline::widgets {

class CountdownTextWidget : public engine::Component {
 public:
  enum class TimerFormat {
    SecondMinDigit = 0,
    SecondTwoDigit = 1,
    SecondThreeDigit = 2,
    MinuteMinDigitSecondTwoDigit = 3,
    MinuteTwoDigitSecondTwoDigit = 4,
  };
  BOOST_DESCRIBE_NESTED_ENUM(TimerFormat, SecondMinDigit, SecondTwoDigit, SecondThreeDigit,
                             MinuteMinDigitSecondTwoDigit, MinuteTwoDigitSecondTwoDigit)

  TimerFormat timerFormat = TimerFormat::SecondMinDigit;
  bool useWarning = false;
  float warningDuration = 3.0f;
  engine::Color warningColor{1, 0, 0, 1};
  float warningScale = 1.4f;

  engine::Event<> OnCountdownFinished;

  void StartCountdown(float durationInSeconds);

  bool IsCountdownActive() const { return _count.IsCountdownActive(); }
  float DurationInSeconds() const { return _count.DurationInSeconds(); }
  float TimeLeft() const { return _count.TimeLeft(); }
  float TimeLeftClamped() const { return _count.TimeLeftClamped(); }

  // Writes `seconds` in `format` into `out`; a value outside the enum writes nothing. Short results
  // stay in the string's own buffer, so rewriting a counter does not allocate.
  static void FormatSeconds(TimerFormat format, int seconds, std::string& out);
  // The whole seconds shown for `timeLeft`: rounded up, never below 0.
  static int ShownSeconds(float timeLeft);
  // The pulse weight of the last seconds: 0 at whole seconds, 1 at half seconds.
  static float WarningPulse(float timeLeft);

  BOOST_DESCRIBE_CLASS(CountdownTextWidget, (engine::Component),
                       (timerFormat, useWarning, warningDuration, warningColor, warningScale), (), ())

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void ShowSeconds(float timeLeft);
  void UpdateWarning(float timeLeft);

  SecondsCountdown _count;
  engine::Ref<engine::Text> _text;
  engine::Color _initialColor;
  glm::vec3 _initialScale{1.0f};
  int _preFormatedTotalSeconds = -1;
};

}  // namespace vowline::widgets
