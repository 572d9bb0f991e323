#pragma once
// The six planes of a view volume, for culling boxes against a camera or the shadow map.

#include <array>

#include <glm/glm.hpp>

#include "platform/engine/bounds.h"

namespace vowline::engine {

struct Frustum {
  std::array<glm::vec4, 6> planes{};  // xyz inward normal, w offset: inside when dot(n, p) + w >= 0

  // From a world-to-clip matrix whose clip volume is -w..w on every axis.
  static Frustum FromMatrix(const glm::mat4& m) {
    const glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    Frustum f;
    f.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    return f;
  }

  // Conservative: a box near a corner of the volume may pass without being inside.
  bool Intersects(const Bounds& b) const {
    for (const glm::vec4& p : planes) {
      const glm::vec3 n(p);
      if (glm::dot(n, b.center) + p.w + glm::dot(glm::abs(n), b.extents) < 0.0f) return false;
    }
    return true;
  }
};

}  // namespace vowline::engine
