#pragma once
// Small helpers of the widget kit.

#include <glm/glm.hpp>

#include "platform/engine/ui/image.h"
#include "platform/engine/world.h"
#include "platform/tween/tween.h"

namespace vowline::widgets {

class Utilities {
 public:
  // Fades the image's alpha to `alpha` over `duration` seconds; red, green and blue stay as they are.
  static tween::Tween DOColorAlpha(engine::Image& image, float alpha, float duration);

  // The circle through center + (forward × sin a + right × cos a) × radius, as `segmentCount`
  // straight lines in the world's debug view (nothing when it has none, or for a count of 0 or less).
  static void DrawCircleGizmo(engine::World& world, const glm::vec3& center, float radius,
                              const glm::vec3& forward, const glm::vec3& right, int segmentCount);
};

}  // namespace vowline::widgets
