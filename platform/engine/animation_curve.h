#pragma once
// A curve of one value over time, made in the editor: keys of time, value and the tangents (slopes)
// on their two sides, joined by cubic Hermite segments. Before the first key and after the last the
// curve holds the end value. A curve with no key is 0 everywhere, one key is its value everywhere.
//
//   auto grow = AnimationCurve::EaseInOut(0, 1, 1, 1.5f);   // flat at both ends
//   float s = grow.Evaluate(0.25f);
//
// Evaluate allocates nothing and is safe to call every frame. Keys are kept in time order: the
// template reader sorts them, and code that fills `keys` itself keeps them sorted.
//
// JSON forms (FieldCodec below): a list of keys, each [time, value], [time, value, inTangent,
// outTangent] or {"time", "value", "inTangent", "outTangent"} (tangents default to 0); or one short
// form: {"linear": [t0, v0, t1, v1]}, {"easeInOut": [t0, v0, t1, v1]}, {"constant": [t0, t1, v]}.

#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/field_codec.h"

namespace vowline::engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving it
  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};
BOOST_DESCRIBE_STRUCT(Keyframe, (), (time, value, inTangent, outTangent))

class AnimationCurve {
 public:
  std::vector<Keyframe> keys;

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

  // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // The same ends with flat tangents: slow out, slow in.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // `value` from timeStart to timeEnd (and, held, beyond).
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  float Evaluate(float time) const;

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;
};

template <>
struct FieldCodec<AnimationCurve> {
  static bool Read(const Json& j, AnimationCurve& v, FieldContext& ctx, std::string& problem);
  static Json Write(const AnimationCurve& v);
};

}  // namespace vowline::engine
