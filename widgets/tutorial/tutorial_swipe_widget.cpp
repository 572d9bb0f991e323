/*
 * Plays an endless press-and-swipe in which hand and ring fade out as they travel. OnEnable builds
 * the looping sequence once both images are known to be set, and DrawShape draws the path from the
 * same angle and distance.
 */
#include "widgets/tutorial/tutorial_swipe_widget.h"

#include <cmath>
#include <numbers>

#include "platform/tween/tweens.h"
#include "widgets/support/utilities.h"
#include "widgets/tutorial/tutorial_tweens.h"

namespace vowline::widgets {

using tutorial::Direction;
using tutorial::TransformOf;
using tween::Ease;

void TutorialSwipeWidget::OnEnable() {
  if (!handImage || !tapImage) return;
  ResetPose(true);
  engine::Transform& hand = TransformOf(*handImage);
  engine::Transform& tap = TransformOf(*tapImage);
  tutorial::SetAlpha(*handImage, 0.0f);
  tutorial::SetAlpha(*tapImage, 0.0f);
  // Angle 90 and distance 400 end at about (0, 400), at the depth the hand has after ResetPose.
  const glm::vec3 end{Direction(swipeAngle) * swipeDistance, hand.LocalPosition().z};

  _tutorialSequence = tween::CreateSequence(*this);
  // A pass ends with both images faded out, so these zero-length tweens show the hand again and
  // bring the ring back to scale 1, still hidden, before the pause.
  _tutorialSequence.Append(Utilities::DOColorAlpha(*handImage, 1.0f, 0.0f))
      .Join(Utilities::DOColorAlpha(*tapImage, 0.0f, 0.0f))
      .Join(tween::Scale(tap, 1.0f, 0.0f))
      .AppendInterval(pauseTime)
      .Append(tween::Scale(hand, 0.8f, tapAnimationTime))
      .Join(Utilities::DOColorAlpha(*tapImage, 1.0f, tapAnimationTime).SetEase(Ease::InCubic))
      .Append(tween::MoveLocal(hand, end, swipeAnimationTime))
      .Join(Utilities::DOColorAlpha(*handImage, 0.0f, swipeAnimationTime).SetEase(Ease::InQuad))
      .Join(Utilities::DOColorAlpha(*tapImage, 0.0f, swipeAnimationTime).SetEase(Ease::InQuad))
      .SetLoops(-1, tween::LoopType::Restart);
}

void TutorialSwipeWidget::DrawShape() {
  const float z = TransformOf(*handImage).LocalPosition().z;
  tutorial::DrawShapeLine(*handImage, {0, 0, z}, {Direction(swipeAngle) * swipeDistance, z});
}

}  // namespace vowline::widgets
