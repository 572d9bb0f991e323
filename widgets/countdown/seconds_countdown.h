#pragma once
// The game-time count both seconds countdowns (the clock and the text) run: started with a duration,
// it reads the time left after each frame's updates and ends in the first frame at or after the end.

#include <algorithm>

#include "platform/engine/time.h"

namespace vowline::widgets {

class SecondsCountdown {
 public:
  void Start(float durationInSeconds) {
    _durationInSeconds = durationInSeconds;
    _timeLeft = _timeLeftClamped = durationInSeconds;
    _isCountdownActive = true;
    _countdownFinishTime = engine::Time::time() + durationInSeconds;
  }
  // Reads the time left now; true once, in the frame the countdown ends (it is inactive after).
  bool Advance() {
    _timeLeft = static_cast<float>(_countdownFinishTime - engine::Time::time());
    _timeLeftClamped = std::max(_timeLeft, 0.0f);
    if (_timeLeft > 0.0f) return false;
    _isCountdownActive = false;
    return true;
  }

  bool IsCountdownActive() const { return _isCountdownActive; }
  float DurationInSeconds() const { return _durationInSeconds; }
  float TimeLeft() const { return _timeLeft; }  // below 0 once the end has passed
  float TimeLeftClamped() const { return _timeLeftClamped; }

 private:
  bool _isCountdownActive = false;
  float _durationInSeconds = 0.0f;
  float _timeLeft = 0.0f;
  float _timeLeftClamped = 0.0f;
  double _countdownFinishTime = 0.0;
};

}  // namespace vowline::widgets
