/*
 * Turns control points into a densely sampled curve that can be queried by fraction of its length.
 * BuildLocal drops repeated points and samples the curve in object space; RefreshWorld carries
 * those samples to world space and adds frames and running distances. Curve queries call Sync
 * first, which does whichever of the two steps is due, so a moved object needs no explicit
 * rebuild. These caches are filled from const methods. Once built, edits to the points take effect
 * at the next Rebuild.
 */
#include "platform/spline/spline_path.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace vowline::spline {
namespace {

// Closer than this, two control points are one; a segment between them would have no direction.
constexpr float kSamePointDistance = 1e-5f;

// Takes the fallback for vectors that are nearly zero, infinite or NaN. The fallback is returned
// as it is, so callers pass a unit vector.
glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
  const float len = glm::length(v);
  return len > 1e-12f && std::isfinite(len) ? v / len : fallback;
}

// Exact at t = 0 and t = 1, which keeps the path's ends on its end points.
template <typename T>
T Lerp(const T& a, const T& b, float t) {
  return a * (1.0f - t) + b * t;
}

// Right from up x forward. When the up hint runs along forward (a vertical stretch of path) the
// previous right, made perpendicular, keeps the frame from flipping.
void Orthonormalize(const glm::vec3& forward, const glm::vec3& upHint, const glm::vec3& previousRight,
                    glm::vec3& right, glm::vec3& up) {
  // The test below compares squared length, so 1e-10 means a length of 1e-5.
  glm::vec3 r = glm::cross(upHint, forward);
  if (glm::dot(r, r) < 1e-10f) {
    r = previousRight - forward * glm::dot(previousRight, forward);
    // Reached when the previous right also lies along forward. The z axis fails in turn if forward
    // is along z, and then the y axis is perpendicular.
    if (glm::dot(r, r) < 1e-10f) r = glm::cross(glm::vec3(0, 0, 1), forward);
    if (glm::dot(r, r) < 1e-10f) r = glm::cross(glm::vec3(0, 1, 0), forward);
  }
  right = glm::normalize(r);
  // Needs no normalizing, since forward and right are perpendicular unit vectors.
  up = glm::cross(forward, right);
}

// Centripetal knot spacing: the square root of the chord, which keeps the curve from looping or
// overshooting between unevenly spaced points.
float KnotInterval(const glm::vec3& a, const glm::vec3& b) {
  // Chords of 4 and 9 give intervals of 2 and 3. The floor keeps the tangent formulas from
  // dividing by zero.
  return std::max(std::sqrt(glm::length(b - a)), 1e-6f);
}

// The curve's derivative (per unit of knot parameter) at b, between a and c: that of the parabola
// through the three, which is what makes Catmull-Rom curves pass smoothly through their points.
glm::vec3 InnerTangent(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  const float h0 = KnotInterval(a, b), h1 = KnotInterval(b, c);
  // With equal intervals h this reduces to (c - a) / (2h), the plain central difference.
  return (b - a) / h0 - (c - a) / (h0 + h1) + (c - b) / h1;
}

// The same parabola's derivative at its first point a, heading towards b. Used at the path's ends so
// the end segments bend like the rest instead of straightening out along their chords.
glm::vec3 EndTangent(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  const float h0 = KnotInterval(a, b), h1 = KnotInterval(b, c);
  // The three weights add up to zero, so moving all points together changes nothing. With both
  // intervals 1 they are -1.5, 2 and -0.5.
  return -(2 * h0 + h1) / (h0 * (h0 + h1)) * a + (h0 + h1) / (h0 * h1) * b - h0 / (h1 * (h0 + h1)) * c;
}

// One segment from p1 to p2 as a cubic Hermite curve on [0, 1], so that both the point and its
// derivative are plain polynomials.
struct Segment {
  // The end points and the derivatives there, per unit of u rather than per unit of knot
  // parameter.
  glm::vec3 p1, p2, m1, m2;

  glm::vec3 Point(float u) const {
    const float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * p1 + (u3 - 2 * u2 + u) * m1 + (-2 * u3 + 3 * u2) * p2 + (u3 - u2) * m2;
  }
  glm::vec3 Derivative(float u) const {
    const float u2 = u * u;
    return (6 * u2 - 6 * u) * p1 + (3 * u2 - 4 * u + 1) * m1 + (-6 * u2 + 6 * u) * p2 + (3 * u2 - 2 * u) * m2;
  }
};

