/*
 * Hands each toggle callback to the base class and then to the press feedback; a state change also
 * picks the sprite.
 */
#include "widgets/buttons/generic_toggle.h"

#include "platform/engine/time.h"

namespace vowline::widgets {

void GenericToggle::Awake() {
  Toggle::Awake();
  _feedback.Remember(GetTransform(), image(), IsInteractable());
}

void GenericToggle::Update() {
  Toggle::Update();
  _feedback.Update(GetTransform(), engine::Time::deltaTime());
}

void GenericToggle::DoStateTransition(engine::SelectionState state, bool instant) {
  Toggle::DoStateTransition(state, instant);
  engine::Image* i = image();
  _feedback.OnStateTransition(state, instant, i);
  if (!i) return;
  // Assigned whatever the transition type is, so a Disabled toggle with no disabledSprite gets
  // defaultSprite, as does one in another state.
  i->sprite = state == engine::SelectionState::Disabled && spriteState.disabledSprite
                  ? spriteState.disabledSprite
                  : _feedback.defaultSprite;
}

}  // namespace vowline::widgets
