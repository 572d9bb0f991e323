/*
 * Derives one visual state from the pointer flags and the interactable checks, and shows it on the
 * target graphic as a tint or a swapped sprite. Pointer events set a flag and re-evaluate at once,
 * while Update re-evaluates to catch changes that no event reports. A transition starts only when
 * the computed state differs from the stored one, except in OnEnable, which shows its state
 * unconditionally.
 */
#include "platform/engine/ui/selectable.h"

#include "platform/engine/object.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/image.h"

namespace vowline::engine {

namespace {

// Alpha is scaled too: a disabled alpha of 0.5 with a multiplier of 2 becomes 1.0.
Color Scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }

}  // namespace

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetObject());
}

// Null both when there is no target and when the target is another kind of graphic.
Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic.Get()); }

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  if (!targetGraphic) targetGraphic = GetObject().GetComponent<Graphic>();
  _state = ComputeState();
  DoStateTransition(_state, true);
}

void Selectable::OnDisable() {
  // Flags kept over a disabled spell could bring the element back as Pressed with no finger on it.
  _pointerDown = _pointerInside = false;
  _state = SelectionState::Normal;
  // Leaves the graphic as it looks without any transition.
  if (Graphic* g = targetGraphic.Get()) g->SetTint(Color::White());
  if (transition == Transition::SpriteSwap) {
    if (Image* i = image()) i->overrideSprite.reset();
  }
}

void Selectable::Update() { EvaluateAndTransition(false); }

SelectionState Selectable::ComputeState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  // Sliding off a held element shows Normal and sliding back shows Pressed again, since leaving
  // clears only _pointerInside.
  if (_pointerDown && _pointerInside) return SelectionState::Pressed;
  if (_pointerInside) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant) {
  const SelectionState state = ComputeState();
  if (state == _state) return;
  _state = state;
  DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  // A pointer event that reaches a disabled element still sets _state to Disabled, but stops here,
  // so the plain look left by OnDisable stays. OnEnable works the state out again.
  if (!IsActiveAndEnabled()) return;
  if (transition == Transition::ColorTint) {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    const Color& c = state == SelectionState::Highlighted ? colors.highlightedColor
                     : state == SelectionState::Pressed   ? colors.pressedColor
                     : state == SelectionState::Disabled  ? colors.disabledColor
                                                          : colors.normalColor;
    g->CrossFadeColor(Scaled(c, colors.colorMultiplier), instant ? 0.0f : colors.fadeDuration, true, true);
  } else if (transition == Transition::SpriteSwap) {
    Image* i = image();
    if (!i) return;
    i->overrideSprite = state == SelectionState::Highlighted ? spriteState.highlightedSprite
                        : state == SelectionState::Pressed   ? spriteState.pressedSprite
                        : state == SelectionState::Disabled  ? spriteState.disabledSprite
                                                             : nullptr;
  }
}

void Selectable::OnPointerDown(const PointerEventData&) {
  _pointerDown = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(const PointerEventData&) {
  _pointerDown = false;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(const PointerEventData&) {
  _pointerInside = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(const PointerEventData&) {
  _pointerInside = false;
  EvaluateAndTransition(false);
}

}  // namespace vowline::engine