// Segment i of the curve through `k` (at least two points).
template <typename Knots>
Segment MakeSegment(const Knots& k, std::size_t i) {
  const std::size_t n = k.size();
  const glm::vec3& a = k[i].position;
  const glm::vec3& b = k[i + 1].position;
  const float dt = KnotInterval(a, b);
  Segment s{a, b, b - a, b - a};  // two points: a straight line at even speed
  if (n > 2) {
    // Multiplying by dt converts a knot-parameter derivative to one over [0, 1].
    s.m1 = dt * (i == 0 ? EndTangent(a, b, k[2].position) : InnerTangent(k[i - 1].position, a, b));
    // At the path's end the formula is run backwards from b, so its result points back and is
    // negated.
    s.m2 = dt * (i + 2 == n ? -EndTangent(b, a, k[n - 3].position) : InnerTangent(a, b, k[i + 2].position));
  }
  return s;
}

}  // namespace

void SplinePath::Awake() {
  // With no points yet the build is put off, so no warning is logged; Sync builds once there are
  // some.
  if (!points.empty()) Rebuild();
}

void SplinePath::Rebuild() {
  BuildLocal();
  // The world samples must be current before the event, because listeners may read the path at
  // once.
  Sync();
  OnRebuilt.Raise(*this);
}

void SplinePath::BuildLocal() const {
  // Set even when the build fails below, so a bad path warns once per build instead of at each
  // query.
  _built = true;
  _worldStale = true;
  _knots.clear();
  std::size_t repeats = 0;
  std::size_t firstRepeat = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const SplinePoint& p = points[i];
    // Compared with the last kept point, not the last listed one, so tiny steps add up: of three
    // points 0.6e-5 apart in a line, the second is dropped and the third, 1.2e-5 from the first,
    // is kept.
    if (!_knots.empty() && glm::length(p.position - _knots.back().position) <= kSamePointDistance) {
      if (repeats++ == 0) firstRepeat = i;
      continue;
    }
    _knots.push_back({p.position, SafeNormalize(p.normal, glm::vec3(0, 1, 0)), p.size});
  }

  const std::string name = "SplinePath " + GetObject().Path();
  _local.clear();
  if (_knots.size() < 2) {
    _valid = false;
    engine::Log::Warning(name + ": " + std::to_string(_knots.size()) + " distinct control point" +
                         (_knots.size() == 1 ? "" : "s") + " of " + std::to_string(points.size()) +
                         ", a path needs at least 2; it has length 0");
    if (_knots.size() == 1)
      _local.push_back({_knots[0].position, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, _knots[0].size, 0});
    // RefreshWorld writes _world by _local's indices, so both must have the same size on each way
    // out.
    _world.resize(_local.size());
    return;
  }
  if (repeats > 0) {
    engine::Log::Warning(
        name + ": " + std::to_string(repeats) + " control point" + (repeats == 1 ? "" : "s") +
        " at the same place as the one before, skipped (first at index " + std::to_string(firstRepeat) + ")");
  }
  _valid = true;

  const int perSegment = std::clamp(samplesPerSegment, 2, 512);
  const std::size_t n = _knots.size();
  // Neighboring segments share a sample: 4 knots at 10 per segment give 10 + 10 + 11 = 31.
  _local.reserve((n - 1) * static_cast<std::size_t>(perSegment) + 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Knot& a = _knots[i];
    const Knot& b = _knots[i + 1];
    const Segment segment = MakeSegment(_knots, i);
    const glm::vec3 chord = glm::normalize(b.position - a.position);
    const int steps = i + 2 == n ? perSegment + 1 : perSegment;  // the last segment adds its end
    for (int j = 0; j < steps; ++j) {
      const float u = static_cast<float>(j) / static_cast<float>(perSegment);
      Sample s;
      // Knots are copied rather than evaluated, so rounding can't move the curve off its control
      // points.
      s.position = j == 0 ? a.position : (j == perSegment ? b.position : segment.Point(u));
      // The chord stands in where the derivative vanishes; it has a direction because repeated
      // points are gone.
      s.forward = SafeNormalize(segment.Derivative(u), chord);
      // Opposite normals cancel halfway, and the segment's first normal is used there.
      s.up = SafeNormalize(Lerp(a.normal, b.normal, u), a.normal);
      s.size = Lerp(a.size, b.size, u);
      _local.push_back(s);
    }
  }
  _world.resize(_local.size());
}

