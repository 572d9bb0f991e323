#pragma once
// The timed fill the unlock picture and the generic bar share: the fill moves towards its target at
// a fixed speed and never passes it.

#include <cmath>

#include "platform/engine/mathf.h"

namespace vowline::widgets::detail {

// Moves `fill` by speed x deltaTime in the direction `sign` (+1 or -1) towards `target`; true once it
// is there. A last step that would end within float rounding of the target lands on it exactly, so a
// fill that should arrive on a frame boundary does not take one more frame to cover the dust.
inline bool StepTimedFill(float& fill, float target, int sign, float speed, float deltaTime) {
  constexpr float kArrival = 1e-5f;
  const float step = speed * deltaTime;
  const float remaining = (target - fill) * static_cast<float>(sign);
  if (remaining <= step + kArrival) {
    fill = target;
    return true;
  }
  fill += step * static_cast<float>(sign);
  return false;
}

// Whether asking for `requested` changes nothing: it is the fill shown now and no timed fill is on
// its way elsewhere (one that is stops where it is).
inline bool AsksForTheFillAtRest(float requested, float current, float target) {
  return engine::Approximately(requested, current) && engine::Approximately(target, current);
}

// floor(fill x 100), read past float rounding: 0.29 is stored as 0.28999..., and a bar at 0.29
// shows 29%, not 28%.
inline int FillPercent(float fill) { return static_cast<int>(std::floor(fill * 100.0f + 1e-3f)); }

}  // namespace vowline::widgets::detail
