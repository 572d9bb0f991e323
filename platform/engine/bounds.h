/*
 * Boxes are stored as centre and half size, which reduces containment, overlap and distance to
 * per-axis comparisons of absolute offsets. Growing a box goes through its corners and back via
 * FromMinMax.
 */
#pragma once
// Axis-aligned boxes in world space, and rays.

#include <algorithm>

#include <glm/glm.hpp>

namespace vowline::engine {

struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  // half the size on each axis

  // Expects min <= max on each axis; corners (0,0,0) and (2,4,6) give centre and extents (1,2,3).
  static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }
  glm::vec3 Min() const { return center - extents; }
  glm::vec3 Max() const { return center + extents; }
  glm::vec3 Size() const { return extents * 2.0f; }
  bool Contains(const glm::vec3& p) const {
    return glm::all(glm::lessThanEqual(glm::abs(p - center), extents));
  }
  bool Intersects(const Bounds& o) const {
    return glm::all(glm::lessThanEqual(glm::abs(center - o.center), extents + o.extents));
  }
  // A default box is a point at the origin, so growing one keeps the origin inside.
  void Encapsulate(const glm::vec3& p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
  void Encapsulate(const Bounds& b) {
    *this = FromMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max()));
  }
  // Zero inside the box. With extents of 1, a point 3 along x from the centre gives 2 * 2 = 4.
  float SqrDistance(const glm::vec3& p) const {
    const glm::vec3 d = glm::max(glm::abs(p - center) - extents, glm::vec3(0.0f));
    return glm::dot(d, d);
  }
};

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace vowline::engine
