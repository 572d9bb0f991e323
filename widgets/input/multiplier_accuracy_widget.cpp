#include "widgets/input/multiplier_accuracy_widget.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace vowline::widgets {

namespace {

// The angle read back from the arrow's rotation is off by float rounding (30 degrees reads back as
// 29.99998 or 30.00002), so the limits are taken with this much slack: a sector boundary set in the
// editor still belongs to the first sector that names it.
constexpr float kAngleTolerance = 1e-3f;

}  // namespace

void MultiplierAccuracyWidget::ResetWidget() {
  SetArrowAngle(angleLimits.Evaluate(0.0f));
  _animationTime = 0.0f;
  _side = 1;
}

void MultiplierAccuracyWidget::StartWidget() {
  ResetWidget();
  IsPlaying = true;
}

void MultiplierAccuracyWidget::Update() {
  if (!IsPlaying) return;
  _animationTime += engine::Time::deltaTime() * static_cast<float>(_side);
  if (_side == 1 && _animationTime >= 1.0f) {
    _side = -1;
  } else if (_side == -1 && _animationTime <= 0.0f) {
    _side = 1;
  }
  SetArrowAngle(angleLimits.Evaluate(_animationTime * arrowMovementSpeed));
}

void MultiplierAccuracyWidget::SetArrowAngle(float degrees) {
  if (engine::Object* arrow = arrowPivot.Get()) {
    arrow->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
  }
}

float MultiplierAccuracyWidget::ArrowAngle() const {
  const engine::Object* arrow = arrowPivot.Get();
  if (!arrow) return 0.0f;
  // Where the rotation takes the x axis, in the xy plane.
  const glm::vec3 x = arrow->GetTransform().LocalRotation() * glm::vec3(1, 0, 0);
  float degrees = glm::degrees(std::atan2(x.y, x.x));
  if (degrees <= -180.0f) degrees += 360.0f;
  return degrees;
}

float MultiplierAccuracyWidget::GetMultiplier() const {
  const float angle = ArrowAngle();
  for (const MultiplierPart& part : multiplierParts) {
    const float lo = std::min(part.angleLimits.x, part.angleLimits.y);
    const float hi = std::max(part.angleLimits.x, part.angleLimits.y);
    if (angle >= lo - kAngleTolerance && angle <= hi + kAngleTolerance) return part.multiplier;
  }
  return 1.0f;
}

}  // namespace vowline::widgets
