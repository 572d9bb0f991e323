/*
 * Passes four button presses on to three effect widgets. Awake subscribes the handlers and
 * OnDestroy removes them by owner. The driver keeps no state of its own: each press looks its
 * widget up again and does nothing when the reference is empty.
 */
#include "widgets/gallery/effects_page_driver.h"

namespace vowline::widgets {

void EffectsPageDriver::Awake() {
  if (engine::Button* b = positiveButton.Get())
    b->onClick.Subscribe(this, &EffectsPageDriver::PositiveButton_OnClick);
  if (engine::Button* b = negativeButton.Get())
    b->onClick.Subscribe(this, &EffectsPageDriver::NegativeButton_OnClick);
  if (engine::Button* b = popButton.Get()) b->onClick.Subscribe(this, &EffectsPageDriver::PopButton_OnClick);
  if (engine::Button* b = retypeButton.Get())
    b->onClick.Subscribe(this, &EffectsPageDriver::RetypeButton_OnClick);
}

void EffectsPageDriver::OnDestroy() {
  // The braces copy the references into a temporary list that lives until the loop ends, so
  // binding them by const reference is valid.
  for (const engine::Ref<engine::Button>& button :
       {positiveButton, negativeButton, popButton, retypeButton}) {
    if (engine::Button* b = button.Get()) b->onClick.UnsubscribeOwner(this);
  }
}

void EffectsPageDriver::PositiveButton_OnClick() {
  if (EmojiFeedbackWidget* e = emoji.Get()) e->PlayPositiveFeedback();
}

void EffectsPageDriver::NegativeButton_OnClick() {
  if (EmojiFeedbackWidget* e = emoji.Get()) e->PlayNegativeFeedback();
}

void EffectsPageDriver::PopButton_OnClick() {
  if (JapaneseSunPop* s = sunPop.Get()) s->PlayPop();
}

void EffectsPageDriver::RetypeButton_OnClick() {
  if (AnimatedTextWidget* t = typewriter.Get()) t->StartAnimation();
}

}  // namespace vowline::widgets
