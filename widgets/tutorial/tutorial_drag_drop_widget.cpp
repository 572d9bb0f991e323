#include "widgets/tutorial/tutorial_drag_drop_widget.h"

#include <cmath>
#include <numbers>

#include "platform/tween/tweens.h"
#include "widgets/support/utilities.h"
#include "widgets/tutorial/tutorial_tweens.h"

namespace vowline::widgets {

using tutorial::TransformOf;
using tween::Ease;

void TutorialDragDropWidget::OnEnable() {
  if (!handImage || !tapImage) return;
  ResetPose(true);
  engine::Transform& hand = TransformOf(*handImage);
  engine::Transform& tap = TransformOf(*tapImage);
  tutorial::SetAlpha(*handImage, 0.0f);
  tutorial::SetAlpha(*tapImage, 0.0f);
  // Asking for the target's rectangle lays it out first: a panel shown for the first time has not
  // been placed yet, and its Transform would still stand at the parent's pivot.
  if (dropTarget) (void)dropTarget->rect();
  const glm::vec3 drop =
      dropTarget ? dropTarget->GetObject().GetTransform().LocalPosition() : glm::vec3(0.0f);

  _tutorialSequence = tween::CreateSequence(*this);
  _tutorialSequence.Append(Utilities::DOColorAlpha(*handImage, 1.0f, 0.0f))
      .Join(Utilities::DOColorAlpha(*tapImage, 0.0f, 0.0f))
      .Join(tween::Scale(tap, 1.0f, 0.0f))
      .AppendInterval(0.35f * pauseTime)
      .Append(tween::Scale(hand, 0.8f, tapAnimationTime))
      .Join(Utilities::DOColorAlpha(*tapImage, 1.0f, tapAnimationTime).SetEase(Ease::InCubic))
      .AppendInterval(0.15f * pauseTime)
      .Append(tween::MoveLocal(hand, drop, moveAnimationTime).SetEase(Ease::OutSine))
      .AppendInterval(0.15f * pauseTime)
      .Append(tween::Scale(hand, 1.0f, tapAnimationTime))
      .Join(Utilities::DOColorAlpha(*tapImage, 0.0f, tapAnimationTime).SetEase(Ease::InCubic))
      .AppendInterval(0.35f * pauseTime)
      .SetLoops(-1, tween::LoopType::Restart);
}

}  // namespace vowline::widgets
