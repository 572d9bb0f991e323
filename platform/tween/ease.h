#pragma once
// Easing curves. Evaluate maps the linear progress of one loop, 0 at its start and 1 at its end,
// to the eased progress; every curve here starts at exactly 0 and ends at exactly 1, so a tween
// always lands on its end value. The enum is described so templates and settings can name an ease.

#include <boost/describe/enum.hpp>

namespace vowline::tween {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic
};
BOOST_DESCRIBE_ENUM(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic,
                    InOutCubic)

// The ease a tween gets when none is set. Sequences run their timeline linearly instead.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// `t` outside [0, 1] is clamped.
float Evaluate(Ease ease, float t);

}  // namespace vowline::tween
