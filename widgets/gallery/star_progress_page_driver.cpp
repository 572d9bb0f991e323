/*
 * Turns button presses into plays of the star row and writes what is happening to the status text.
 * Awake hooks the buttons and the widget's finish event, OnDestroy unhooks them, and the demo
 * enters through the same Play as the buttons. `_playing` ties it together: Play sets it, the
 * finish event clears it, and in between Play, reset and a fresh demo all return early.
 */
#include "widgets/gallery/star_progress_page_driver.h"

namespace vowline::widgets {

void StarProgressPageDriver::Awake() {
  for (std::size_t i = 0; i < playButtons.size(); ++i) {
    if (engine::Button* b = playButtons[i].Get()) {
      const int count = static_cast<int>(i);
      // The lambda keeps its own copy of the index, and `this` is passed as owner so that
      // UnsubscribeOwner in OnDestroy can find it.
      b->onClick.Subscribe([this, count] { Play(count); }, this);
    }
  }
  if (engine::Button* b = resetButton.Get())
    b->onClick.Subscribe(this, &StarProgressPageDriver::ResetButton_OnClick);
  if (StarProgressWidget* widget = stars.Get())
    widget->OnPlayFinished.Subscribe(this, &StarProgressPageDriver::Stars_OnPlayFinished);
}

void StarProgressPageDriver::OnEnable() {
  // A play left running when the page was hidden still ends by itself; a fresh demo would overlap it.
  if (_playing) return;
  ResetButton_OnClick();
  if (demoOnEnable) StartRoutine(Demo());
}

void StarProgressPageDriver::OnDestroy() {
  for (const engine::Ref<engine::Button>& button : playButtons) {
    if (engine::Button* b = button.Get()) b->onClick.UnsubscribeOwner(this);
  }
  if (engine::Button* b = resetButton.Get()) b->onClick.UnsubscribeOwner(this);
  if (StarProgressWidget* widget = stars.Get()) widget->OnPlayFinished.UnsubscribeOwner(this);
}

engine::Routine StarProgressPageDriver::Demo() {
  co_await engine::WaitSeconds{demoDelay};
  Play(demoStars);
}

void StarProgressPageDriver::Play(int filledStarCount) {
  StarProgressWidget* widget = stars.Get();
  if (!widget || _playing) return;
  // Set before the widget starts, so that a finish event raised from inside Play would still leave
  // the flag cleared.
  _playing = true;
  SetStatus("Playing...");
  widget->Play(filledStarCount);
}

void StarProgressPageDriver::ResetButton_OnClick() {
  if (_playing) return;
  if (StarProgressWidget* widget = stars.Get()) widget->Reset();
  SetStatus("Press a button to play");
}

void StarProgressPageDriver::Stars_OnPlayFinished() {
  _playing = false;
  const int filled = stars ? stars->FilledStarCount() : 0;
  SetStatus(std::to_string(filled) + (filled == 1 ? " star" : " stars"));
}

void StarProgressPageDriver::SetStatus(const std::string& status) {
  if (engine::Text* text = statusText.Get()) text->text = status;
}

}  // namespace vowline::widgets
