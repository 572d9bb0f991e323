#pragma once
// A countdown to a moment on the device's local clock (engine::LocalClock), shown as hours and
// minutes ("hh:mm", whole days left out) and as a fill: the time left over `TimePeriod`, the span a
// full fill stands for. It redraws when the whole minutes left change, and once when it starts, so
// a countdown begun with less than a minute to go shows its fill too. Passing the end moment resets
// it and raises OnCountdownFinished.

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/local_clock.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "utilities/date_time.h"

namespace vowline::widgets {

class CountdownRealClockWidget : public engine::Component {
 public:
  using TimeSpan = engine::LocalClock::Ticks;

  engine::Ref<engine::Image> fillImage;
  engine::Ref<engine::Text> timerText;

  engine::Event<> OnCountdownFinished;

  // `endTime` is a local date and time.
  void StartCountdown(utilities::DateTime endTime, TimeSpan timePeriod);
  void ResetCountdown();

  bool IsCountdownActive() const { return _isCountdownActive; }
  utilities::DateTime EndTime() const { return _endTime; }
  TimeSpan TimePeriod() const { return _timePeriod; }

  // "hh:mm" of a non-negative span, hours of the day only.
  static void FormatHoursMinutes(TimeSpan span, std::string& out);

  BOOST_DESCRIBE_CLASS(CountdownRealClockWidget, (engine::Component), (fillImage, timerText), (), ())

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  bool _isCountdownActive = false;
  utilities::DateTime _endTime;
  TimeSpan _timePeriod{0};
  TimeSpan _lastCountdownTimeSpan{0};
  bool _shown = false;  // drawn since the countdown started
};

}  // namespace vowline::widgets
