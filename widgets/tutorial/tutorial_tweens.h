#pragma once
// What the tutorial hands share: the alpha tween of an image and the base of the five hands that play
// one looping sequence while enabled.
//
// FadeImageAlpha stands in for the kit's own image alpha tween until that exists; it is the same
// tween (alpha only, red, green and blue kept) through the image's colour.

#include <glm/glm.hpp>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tweens.h"

namespace vowline::widgets::tutorial {

inline tween::Tween FadeImageAlpha(engine::Image& image, float alpha, float duration) {
  engine::Image* target = &image;  // the tween dies with the image, so this never dangles
  return tween::Fade(
      image, [target] { return target->color; }, [target](const engine::Color& c) { target->color = c; },
      alpha, duration);
}

inline void SetAlpha(engine::Image& image, float alpha) {
  engine::Color c = image.color;
  c.a = alpha;
  image.color = c;
}

inline engine::Transform& TransformOf(engine::Image& image) { return image.GetObject().GetTransform(); }

// The tap ring sits where the hand is; each hand calls this after the frame's updates.
inline void FollowHand(const engine::Ref<engine::Image>& handImage,
                       const engine::Ref<engine::Image>& tapImage) {
  if (handImage && tapImage) TransformOf(*tapImage).SetLocalPosition(TransformOf(*handImage).LocalPosition());
}

// Draws a segment given in the hand's parent space into the world's debug view, in cyan, when the
// view shows its lines.
void DrawShapeLine(engine::Image& hand, const glm::vec3& from, const glm::vec3& to);

}  // namespace vowline::widgets::tutorial
