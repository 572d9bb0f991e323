/*
 * Shows a stage's state through three images, any of which may be unset, and animates the check
 * mark. PlayStagePassAnimation sets the start pose and the start time, Update works out scale and
 * alpha from the time elapsed, and SetCheckLook writes both to the image. Initialize supplies the
 * duration and start scale; without it the duration is 0 and a pass ends on the next Update.
 */
#include "widgets/progress/stage_progress_widget_knob.h"

#include <algorithm>
#include <utility>

#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace vowline::widgets {

void StageProgressWidgetKnob::Initialize(bool isActive, bool isTickShown, float stagePassAnimationDuration,
                                         float stagePassAnimationStartScale) {
  SetBackground(isActive);
  ShowCheck(isTickShown);
  // A check mark left half-faded by an earlier pass shows whole again.
  SetCheckLook(1.0f, 1.0f);
  _stagePassAnimationDuration = stagePassAnimationDuration;
  _stagePassAnimationStartScale = stagePassAnimationStartScale;
}

void StageProgressWidgetKnob::SetIcon(std::shared_ptr<const engine::Texture> iconSprite) {
  if (!iconImage) return;
  // Read before the move below, which leaves iconSprite null.
  const bool shown = iconSprite != nullptr;
  iconImage->sprite = std::move(iconSprite);
  iconImage->SetEnabled(shown);
}

void StageProgressWidgetKnob::SetAsActiveItem() {
  ShowCheck(false);
  SetBackground(true);
}

void StageProgressWidgetKnob::PlayStagePassAnimation(std::function<void()> finishCallback) {
  _stagePassAnimationFinishCallback = std::move(finishCallback);
  ShowCheck(true);
  // The check mark is enabled but fully transparent here, so it fades in rather than popping up at
  // the start scale.
  SetCheckLook(_stagePassAnimationStartScale, 0.0f);
  _stagePassAnimationStartTime = engine::Time::time();
  _isStagePassAnimationActive = true;
}

void StageProgressWidgetKnob::Update() {
  if (!_isStagePassAnimationActive) return;
  const auto elapsed = static_cast<float>(engine::Time::time() - _stagePassAnimationStartTime);
  // A duration of 0 or less counts as already finished, which also avoids the division.
  const float t = _stagePassAnimationDuration > 0.0f ? elapsed / _stagePassAnimationDuration : 1.0f;
  if (t < 1.0f) {
    // From a start scale of 3, a quarter of the way gives 3 + (1 - 3) x 0.25 = 2.5 with alpha
    // 0.25.
    SetCheckLook(_stagePassAnimationStartScale + (1.0f - _stagePassAnimationStartScale) * t, t);
    return;
  }
  SetCheckLook(1.0f, 1.0f);
  _isStagePassAnimationActive = false;
  // Taken out first: the callback may start the next pass, which stores a callback of its own.
  auto callback = std::move(_stagePassAnimationFinishCallback);
  _stagePassAnimationFinishCallback = nullptr;
  if (callback) callback();
}

void StageProgressWidgetKnob::SetBackground(bool active) {
  if (backgroundImage) backgroundImage->sprite = active ? activeBackgroundSprite : standardBackgroundSprite;
}

void StageProgressWidgetKnob::ShowCheck(bool shown) {
  if (checkImage) checkImage->SetEnabled(shown);
}

void StageProgressWidgetKnob::SetCheckLook(float scale, float alpha) {
  if (!checkImage) return;
  checkImage->GetTransform().SetLocalScale(glm::vec3(scale));
  checkImage->color.a = alpha;
}

}  // namespace vowline::widgets
