#pragma once
// Moves the game along where the screens will: ends loading, starts a gameplay from the menu on a
// tap (its screen half picks the runner when both play) or the space key, and after a finish goes
// on with the next level on success or retries on failure. It reads the same input a player gives,
// so a bot driving the touch list plays through it exactly as a person would.

#include <boost/describe.hpp>

#include "platform/engine/component.h"

namespace vowline::game {

class ScreenlessFlow : public engine::Component {
 public:
  float loadingSeconds = 0.5f;  // game time in Loading before the menu
  float finishSeconds = 1.0f;   // real time a finish is shown before going on

 protected:
  void Update() override;

 private:
  double _stateSince = -1.0;
  int _lastState = -1;
};
BOOST_DESCRIBE_STRUCT(ScreenlessFlow, (engine::Component), (loadingSeconds, finishSeconds))

}  // namespace vowline::game
