#pragma once
// What the tutorial hands share: setting an image's alpha, the tap ring following the hand, and the
// base of the five hands that play one looping sequence while enabled. Alpha tweens are the kit's
// Utilities::DOColorAlpha.

#include <cmath>
#include <numbers>

#include <glm/glm.hpp>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tweens.h"

namespace vowline::widgets::tutorial {

inline void SetAlpha(engine::Image& image, float alpha) {
  engine::Color c = image.color;
  c.a = alpha;
  image.color = c;
}

inline engine::Transform& TransformOf(engine::Image& image) { return image.GetObject().GetTransform(); }

// The unit vector at `degrees` from the x axis, counter-clockwise: the way a slide or swipe goes.
inline glm::vec2 Direction(float degrees) {
  const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  return {std::cos(radians), std::sin(radians)};
}

// The tap ring sits where the hand is; each hand calls this after the frame's updates.
inline void FollowHand(const engine::Ref<engine::Image>& handImage,
                       const engine::Ref<engine::Image>& tapImage) {
  if (handImage && tapImage) TransformOf(*tapImage).SetLocalPosition(TransformOf(*handImage).LocalPosition());
}

// Draws a segment given in the hand's parent space into the world's debug view, in cyan, when the
// view shows its lines.
void DrawShapeLine(engine::Image& hand, const glm::vec3& from, const glm::vec3& to);

}  // namespace vowline::widgets::tutorial
