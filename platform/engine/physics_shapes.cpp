// Shape tests for the physics scene. Spheres and capsules are both "a segment with a radius", so the
// pair tests reduce to segment-segment, segment-box and box-box.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/physics.h"

namespace vowline::engine {
namespace {

// Mostly compared with squared lengths, where it makes a segment shorter than about 0.0003 units
// count as a point.
constexpr float kEpsilon = 1e-7f;

// Finds the closest points p1 + d1*s and p2 + d2*t: s is solved for the endless lines and clamped,
// t follows from s, and if t has to be clamped, s is solved again for that end. For
// (0,0,0)-(2,0,0) against (3,1,0)-(3,4,0), s clamps from 1.5 to 1, t clamps to 0, and the result
// is 2.
float SqDistSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                           const glm::vec3& q2) {
  const glm::vec3 d1 = q1 - p1;
  const glm::vec3 d2 = q2 - p2;
  const glm::vec3 r = p1 - p2;
  const float a = glm::dot(d1, d1);
  const float e = glm::dot(d2, d2);
  const float f = glm::dot(d2, r);
  float s = 0.0f;
  float t = 0.0f;
  // Two points, as with two spheres; the divisions below would have a near-zero divisor.
  if (a <= kEpsilon && e <= kEpsilon) return glm::dot(r, r);
  if (a <= kEpsilon) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kEpsilon) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      // Parallel segments have no single closest pair, so s starts at 0 and the clamping of t
      // corrects it where needed.
      s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const glm::vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
  return glm::dot(diff, diff);
}

// Zero for a point inside the box. With half (1,1,1), the point (3,0,2) exceeds it by (2,0,1),
// giving 5.
float SqDistPointBox(const glm::vec3& local, const glm::vec3& half) {
  const glm::vec3 d = glm::max(glm::abs(local) - half, glm::vec3(0.0f));
  return glm::dot(d, d);
}

// The squared distance from a point on the segment to a box is convex along the segment, so a
// golden-section search finds its minimum; 40 steps shrink the interval below float precision.
float SqDistSegmentBox(const glm::vec3& a, const glm::vec3& b, const WorldShape& box) {
  const glm::mat3 toLocal = glm::transpose(box.axes);
  const glm::vec3 la = toLocal * (a - box.center);
  const glm::vec3 lb = toLocal * (b - box.center);
  auto f = [&](float t) { return SqDistPointBox(la + (lb - la) * t, box.half); };
  float lo = 0.0f;
  float hi = 1.0f;
  constexpr float kPhi = 0.6180339887f;
  // The probes start at about 0.382 and 0.618. This ratio lets one probe be reused after every
  // cut, so each step evaluates f once.
  float x1 = hi - kPhi * (hi - lo);
  float x2 = lo + kPhi * (hi - lo);
  float f1 = f(x1);
  float f2 = f(x2);
  for (int i = 0; i < 40; ++i) {
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kPhi * (hi - lo);
      f1 = f(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kPhi * (hi - lo);
      f2 = f(x2);
    }
  }
  // The probes only approach the segment's ends, so those are measured directly.
  return std::min({f1, f2, f(0.0f), f(1.0f)});
}

// Separating-axis test: the boxes are apart if their projections leave a gap on any face normal of
// either box or any cross product of their edges, up to 15 axes in all.
bool BoxesOverlap(const WorldShape& p, const WorldShape& q) {
  const glm::vec3 t = q.center - p.center;
  glm::vec3 axes[15];
  int n = 0;
  for (int i = 0; i < 3; ++i) axes[n++] = p.axes[i];
  for (int i = 0; i < 3; ++i) axes[n++] = q.axes[i];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const glm::vec3 c = glm::cross(p.axes[i], q.axes[j]);
      // Near-parallel edges give a cross product too short to normalize, and the face normals
      // already cover that direction.
      if (glm::dot(c, c) > 1e-10f) axes[n++] = glm::normalize(c);
    }
  }
  for (int k = 0; k < n; ++k) {
    const glm::vec3& axis = axes[k];
    float rp = 0.0f;
    float rq = 0.0f;
    for (int i = 0; i < 3; ++i) {
      rp += p.half[i] * std::abs(glm::dot(p.axes[i], axis));
      rq += q.half[i] * std::abs(glm::dot(q.axes[i], axis));
    }
    // Touching counts as overlap: with reaches of 1 and 1, centres 2 apart are not separated.
    if (std::abs(glm::dot(t, axis)) > rp + rq) return false;
  }
  return true;
}

// Assumes a unit direction, since the quadratic omits its leading coefficient. From (0,0,-5) along
// +z at a unit sphere on the origin, b is -5, cc is 24 and t is 4.
bool RaySphere(const Ray& ray, const glm::vec3& c, float r, float& t) {
  const glm::vec3 m = ray.origin - c;
  const float b = glm::dot(m, ray.direction);
  const float cc = glm::dot(m, m) - r * r;
  if (cc > 0.0f && b > 0.0f) return false;
  const float disc = b * b - cc;
  if (disc < 0.0f) return false;
  // Only the near root is used, so an origin inside the sphere gives a negative t and no hit.
  t = -b - std::sqrt(disc);
  return t >= 0.0f;
}

