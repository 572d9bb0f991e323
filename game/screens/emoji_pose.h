#pragma once
// The layout pose of a finish screen's emoji, shared by the two finish panels.

#include <glm/glm.hpp>

#include "platform/engine/transform.h"

namespace vowline::game {

// The emoji's local position as laid out now. An interface element's Transform follows its
// rectangle only after a layout, and before the first frame none has run, so the layout is brought
// up to date first.
glm::vec3 EmojiLayoutPosition(engine::Transform& emoji);

// Back to `startPosition`, unrotated and at scale 1.
void ResetEmojiPose(engine::Transform& emoji, const glm::vec3& startPosition);

}  // namespace vowline::game
