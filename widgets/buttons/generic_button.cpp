/*
 * Passes each button callback to the engine base first and then to the press feedback, which
 * drives the scaling and holds the sprite to go back to.
 */
#include "widgets/buttons/generic_button.h"

#include "platform/engine/time.h"

namespace vowline::widgets {

void GenericButton::Awake() {
  Button::Awake();
  _feedback.Remember(GetTransform(), image(), IsInteractable());
}

void GenericButton::Update() {
  Button::Update();
  _feedback.Update(GetTransform(), engine::Time::deltaTime());
}

void GenericButton::DoStateTransition(engine::SelectionState state, bool instant) {
  Button::DoStateTransition(state, instant);
  engine::Image* i = image();
  _feedback.OnStateTransition(state, instant, i);
  // The feedback has already been told of the change, even with a null image; only the sprite
  // choice below is limited to SpriteSwap.
  if (transition != engine::Transition::SpriteSwap || !i) return;
  i->sprite = state == engine::SelectionState::Disabled && spriteState.disabledSprite
                  ? spriteState.disabledSprite
                  : _feedback.defaultSprite;
}

}  // namespace vowline::widgets
