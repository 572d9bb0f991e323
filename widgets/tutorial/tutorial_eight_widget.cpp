/*
 * Moves the hand along a figure eight whose phase comes from game time alone. Update places the
 * hand, then LateUpdate brings the ring to it and draws the same curve, both using ShapePoint. The
 * depth saved in OnEnable serves the hand and the drawn lines.
 */
#include "widgets/tutorial/tutorial_eight_widget.h"

#include <cmath>
#include <numbers>

#include "platform/engine/time.h"
#include "widgets/tutorial/tutorial_tweens.h"

namespace vowline::widgets {

namespace {

constexpr int kShapeSegments = 32;

}  // namespace

glm::vec2 TutorialEightWidget::ShapePoint(float f) const {
  constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;
  // With the default size, f = 0.125 gives about (141, -70) and f = 0.25 gives (200, 0).
  return {shapeSize.x * std::sin(twoPi * f), -shapeSize.y * std::sin(2.0f * twoPi * f)};
}

void TutorialEightWidget::OnEnable() {
  if (handImage) _handStartPosition = tutorial::TransformOf(*handImage).LocalPosition();
}

void TutorialEightWidget::Update() {
  if (!handImage || !(animationTime > 0.0f)) return;
  // The phase is taken in double and wrapped before it meets float, so a long session keeps its shape.
  const double periods = engine::Time::time() / animationTime;
  // At 5 seconds with a period of 2, periods is 2.5 and f is 0.5.
  const auto f = static_cast<float>(periods - std::floor(periods));
  const glm::vec2 p = ShapePoint(f);
  tutorial::TransformOf(*handImage).SetLocalPosition({p.x, p.y, _handStartPosition.z});
}

void TutorialEightWidget::LateUpdate() {
  tutorial::FollowHand(handImage, tapImage);
  if (!handImage) return;
  for (int i = 0; i < kShapeSegments; ++i) {
    const glm::vec2 a = ShapePoint(static_cast<float>(i) / kShapeSegments);
    // The last segment ends at f = 1, back at the start, which closes the curve.
    const glm::vec2 b = ShapePoint(static_cast<float>(i + 1) / kShapeSegments);
    tutorial::DrawShapeLine(*handImage, {a, _handStartPosition.z}, {b, _handStartPosition.z});
  }
}

}  // namespace vowline::widgets