void SplinePath::Sync() const {
  if (!_built && !points.empty()) BuildLocal();
  const glm::mat4& m = GetTransform().LocalToWorldMatrix();
  // Comparing matrices catches a move of the object or its parents without any notification.
  // OnRebuilt is not raised for it.
  if (_worldStale || m != _worldMatrix) RefreshWorld(m);
}

void SplinePath::RefreshWorld(const glm::mat4& m) const {
  _worldMatrix = m;
  _worldStale = false;
  const glm::mat3 m3(m);
  // Seeds the frame for a path whose first stretch runs along its up hint.
  glm::vec3 previousRight = SafeNormalize(m3[0], glm::vec3(1, 0, 0));
  const glm::vec3 objectForward = SafeNormalize(m3[2], glm::vec3(0, 0, 1));
  float distance = 0.0f;
  for (std::size_t i = 0; i < _local.size(); ++i) {
    const Sample& l = _local[i];
    Sample& w = _world[i];
    w.position = glm::vec3(m * glm::vec4(l.position, 1.0f));
    w.forward = SafeNormalize(m3 * l.forward, objectForward);
    Orthonormalize(w.forward, SafeNormalize(m3 * l.up, glm::vec3(0, 1, 0)), previousRight, w.right, w.up);
    previousRight = w.right;
    w.size = l.size;
    // Lengths are sums of straight pieces between world samples, so an object scaled by 2 has a
    // path twice as long. Point sizes are not scaled.
    if (i > 0) distance += glm::length(w.position - _world[i - 1].position);
    w.distance = distance;
  }
  _length = distance;
}

// Finds the last sample at or before the distance. With samples at 0, 1, 2 and 3, a distance of
// 1.5 gives 1, and 3 gives 2 because a piece needs a sample after it. There must be at least two
// samples, or the subtraction wraps around.
std::size_t SplinePath::SegmentAt(float distance) const {
  const auto it = std::upper_bound(_world.begin(), _world.end(), distance,
                                   [](float d, const Sample& s) { return d < s.distance; });
  const std::size_t after = static_cast<std::size_t>(it - _world.begin());
  return std::clamp<std::size_t>(after == 0 ? 0 : after - 1, 0, _world.size() - 2);
}

SplineSample SplinePath::SampleAt(float distance, double percent) const {
  const std::size_t i = SegmentAt(distance);
  const Sample& a = _world[i];
  const Sample& b = _world[i + 1];
  const float span = b.distance - a.distance;
  const float t = span > 0.0f ? std::clamp((distance - a.distance) / span, 0.0f, 1.0f) : 0.0f;
  SplineSample s;
  s.position = Lerp(a.position, b.position, t);
  s.forward = SafeNormalize(Lerp(a.forward, b.forward, t), a.forward);
  // A blend of two up vectors is generally not perpendicular to the blended forward, so the frame
  // is rebuilt from it.
  Orthonormalize(s.forward, Lerp(a.up, b.up, t), a.right, s.right, s.up);
  // The columns are the images of x, y and z, so the rotation turns +Z to face along the path.
  s.rotation = glm::quat_cast(glm::mat3(s.right, s.up, s.forward));
  s.size = Lerp(a.size, b.size, t);
  s.percent = percent;
  return s;
}

// Answers for a path without a usable length: the object's rotation, with position and size from
// the first sample if there is one.
SplineSample SplinePath::FallbackSample(double percent) const {
  const engine::Transform& t = GetTransform();
  SplineSample s;
  s.rotation = t.Rotation();
  s.position = _world.empty() ? t.Position() : _world[0].position;
  s.forward = s.rotation * glm::vec3(0, 0, 1);
  s.right = s.rotation * glm::vec3(1, 0, 0);
  s.up = s.rotation * glm::vec3(0, 1, 0);
  s.size = _world.empty() ? 1.0f : _world[0].size;
  s.percent = std::clamp(percent, 0.0, 1.0);
  return s;
}

double SplinePath::Travel(double fromPercent, float distance) const {
  float moved = 0.0f;
  return Travel(fromPercent, distance, moved);
}

