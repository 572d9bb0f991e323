/*
 * Runs the success screen: showing it loops the emoji's celebration and plays the confetti, hiding
 * it stops both and puts the emoji back, and the done button hands over to the game manager's
 * FullyFinishGameplay. Awake, show and hide all call RecordEmojiStart, so the first of them to
 * find an emoji fixes the position the others use.
 */
#include "game/screens/finish_success_panel.h"

#include "game/screens/emoji_pose.h"
#include "platform/tween/tweens.h"

namespace vowline::game {

namespace {

constexpr float kEmojiRise = 100.0f;
constexpr float kPunchDegrees = 30.0f;
constexpr int kPunchVibrato = 7;
constexpr float kPunchElasticity = 1.0f;
constexpr float kSwellScale = 1.3f;

}  // namespace

void FinishSuccessPanel::Awake() {
  if (engine::Button* button = doneButton.Get())
    button->onClick.Subscribe(this, &FinishSuccessPanel::DoneButtonClicked);
  RecordEmojiStart();
}

void FinishSuccessPanel::OnDestroy() {
  if (engine::Button* button = doneButton.Get()) button->onClick.UnsubscribeOwner(this);
  _emojiSequence.Kill();
}

void FinishSuccessPanel::DoneButtonClicked() {
  if (GameManager* manager = GetGameManager()) manager->FullyFinishGameplay();
}

void FinishSuccessPanel::OnShowPanel() {
  UIPanel::OnShowPanel();
  RecordEmojiStart();
  if (engine::Image* emoji = emojiImage.Get()) {
    engine::Transform& transform = emoji->GetTransform();
    // Ends a loop left by an earlier showing before its handle is replaced.
    _emojiSequence.Kill();
    // Two seconds a loop: up, shake and swell at the top, shrink back, down.
    _emojiSequence = tween::CreateSequence(transform);
    // The first argument is the time within the loop: the punch runs from 0.5 to 1.5 seconds,
    // across both the swell and the shrink, so a changed duration means moving the later start
    // times too.
    _emojiSequence
        .Insert(
            0.0f,
            tween::MoveLocalY(transform, _emojiStartPos.y + kEmojiRise, 0.5f).SetEase(tween::Ease::InOutQuad))
        .Insert(0.5f, tween::PunchRotation(transform, glm::vec3(0.0f, 0.0f, kPunchDegrees), 1.0f,
                                           kPunchVibrato, kPunchElasticity))
        .Insert(0.5f, tween::Scale(transform, kSwellScale, 0.5f))
        .Insert(1.0f, tween::Scale(transform, 1.0f, 0.5f))
        .Insert(1.5f, tween::MoveLocalY(transform, _emojiStartPos.y, 0.5f).SetEase(tween::Ease::InOutQuad))
        .SetLoops(-1);
  }
  if (widgets::UIParticleEffect* confetti = confettiEffect.Get()) confetti->Play();
}

void FinishSuccessPanel::OnHidePanel() {
  UIPanel::OnHidePanel();
  RecordEmojiStart();
  // Killed before the reset below, so a running tween cannot move the emoji off its restored pose.
  _emojiSequence.Kill();
  _emojiSequence = {};
  if (widgets::UIParticleEffect* confetti = confettiEffect.Get()) confetti->Stop();
  if (engine::Image* emoji = emojiImage.Get()) ResetEmojiPose(emoji->GetTransform(), _emojiStartPos);
}

void FinishSuccessPanel::RecordEmojiStart() {
  if (_emojiStartRecorded) return;
  engine::Image* emoji = emojiImage.Get();
  if (!emoji) return;
  _emojiStartPos = EmojiLayoutPosition(emoji->GetTransform());
  _emojiStartRecorded = true;
}

}  // namespace vowline::game
