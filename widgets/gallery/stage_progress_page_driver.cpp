#include "widgets/gallery/stage_progress_page_driver.h"

#include <algorithm>

namespace vowline::widgets {

void StageProgressPageDriver::Awake() {
  if (engine::Button* b = passButton.Get())
    b->onClick.Subscribe(this, &StageProgressPageDriver::PassButton_OnClick);
  if (engine::Button* b = restartButton.Get())
    b->onClick.Subscribe(this, &StageProgressPageDriver::RestartButton_OnClick);
}

// The chain is laid out once its widget is awake: at the first Start, then each time the page shows
// again (unless a pass left running when the page was hidden is still to end).
void StageProgressPageDriver::Start() {
  _started = true;
  RestartButton_OnClick();
}

void StageProgressPageDriver::OnEnable() {
  if (_started && !_passing) RestartButton_OnClick();
}

void StageProgressPageDriver::OnDestroy() {
  if (engine::Button* b = passButton.Get()) b->onClick.UnsubscribeOwner(this);
  if (engine::Button* b = restartButton.Get()) b->onClick.UnsubscribeOwner(this);
}

void StageProgressPageDriver::PassButton_OnClick() {
  StageProgressWidget* widget = stages.Get();
  if (!widget || _passing || _passed >= widget->TotalItemCount) return;
  _passing = true;
  Refresh();
  widget->PlayStagePassAnimation([self = engine::Ref<StageProgressPageDriver>(this)] {
    if (self) self->StagePassed();
  });
}

void StageProgressPageDriver::RestartButton_OnClick() {
  StageProgressWidget* widget = stages.Get();
  if (!widget || _passing || stageIcons.empty()) return;
  _passed = std::clamp(startStage, 0, static_cast<int>(stageIcons.size()));
  widget->Initialize(stageIcons, _passed);
  Refresh();
}

void StageProgressPageDriver::StagePassed() {
  _passing = false;
  ++_passed;
  // The widget keeps its last stage active after passing it; the chain is shown all passed instead.
  if (StageProgressWidget* widget = stages.Get(); widget && _passed >= widget->TotalItemCount)
    widget->Initialize(stageIcons, widget->TotalItemCount);
  Refresh();
}

void StageProgressPageDriver::Refresh() {
  const int total = stages ? stages->TotalItemCount : 0;
  const bool done = _passed >= total;
  if (engine::Button* b = passButton.Get()) b->interactable = !_passing && !done;
  if (engine::Button* b = restartButton.Get()) b->interactable = !_passing;
  if (engine::Text* text = statusText.Get()) {
    text->text = done ? std::string("All stages passed")
                      : "Stage " + std::to_string(_passed + 1) + " of " + std::to_string(total);
  }
}

}  // namespace vowline::widgets
