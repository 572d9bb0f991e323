#include "game/screens/emoji_pose.h"

#include "platform/engine/object.h"
#include "platform/engine/ui/rect_transform.h"

namespace vowline::game {

namespace {

void SyncLayout(engine::Transform& emoji) {
  // Any rectangle query lays the element out and writes its Transform.
  if (auto* rect = emoji.GetObject().GetComponent<engine::RectTransform>()) static_cast<void>(rect->rect());
}

}  // namespace

glm::vec3 EmojiLayoutPosition(engine::Transform& emoji) {
  SyncLayout(emoji);
  return emoji.LocalPosition();
}

void ResetEmojiPose(engine::Transform& emoji, const glm::vec3& startPosition) {
  // Laid out first, so the reset reads as a move of the rectangle back to where it started.
  SyncLayout(emoji);
  emoji.SetLocalPosition(startPosition);
  emoji.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  emoji.SetLocalScale(glm::vec3(1.0f));
}

}  // namespace vowline::game
