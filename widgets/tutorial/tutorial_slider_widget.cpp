/*
 * Plays an endless press-and-slide on the hand and ring images. OnEnable gives up if either image
 * is unset, resets the pose, then builds one looping sequence from the timing fields. DrawShape
 * shows the same path as a debug line, so a change to the end points belongs in both methods.
 */
#include "widgets/tutorial/tutorial_slider_widget.h"

#include <cmath>
#include <numbers>

#include "platform/tween/tweens.h"
#include "widgets/support/utilities.h"
#include "widgets/tutorial/tutorial_tweens.h"

namespace vowline::widgets {

using tutorial::Direction;
using tutorial::TransformOf;
using tween::Ease;

void TutorialSliderWidget::OnEnable() {
  if (!handImage || !tapImage) return;
  ResetPose(true);
  engine::Transform& hand = TransformOf(*handImage);
  engine::Transform& tap = TransformOf(*tapImage);
  tutorial::SetAlpha(*tapImage, 0.0f);
  const glm::vec2 half = Direction(slideAngle) * (slideDistance / 2.0f);
  const float z = hand.LocalPosition().z;
  // The ends lie half the distance either side of the local origin: angle 0 and distance 400 give
  // x from -200 to 200.
  const glm::vec3 a{-half, z};
  const glm::vec3 b{half, z};
  // A tenth of the slide time is a rest before release and the remainder splits into quarters: 2 s
  // gives p = 0.2 and d = 0.45, so the moves take 0.45, 0.9 and 0.45 s.
  const float p = 0.1f * slideAnimationTime;
  const float d = (slideAnimationTime - p) / 4.0f;

  _tutorialSequence = tween::CreateSequence(*this);
  _tutorialSequence.Append(Utilities::DOColorAlpha(*tapImage, 0.0f, 0.0f))
      .Join(tween::Scale(tap, 1.0f, 0.0f))
      .AppendInterval(pauseTime)
      .Append(tween::Scale(hand, 0.8f, tapAnimationTime))
      .Join(Utilities::DOColorAlpha(*tapImage, 1.0f, tapAnimationTime).SetEase(Ease::InCubic))
      .Append(tween::MoveLocal(hand, a, d).SetEase(Ease::OutSine))
      .Append(tween::MoveLocal(hand, b, 2.0f * d).SetEase(Ease::InOutSine))
      .Append(tween::MoveLocal(hand, {0, 0, 0}, d).SetEase(Ease::InSine))
      .AppendInterval(p)
      .Append(tween::Scale(hand, 1.0f, tapAnimationTime))
      .Join(Utilities::DOColorAlpha(*tapImage, 0.0f, tapAnimationTime).SetEase(Ease::InCubic))
      .SetLoops(-1, tween::LoopType::Restart);
}

void TutorialSliderWidget::DrawShape() {
  const glm::vec2 half = Direction(slideAngle) * (slideDistance / 2.0f);
  const float z = TransformOf(*handImage).LocalPosition().z;
  tutorial::DrawShapeLine(*handImage, {-half, z}, {half, z});
}

}  // namespace vowline::widgets
