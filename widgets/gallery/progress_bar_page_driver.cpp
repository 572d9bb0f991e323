/*
 * Sets a progress bar's fill from touches on its track and from three buttons. Every path stores
 * the wanted fill in _target, within 0 to 1, then hands it to the bar, with true to set it at once
 * or false for a timed move. Start and OnEnable share the reset to startFill.
 */
#include "widgets/gallery/progress_bar_page_driver.h"

#include <algorithm>

#include "platform/engine/object.h"
#include "platform/engine/ui/rect_transform.h"

namespace vowline::widgets {

void ProgressBarPageDriver::Awake() {
  if (engine::Button* b = emptyButton.Get())
    b->onClick.Subscribe(this, &ProgressBarPageDriver::EmptyButton_OnClick);
  if (engine::Button* b = stepButton.Get())
    b->onClick.Subscribe(this, &ProgressBarPageDriver::StepButton_OnClick);
  if (engine::Button* b = fillButton.Get())
    b->onClick.Subscribe(this, &ProgressBarPageDriver::FillButton_OnClick);
}

// The bar is set once it is awake: at the first Start, then each time the page shows again.
void ProgressBarPageDriver::Start() {
  _started = true;
  OnEnable();
}

void ProgressBarPageDriver::OnEnable() {
  // An enable that comes before Start does nothing; Start raises the flag and calls this method
  // itself.
  if (!_started) return;
  _target = std::clamp(startFill, 0.0f, 1.0f);
  if (GenericProgressBar* b = bar.Get()) b->SetFill(_target, true);
}

void ProgressBarPageDriver::OnDestroy() {
  for (const engine::Ref<engine::Button>& button : {emptyButton, stepButton, fillButton}) {
    if (engine::Button* b = button.Get()) b->onClick.UnsubscribeOwner(this);
  }
}

void ProgressBarPageDriver::OnPointerDown(const engine::PointerEventData& data) { FillAt(data.position); }

void ProgressBarPageDriver::OnDrag(const engine::PointerEventData& data) { FillAt(data.position); }

void ProgressBarPageDriver::FillAt(glm::vec2 screenPoint) {
  GenericProgressBar* b = bar.Get();
  const auto* track = GetObject().GetComponent<engine::RectTransform>();
  glm::vec2 local{0.0f};
  // When the point can't be converted to track space, the fill and _target stay as they were.
  if (!b || !track || !track->ScreenPointToLocal(screenPoint, local)) return;
  const engine::Rect r = track->rect();
  if (r.width <= 0.0f) return;
  // Subtracting r.x measures from the left edge whatever the pivot: with r.x -200 and width 400,
  // local x 100 gives 0.75. Drags beyond the ends are clamped.
  _target = std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f);
  b->SetFill(_target, true);
}

void ProgressBarPageDriver::EmptyButton_OnClick() {
  _target = 0.0f;
  if (GenericProgressBar* b = bar.Get()) b->SetFill(_target, false);
}

void ProgressBarPageDriver::StepButton_OnClick() {
  // From full the step starts over, so the button keeps showing something.
  _target = _target >= 1.0f ? 0.0f : std::min(1.0f, _target + step);
  // Steps count from _target, not the fill on show, so quick presses add up. From 0.35 with step
  // 0.2 they give 0.55, 0.75, 0.95, 1, then 0.
  if (GenericProgressBar* b = bar.Get()) b->SetFill(_target, false);
}

void ProgressBarPageDriver::FillButton_OnClick() {
  _target = 1.0f;
  if (GenericProgressBar* b = bar.Get()) b->SetFill(_target, false);
}

}  // namespace vowline::widgets
