/*
 * Sends the unlock picture's fill to a target and keeps the status text in step. Begin empties the
 * picture and may start the demo; the demo and the buttons go through FillTo, and the widget's
 * finish event then decides the final status. `_target` holds the requested fill rather than the
 * one on screen, so two quick steps of 0.25 lead to 0.5 even while the first is still running.
 */
#include "widgets/gallery/unlock_progress_page_driver.h"

#include <algorithm>

namespace vowline::widgets {

void UnlockProgressPageDriver::Awake() {
  if (engine::Button* b = stepButton.Get())
    b->onClick.Subscribe(this, &UnlockProgressPageDriver::StepButton_OnClick);
  if (engine::Button* b = fillButton.Get())
    b->onClick.Subscribe(this, &UnlockProgressPageDriver::FillButton_OnClick);
  if (engine::Button* b = emptyButton.Get())
    b->onClick.Subscribe(this, &UnlockProgressPageDriver::EmptyButton_OnClick);
  if (UnlockProgressWidget* widget = unlock.Get())
    widget->OnTimedFillFinished.Subscribe(this, &UnlockProgressPageDriver::Unlock_OnTimedFillFinished);
}

// The widget is set once it is awake: at the first Start, then each time the page shows again.
void UnlockProgressPageDriver::Start() {
  _started = true;
  Begin();
}

void UnlockProgressPageDriver::OnEnable() {
  // At the first enabling `_started` is still false and Start does the work; without the test the
  // demo would be started twice.
  if (_started) Begin();
}

void UnlockProgressPageDriver::OnDestroy() {
  for (const engine::Ref<engine::Button>& button : {stepButton, fillButton, emptyButton}) {
    if (engine::Button* b = button.Get()) b->onClick.UnsubscribeOwner(this);
  }
  if (UnlockProgressWidget* widget = unlock.Get()) widget->OnTimedFillFinished.UnsubscribeOwner(this);
}

void UnlockProgressPageDriver::Begin() {
  _target = 0.0f;
  if (UnlockProgressWidget* widget = unlock.Get()) widget->SetFill(0.0f, true);
  SetStatus("Locked");
  if (demoOnEnable) StartRoutine(Demo());
}

engine::Routine UnlockProgressPageDriver::Demo() {
  co_await engine::WaitSeconds{demoDelay};
  FillTo(demoFill);
}

void UnlockProgressPageDriver::FillTo(float target) {
  // The clamp also bounds the next step: from 0.9 a step of 0.25 stores 1, not 1.15.
  _target = std::clamp(target, 0.0f, 1.0f);
  if (UnlockProgressWidget* widget = unlock.Get()) widget->SetFill(_target, false);
  SetStatus("Locked");
}

void UnlockProgressPageDriver::Unlock_OnTimedFillFinished() {
  // A fill that ends short of full, such as the demo's 0.75, stays "Locked".
  const bool full = unlock && unlock->FillAmount() >= 1.0f;
  SetStatus(full ? "Unlocked!" : "Locked");
}

void UnlockProgressPageDriver::SetStatus(const char* status) {
  if (engine::Text* text = statusText.Get(); text && text->text != status) text->text = status;
}

}  // namespace vowline::widgets
