/*
 * Builds an alpha fade for an image and draws a circle as debug lines.
 */
#include "widgets/support/utilities.h"

#include <cmath>
#include <numbers>

#include "platform/tween/tweens.h"
#include "utilities/debug_lines.h"

namespace vowline::widgets {

tween::Tween Utilities::DOColorAlpha(engine::Image& image, float alpha, float duration) {
  // The lambdas capture this pointer, not a copy, so the fade reads and writes the image's own
  // colour.
  engine::Image* target = &image;
  return tween::Fade(
      image, [target] { return target->color; }, [target](const engine::Color& c) { target->color = c; },
      alpha, duration);
}

void Utilities::DrawCircleGizmo(engine::World& world, const glm::vec3& center, float radius,
                                const glm::vec3& forward, const glm::vec3& right, int segmentCount) {
  // Also keeps the division by segmentCount below from being by zero.
  if (segmentCount <= 0) return;
  utilities::DebugLines* lines = utilities::DebugLines::Of(world);
  if (!lines) return;
  auto point = [&](int i) {
    const float a = 2.0f * std::numbers::pi_v<float> * float(i) / float(segmentCount);
    return center + (forward * std::sin(a) + right * std::cos(a)) * radius;
  };
  glm::vec3 previous = point(0);
  // The last index is included to close the circle: with 4 segments the points run right, forward,
  // -right, -forward and right again.
  for (int i = 1; i <= segmentCount; ++i) {
    const glm::vec3 next = point(i);
    lines->Add(previous, next, engine::Color::White(), 0.0f);
    previous = next;
  }
}

}  // namespace vowline::widgets
