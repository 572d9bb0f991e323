#pragma once
// The curve the multiplier arrow swings along: keys of (time, value) in increasing time, evaluated
// by straight lines between neighbouring keys and held flat before the first and after the last.
// No keys evaluate to 0.
//
//   { "keys": [ { "time": 0, "value": -60 }, { "time": 0.5, "value": 60 }, { "time": 1, "value": -60 } ] }
//
// It is the widget kit's own small curve, kept behind the MultiplierAngleCurve name so that the
// engine's general animation curve can take its place without a change to the widget.

#include <vector>

#include <boost/describe.hpp>

namespace vowline::widgets {

struct AngleCurveKey {
  float time = 0.0f;
  float value = 0.0f;
};
BOOST_DESCRIBE_STRUCT(AngleCurveKey, (), (time, value))

struct AngleCurve {
  std::vector<AngleCurveKey> keys;

  float Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
      const AngleCurveKey& a = keys[i - 1];
      const AngleCurveKey& b = keys[i];
      if (time <= b.time) {
        const float span = b.time - a.time;
        return span > 0.0f ? a.value + (b.value - a.value) * (time - a.time) / span : b.value;
      }
    }
    return keys.back().value;
  }
};
BOOST_DESCRIBE_STRUCT(AngleCurve, (), (keys))

using MultiplierAngleCurve = AngleCurve;

}  // namespace vowline::widgets
