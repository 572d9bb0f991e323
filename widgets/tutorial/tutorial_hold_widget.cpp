/*
 * Loops a press and hold in place: the hand shrinks while the ring pulses, then grows back.
 * OnEnable builds the sequence in the base class's member, which the base kills on disable.
 */
#include "widgets/tutorial/tutorial_hold_widget.h"

#include <cmath>
#include <numbers>

#include "platform/tween/tweens.h"
#include "widgets/support/utilities.h"
#include "widgets/tutorial/tutorial_tweens.h"

namespace vowline::widgets {

using tutorial::TransformOf;
using tween::Ease;

void TutorialHoldWidget::OnEnable() {
  if (!handImage || !tapImage) return;
  // False keeps the hand where it was placed, as no step here moves it.
  ResetPose(false);
  engine::Transform& hand = TransformOf(*handImage);
  engine::Transform& tap = TransformOf(*tapImage);
  tutorial::SetAlpha(*tapImage, 0.0f);

  _tutorialSequence = tween::CreateSequence(*this);
  // The zero-length steps put the ring back at each restart. Its tweens both fill the hold: for 2
  // seconds, four fades of 0.5 and two growths of 1. The fourth yoyo fade ends at alpha 0.
  _tutorialSequence.Append(Utilities::DOColorAlpha(*tapImage, 0.0f, 0.0f))
      .Join(tween::Scale(tap, 0.75f, 0.0f))
      .AppendInterval(pauseTime)
      .Append(tween::Scale(hand, 0.8f, tapAnimationTime))
      .Join(Utilities::DOColorAlpha(*tapImage, 1.0f, 0.25f * holdAnimationTime)
                .SetEase(Ease::InSine)
                .SetLoops(4, tween::LoopType::Yoyo))
      .Join(tween::Scale(tap, 1.25f, 0.5f * holdAnimationTime)
                .SetEase(Ease::Linear)
                .SetLoops(2, tween::LoopType::Restart))
      .Append(tween::Scale(hand, 1.0f, tapAnimationTime))
      .SetLoops(-1, tween::LoopType::Restart);
}

}  // namespace vowline::widgets
