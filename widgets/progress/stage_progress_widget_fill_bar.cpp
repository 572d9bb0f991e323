/*
 * Animates one bar's fill from a start time: PlayStagePassAnimation stores it and Update derives
 * the fill from the time elapsed, so the fill does not depend on the frame rate.
 */
#include "widgets/progress/stage_progress_widget_fill_bar.h"

#include <utility>

#include "platform/engine/time.h"

namespace vowline::widgets {

void StageProgressWidgetFillBar::Initialize(bool isFilled, float stagePassAnimationDuration) {
  SetFill(isFilled ? 1.0f : 0.0f);
  _stagePassAnimationDuration = stagePassAnimationDuration;
}

void StageProgressWidgetFillBar::PlayStagePassAnimation(std::function<void()> finishCallback) {
  _stagePassAnimationFinishCallback = std::move(finishCallback);
  SetFill(0.0f);
  _stagePassAnimationStartTime = engine::Time::time();
  _isStagePassAnimationActive = true;
}

void StageProgressWidgetFillBar::Update() {
  if (!_isStagePassAnimationActive) return;
  const auto elapsed = static_cast<float>(engine::Time::time() - _stagePassAnimationStartTime);
  // With a duration of 0.5, 0.2 seconds elapsed give a fill of 0.4; a duration of 0 or less
  // finishes on the next Update instead of dividing by zero.
  const float t = _stagePassAnimationDuration > 0.0f ? elapsed / _stagePassAnimationDuration : 1.0f;
  if (t < 1.0f) {
    SetFill(t);
    return;
  }
  SetFill(1.0f);
  _isStagePassAnimationActive = false;
  auto callback = std::move(_stagePassAnimationFinishCallback);
  _stagePassAnimationFinishCallback = nullptr;
  if (callback) callback();
}

void StageProgressWidgetFillBar::SetFill(float fill) {
  if (fillImage) fillImage->fillAmount = fill;
}

}  // namespace vowline::widgets
