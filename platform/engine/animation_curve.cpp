/*
 * Builds keyed curves, evaluates them and converts them to and from JSON. Evaluation clamps to the
 * end keys, then finds the segment around the time by binary search and blends its two keys with a
 * cubic. That search relies on keys being in time order. Reading takes either a list, parsed key
 * by key and then sorted, or a one-member object handed to the matching factory function.
 */
#include "platform/engine/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vowline::engine {

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  const float span = timeEnd - timeStart;
  // Giving both facing tangents the chord's slope makes the cubic collapse to a straight line: (0,
  // 1) to (2, 5) gives slope 2. Equal times would divide by zero, so they get slope 0.
  const float slope = span != 0.0f ? (valueEnd - valueStart) / span : 0.0f;
  return AnimationCurve({{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve({{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  // NaN fails both range checks below, and the search would then return end(), which must not be
  // dereferenced.
  if (std::isnan(time)) return keys.front().value;
  if (time <= keys.front().time) return keys.front().value;
  // With the check above, this guarantees that the search finds a key with another one before it.
  // Where inner keys share a time, the search passes them all, so the last of them starts the
  // segment.
  if (time >= keys.back().time) return keys.back().value;
  // The first key after `time`; the loop above leaves it strictly inside (front, back].
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  const float span = b.time - a.time;
  // Sorted keys give a positive span here; the test keeps the division valid if they are not in
  // order.
  if (!(span > 0.0f)) return b.value;
  const float s = (time - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Hermite basis; the tangents are slopes per unit of time, so they scale with the segment.
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // For EaseInOut(0, 1, 1, 1.5) at 0.25, h00 is 0.84375 and h01 is 0.15625; the tangents are 0, so
  // the result is 1.078125.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

namespace {

bool ReadKey(const Json& j, Keyframe& key, FieldContext& ctx, std::string& problem) {
  if (j.is_array()) {
    float f[4] = {0, 0, 0, 0};
    std::size_t count = 0;
    if (!ReadFloats(j, f, 2, 4, count, problem)) return false;
    // Three numbers would leave it open which side the single tangent belongs to, so they are
    // refused. With two, both tangents stay 0.
    if (count == 3) {
      problem = "a key is [time, value] or [time, value, inTangent, outTangent]";
      return false;
    }
    key = {f[0], f[1], f[2], f[3]};
    return true;
  }
  if (j.is_object()) {
    // Checked before the codec runs because only the tangents may be left out.
    if (!j.contains("time") || !j.contains("value")) {
      problem = "a key needs \"time\" and \"value\"";
      return false;
    }
    // Members go through the struct codec, which reports unknown and bad ones by name.
    return FieldCodec<Keyframe>::Read(j, key, ctx, problem);
  }
  problem = std::string("expected a key, found ") + std::string(JsonTypeName(j));
  return false;
}

bool ReadShortForm(const Json& j, AnimationCurve& v, std::string& problem) {
  // Refuses an empty object, where begin() would have no member to read, as well as one naming
  // several forms.
  if (j.size() != 1) {
    problem = "a curve object holds one of \"linear\", \"easeInOut\" or \"constant\"";
    return false;
  }
  const std::string& name = j.begin().key();
  const Json& args = j.begin().value();
  float f[4] = {0, 0, 0, 0};
  std::size_t count = 0;
  if (name == "linear" || name == "easeInOut") {
    if (!ReadFloats(args, f, 4, 4, count, problem)) {
      problem = "\"" + name + "\" takes [timeStart, valueStart, timeEnd, valueEnd]: " + problem;
      return false;
    }
    v = name == "linear" ? AnimationCurve::Linear(f[0], f[1], f[2], f[3])
                         : AnimationCurve::EaseInOut(f[0], f[1], f[2], f[3]);
  } else if (name == "constant") {
    if (!ReadFloats(args, f, 3, 3, count, problem)) {
      problem = "\"constant\" takes [timeStart, timeEnd, value]: " + problem;
      return false;
    }
    v = AnimationCurve::Constant(f[0], f[1], f[2]);
  } else {
    problem = "unknown curve form \"" + name + "\"";
    return false;
  }
  if (v.keys.back().time < v.keys.front().time) std::swap(v.keys.front(), v.keys.back());
  return true;
}

}  // namespace

bool FieldCodec<AnimationCurve>::Read(const Json& j, AnimationCurve& v, FieldContext& ctx,
                                      std::string& problem) {
  if (j.is_object()) return ReadShortForm(j, v, problem);
  if (!j.is_array()) {
    problem = std::string("expected a list of keys or a curve object, found ") + std::string(JsonTypeName(j));
    return false;
  }
  // Keys collect in a local list and replace the curve's own only once each has parsed, so a
  // failure leaves `v` untouched. An empty list is accepted and gives a curve that evaluates to 0.
  std::vector<Keyframe> keys;
  keys.reserve(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    Keyframe key;
    std::string keyProblem;
    if (!ReadKey(j[i], key, ctx, keyProblem)) {
      // One bad key bends the whole curve, so the field keeps its default rather than a guess.
      problem = "key " + std::to_string(i) + ": " + keyProblem;
      return false;
    }
    keys.push_back(key);
  }
  // Stability matters for steps: [0, 0], [1, 0], [1, 5], [2, 5] must keep the two keys at time 1
  // as written, so the curve jumps from 0 to 5 there.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  v.keys = std::move(keys);
  return true;
}

Json FieldCodec<AnimationCurve>::Write(const AnimationCurve& v) {
  Json a = Json::array();
  // Writes the four-number form even for curves read from a short form, so the tangents survive a
  // round trip.
  for (const Keyframe& k : v.keys) a.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
  return a;
}

}  // namespace vowline::engine