bool RayCylinder(const Ray& ray, const glm::vec3& a, const glm::vec3& b, float r, float& t) {
  const glm::vec3 d = b - a;
  const glm::vec3 m = ray.origin - a;
  const glm::vec3& n = ray.direction;
  const float dd = glm::dot(d, d);
  // A sphere's zero-length segment has no side to hit.
  if (dd <= kEpsilon) return false;
  const float md = glm::dot(m, d);
  const float nd = glm::dot(n, d);
  const float qa = dd - nd * nd;
  if (std::abs(qa) <= kEpsilon) return false;  // parallel to the axis: only the caps can be hit
  const float qb = dd * glm::dot(m, n) - nd * md;
  const float qc = dd * (glm::dot(m, m) - r * r) - md * md;
  const float disc = qb * qb - qa * qc;
  if (disc < 0.0f) return false;
  t = (-qb - std::sqrt(disc)) / qa;
  if (t < 0.0f) return false;
  // Position along the axis scaled by dd, so 0 to dd spans the segment. Hits beyond it are left to
  // the end spheres.
  const float along = md + t * nd;
  return along >= 0.0f && along <= dd;
}

}  // namespace

bool ShapesOverlap(const WorldShape& s, const WorldShape& t) {
  using K = WorldShape::Kind;
  if (s.kind == K::Capsule && t.kind == K::Capsule) {
    const float r = s.radius + t.radius;
    return SqDistSegmentSegment(s.a, s.b, t.a, t.b) <= r * r;
  }
  if (s.kind == K::Box && t.kind == K::Box) return BoxesOverlap(s, t);
  // With mixed kinds the arguments may come in either order.
  const WorldShape& cap = s.kind == K::Capsule ? s : t;
  const WorldShape& box = s.kind == K::Box ? s : t;
  return SqDistSegmentBox(cap.a, cap.b, box) <= cap.radius * cap.radius;
}

bool RaycastShape(const WorldShape& shape, const Ray& ray, float maxDistance, RaycastHit& hit) {
  float best = std::numeric_limits<float>::infinity();
  glm::vec3 normal{0.0f};
  if (shape.kind == WorldShape::Kind::Box) {
    // Slabs in the box's own frame. A ray that starts inside the box does not hit it.
    const glm::mat3 toLocal = glm::transpose(shape.axes);
    const glm::vec3 o = toLocal * (ray.origin - shape.center);
    const glm::vec3 d = toLocal * ray.direction;
    // Starting at 0 means that from inside the box no entry distance exceeds tmin, and hitAxis
    // stays -1.
    float tmin = 0.0f;
    float tmax = maxDistance;
    int hitAxis = -1;
    float hitSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
      // A ray parallel to this slab misses if it starts outside it; otherwise the slab sets no
      // limit.
      if (std::abs(d[i]) < kEpsilon) {
        if (std::abs(o[i]) > shape.half[i]) return false;
        continue;
      }
      float t1 = (-shape.half[i] - o[i]) / d[i];
      float t2 = (shape.half[i] - o[i]) / d[i];
      float sign = -1.0f;
      // A ray heading in the negative direction enters through the positive face, so the normal
      // flips to face it.
      if (t1 > t2) {
        std::swap(t1, t2);
        sign = 1.0f;
      }
      if (t1 > tmin) {
        tmin = t1;
        hitAxis = i;
        hitSign = sign;
      }
      tmax = std::min(tmax, t2);
      // The ray leaves one slab before it has entered another.
      if (tmin > tmax) return false;
    }
    if (hitAxis < 0) return false;
    best = tmin;
    normal = shape.axes[hitAxis] * hitSign;
  } else {
    // Without this, a ray starting in the middle of a long capsule could report the inner side of
    // an end sphere.
    if (SqDistSegmentSegment(ray.origin, ray.origin, shape.a, shape.b) <= shape.radius * shape.radius)
      return false;
    float t = 0.0f;
    for (const glm::vec3& end : {shape.a, shape.b}) {
      if (RaySphere(ray, end, shape.radius, t) && t < best) {
        best = t;
        normal = glm::normalize(ray.GetPoint(t) - end);
      }
    }
    if (RayCylinder(ray, shape.a, shape.b, shape.radius, t) && t < best) {
      best = t;
      const glm::vec3 p = ray.GetPoint(t);
      const glm::vec3 axis = shape.b - shape.a;
      // Projects the hit onto the axis so that the normal points straight out from it. The divisor
      // is not near zero, because RayCylinder rejects such segments.
      const float along = glm::dot(p - shape.a, axis) / glm::dot(axis, axis);
      normal = glm::normalize(p - (shape.a + axis * along));
    }
  }
  // Negated so that a NaN maxDistance also counts as a miss.
  if (!(best <= maxDistance)) return false;
  hit.point = ray.GetPoint(best);
  hit.normal = normal;
  hit.distance = best;
  return true;
}

}  // namespace vowline::engine
