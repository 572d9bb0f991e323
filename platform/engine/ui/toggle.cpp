/*
 * Keeps an on/off value and fades a graphic's alpha to match it, on top of the state handling of
 * Selectable.
 */
#include "platform/engine/ui/toggle.h"

#include "platform/engine/ui/graphic.h"

namespace vowline::engine {

void Toggle::SetIsOn(bool value) {
  if (value == isOn) return;
  SetIsOnWithoutNotify(value);
  // isOn is already updated when listeners run, so one that sets the same value again returns at
  // the check above.
  onValueChanged.Raise(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn = value;
  ShowGraphic(!IsActiveAndEnabled() || toggleTransition == ToggleTransition::None);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic(true);
}

void Toggle::Update() {
  Selectable::Update();
  // Catches writes made straight to the field, which leave _shownIsOn behind.
  if (isOn != _shownIsOn) ShowGraphic(toggleTransition == ToggleTransition::None);
}

void Toggle::ShowGraphic(bool instant) {
  _shownIsOn = isOn;
  if (Graphic* g = graphic.Get()) g->CrossFadeAlpha(isOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

}  // namespace vowline::engine
