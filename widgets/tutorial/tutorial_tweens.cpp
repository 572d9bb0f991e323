/*
 * Draws a hand's path as a debug line, converting its ends from parent space to world space.
 */
#include "widgets/tutorial/tutorial_tweens.h"

#include "utilities/debug_lines.h"

namespace vowline::widgets::tutorial {

void DrawShapeLine(engine::Image& hand, const glm::vec3& from, const glm::vec3& to) {
  utilities::DebugLines* lines = utilities::DebugLines::Shown(hand.GetWorld());
  if (!lines) return;
  // Without a parent, local and world space coincide, so the points are used unchanged.
  const engine::Transform* parent = TransformOf(hand).Parent();
  const glm::vec3 a = parent ? parent->TransformPoint(from) : from;
  const glm::vec3 b = parent ? parent->TransformPoint(to) : to;
  lines->Add(a, b, engine::Color{0, 1, 1, 1}, 0.0f);
}

}  // namespace vowline::widgets::tutorial
