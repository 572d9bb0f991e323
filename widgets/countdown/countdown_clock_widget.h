#pragma once
// A countdown shown as a filled picture that empties (radial or bar, as the image is set up) and a
// seconds text. The text is written only when the shown number changes; in the last
// `warningDuration` seconds the fill and the text pulse once a second towards `warningColor`.

#include <boost/describe.hpp>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "widgets/countdown/seconds_countdown.h"

namespace vowline::widgets {

class CountdownClockWidget : public engine::Component {
 public:
  // The seconds formats of the text widget's first three, by the same numbers.
  enum class TimerFormat {
    SecondMinDigit = 0,
    SecondTwoDigit = 1,
    SecondThreeDigit = 2,
  };
  BOOST_DESCRIBE_NESTED_ENUM(TimerFormat, SecondMinDigit, SecondTwoDigit, SecondThreeDigit)

  engine::Ref<engine::Image> fillImage;
  engine::Ref<engine::Text> timerText;
  TimerFormat timerFormat = TimerFormat::SecondMinDigit;
  bool useWarning = false;
  float warningDuration = 3.0f;
  engine::Color warningColor{1, 0, 0, 1};

  engine::Event<> OnCountdownFinished;

  void StartCountdown(float durationInSeconds);

  bool IsCountdownActive() const { return _count.IsCountdownActive(); }
  float DurationInSeconds() const { return _count.DurationInSeconds(); }
  float TimeLeft() const { return _count.TimeLeft(); }
  float TimeLeftClamped() const { return _count.TimeLeftClamped(); }

  BOOST_DESCRIBE_CLASS(CountdownClockWidget, (engine::Component),
                       (fillImage, timerText, timerFormat, useWarning, warningDuration, warningColor), (), ())

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void ShowSeconds(float timeLeft);
  void UpdateWarning(float timeLeft);

  SecondsCountdown _count;
  engine::Color _initialFillColor;
  engine::Color _initialTextColor;
  int _preFormatedTotalSeconds = -1;
};

}  // namespace vowline::widgets
