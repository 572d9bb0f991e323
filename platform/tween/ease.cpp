/*
 * Turns linear progress into eased progress without keeping any state: both ends are settled
 * first, and the switch handles only values strictly between them.
 */
#include "platform/tween/ease.h"

#include <cmath>
#include <numbers>

namespace vowline::tween {

// A NaN `t` fails the first comparison and so gives 0.
float Evaluate(Ease ease, float t) {
  // The ends are returned exactly: the trigonometric curves would otherwise miss 1 by a rounding step.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  constexpr float pi = std::numbers::pi_v<float>;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * pi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * pi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(pi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      if (t < 0.5f) return 2.0f * t * t;
      // At t = 0.75 this is 1 - 0.5 * 0.5 / 2 = 0.875, mirroring 0.125 at 0.25.
      return 1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t) / 2.0f;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 2.0f - 2.0f * t;
      return 1.0f - u * u * u / 2.0f;
    }
  }
  // Reached only by a value that names no enumerator; it plays linearly.
  return t;
}

}  // namespace vowline::tween
