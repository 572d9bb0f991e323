/*
 * Switches the listed hand objects on and off from two buttons hooked in Awake and unhooked in
 * OnDestroy, passing over handles that give no object.
 */
#include "widgets/gallery/tutorial_hands_page_driver.h"

namespace vowline::widgets {

void TutorialHandsPageDriver::Awake() {
  if (engine::Button* b = restartButton.Get())
    b->onClick.Subscribe(this, &TutorialHandsPageDriver::RestartButton_OnClick);
  if (engine::Button* b = stopButton.Get())
    b->onClick.Subscribe(this, &TutorialHandsPageDriver::StopButton_OnClick);
}

void TutorialHandsPageDriver::OnDestroy() {
  if (engine::Button* b = restartButton.Get()) b->onClick.UnsubscribeOwner(this);
  if (engine::Button* b = stopButton.Get()) b->onClick.UnsubscribeOwner(this);
}

void TutorialHandsPageDriver::RestartButton_OnClick() {
  for (const engine::Ref<engine::Object>& hand : hands) {
    if (engine::Object* o = hand.Get()) {
      // Switching on a hand that is already active would change nothing, so it goes off first; one
      // already put away simply comes back.
      o->SetActive(false);
      o->SetActive(true);
    }
  }
}

void TutorialHandsPageDriver::StopButton_OnClick() {
  for (const engine::Ref<engine::Object>& hand : hands) {
    if (engine::Object* o = hand.Get()) o->SetActive(false);
  }
}

}  // namespace vowline::widgets
