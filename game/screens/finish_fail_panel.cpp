/*
 * Runs the failure screen: showing it starts an endless bob of the emoji, hiding it ends the bob
 * and restores the pose. The start position is recorded once, by whichever of Awake, show or hide
 * first finds an emoji.
 */
#include "game/screens/finish_fail_panel.h"

#include "game/screens/emoji_pose.h"
#include "platform/tween/tweens.h"

namespace vowline::game {

namespace {

constexpr float kEmojiHop = 100.0f;
constexpr float kHalfLoopSeconds = 1.5f;

}  // namespace

void FinishFailPanel::Awake() {
  RecordEmojiStart();
  if (engine::Button* button = retryButton.Get())
    button->onClick.Subscribe(this, &FinishFailPanel::RetryButtonClicked);
}

void FinishFailPanel::OnDestroy() {
  if (engine::Button* button = retryButton.Get()) button->onClick.UnsubscribeOwner(this);
  _emojiSequence.Kill();
}

void FinishFailPanel::RetryButtonClicked() {
  if (GameManager* manager = GetGameManager()) manager->RetryGameplay();
}

void FinishFailPanel::OnShowPanel() {
  UIPanel::OnShowPanel();
  RecordEmojiStart();
  engine::Image* emoji = emojiImage.Get();
  if (!emoji) return;
  engine::Transform& transform = emoji->GetTransform();
  _emojiSequence.Kill();
  _emojiSequence = tween::CreateSequence(transform);
  // From a start height of 40 the emoji goes to 140 in 1.5 seconds and back in another 1.5; ending
  // where it began lets the loop repeat without a jump.
  _emojiSequence
      .Append(tween::MoveLocalY(transform, _emojiStartPos.y + kEmojiHop, kHalfLoopSeconds)
                  .SetEase(tween::Ease::InOutQuad))
      .Append(
          tween::MoveLocalY(transform, _emojiStartPos.y, kHalfLoopSeconds).SetEase(tween::Ease::InOutQuad))
      .SetLoops(-1);
}

void FinishFailPanel::OnHidePanel() {
  UIPanel::OnHidePanel();
  // Comes before the reset below, which would otherwise use the zero default when the panel is
  // hidden before Awake.
  RecordEmojiStart();
  _emojiSequence.Kill();
  _emojiSequence = {};
  if (engine::Image* emoji = emojiImage.Get()) ResetEmojiPose(emoji->GetTransform(), _emojiStartPos);
}

void FinishFailPanel::RecordEmojiStart() {
  if (_emojiStartRecorded) return;
  engine::Image* emoji = emojiImage.Get();
  if (!emoji) return;
  _emojiStartPos = EmojiLayoutPosition(emoji->GetTransform());
  _emojiStartRecorded = true;
}

}  // namespace vowline::game