// Converts the fraction to a distance, adds and clamps. From 0.9 on a path 20 long, a distance of
// 5 starts at 18 and stops at 20, so moved is 2 and the result 1.
double SplinePath::Travel(double fromPercent, float distance, float& moved) const {
  Sync();
  moved = 0.0f;
  const double from = std::clamp(fromPercent, 0.0, 1.0);
  // With no length, any step reaches the end it points to, while moved stays 0.
  if (_length <= 0.0f) return distance > 0.0f ? 1.0 : (distance < 0.0f ? 0.0 : from);
  const double length = _length;
  const double start = from * length;
  const double end = std::clamp(start + static_cast<double>(distance), 0.0, length);
  moved = static_cast<float>(end - start);
  return end >= length ? 1.0 : end / length;
}

SplineSample SplinePath::Evaluate(double percent) const {
  Sync();
  if (_world.size() < 2) return FallbackSample(percent);
  const double p = std::clamp(percent, 0.0, 1.0);
  if (p <= 0.0 || p >= 1.0) {
    // The stored end samples themselves, so the ends are the end points to the last bit.
    const Sample& e = p <= 0.0 ? _world.front() : _world.back();
    SplineSample s;
    s.position = e.position;
    s.forward = e.forward;
    s.right = e.right;
    s.up = e.up;
    s.rotation = glm::quat_cast(glm::mat3(e.right, e.up, e.forward));
    s.size = e.size;
    s.percent = p;
    return s;
  }
  return SampleAt(static_cast<float>(p * _length), p);
}

glm::vec3 SplinePath::EvaluatePosition(double percent) const { return Evaluate(percent).position; }

float SplinePath::CalculateLength(double fromPercent, double toPercent) const {
  Sync();
  const double a = std::clamp(fromPercent, 0.0, 1.0);
  const double b = std::clamp(toPercent, 0.0, 1.0);
  // The order of the two ends does not matter; the result is not negative.
  return static_cast<float>(std::abs(b - a) * static_cast<double>(_length));
}

// Projects the point onto each straight piece between samples within the range and keeps the
// nearest. The result is evaluated from its fraction, so it has the same frame as any other
// sample.
SplineSample SplinePath::Project(const glm::vec3& worldPoint, double fromPercent, double toPercent) const {
  Sync();
  if (_world.size() < 2 || _length <= 0.0f) return FallbackSample(0.0);
  const double lo = std::clamp(std::min(fromPercent, toPercent), 0.0, 1.0);
  const double hi = std::clamp(std::max(fromPercent, toPercent), 0.0, 1.0);
  const float sFrom = static_cast<float>(lo * _length);
  const float sTo = static_cast<float>(hi * _length);
  // Stands as the answer if all pieces in the range have no length.
  float best = sFrom;
  float bestDistance2 = INFINITY;
  for (std::size_t i = SegmentAt(sFrom), last = SegmentAt(sTo); i <= last; ++i) {
    const Sample& a = _world[i];
    const Sample& b = _world[i + 1];
    const float span = b.distance - a.distance;
    if (span <= 0.0f) continue;
    // The range may begin or end inside a piece: a start at 2.5 in a piece from 2 to 3 gives t0 =
    // 0.5.
    const float t0 = std::clamp((sFrom - a.distance) / span, 0.0f, 1.0f);
    const float t1 = std::clamp((sTo - a.distance) / span, 0.0f, 1.0f);
    const glm::vec3 ab = b.position - a.position;
    const float t = std::clamp(glm::dot(worldPoint - a.position, ab) / glm::dot(ab, ab), t0, t1);
    const glm::vec3 d = worldPoint - (a.position + ab * t);
    const float d2 = glm::dot(d, d);
    // Strictly less, so of equally near points the one closest to the path's start wins.
    if (d2 < bestDistance2) {
      bestDistance2 = d2;
      best = a.distance + span * t;
    }
  }
  // Rounding through float could put the result just outside the requested range.
  const double percent = std::clamp(static_cast<double>(best) / static_cast<double>(_length), lo, hi);
  return Evaluate(percent);
}

// Reads the listed points directly, so the index counts repeated points and edits show before a
// Rebuild. An index out of range gives the object's own position.
glm::vec3 SplinePath::GetPointPosition(std::size_t index) const {
  const engine::Transform& t = GetTransform();
  return index < points.size() ? t.TransformPoint(points[index].position) : t.Position();
}

bool SplinePath::IsValid() const {
  Sync();
  return _valid;
}

}  // namespace vowline::spline
