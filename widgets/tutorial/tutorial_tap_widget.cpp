/*
 * Plays an endless tap: the hand shrinks to press, then grows back while the ring bursts outward.
 * OnEnable builds the whole loop and needs both images set.
 */
#include "widgets/tutorial/tutorial_tap_widget.h"

#include <cmath>
#include <numbers>

#include "platform/tween/tweens.h"
#include "widgets/support/utilities.h"
#include "widgets/tutorial/tutorial_tweens.h"

namespace vowline::widgets {

using tutorial::TransformOf;
using tween::Ease;

void TutorialTapWidget::OnEnable() {
  if (!handImage || !tapImage) return;
  ResetPose(false);
  engine::Transform& hand = TransformOf(*handImage);
  engine::Transform& tap = TransformOf(*tapImage);
  tutorial::SetAlpha(*tapImage, 0.0f);
  // Press and release take half each: 0.5 s gives 0.25 s apiece, so with a 1.5 s pause one pass
  // lasts 2 s.
  const float h = 0.5f * animationTime;

  _tutorialSequence = tween::CreateSequence(*this);
  // The ring appears at full alpha only once the press is done, then fades while doubling in size.
  _tutorialSequence.Append(Utilities::DOColorAlpha(*tapImage, 0.0f, 0.0f))
      .Join(tween::Scale(tap, 1.0f, 0.0f))
      .AppendInterval(pauseTime)
      .Append(tween::Scale(hand, 0.8f, h))
      .Append(Utilities::DOColorAlpha(*tapImage, 1.0f, 0.0f))
      .Join(Utilities::DOColorAlpha(*tapImage, 0.0f, h).SetEase(Ease::InCubic))
      .Join(tween::Scale(tap, 2.0f, h))
      .Join(tween::Scale(hand, 1.0f, h))
      .SetLoops(-1, tween::LoopType::Restart);
}

}  // namespace vowline::widgets
