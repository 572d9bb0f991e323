/*
 * Keeps the toggle's picture in step with its value and selection state: engine callbacks go on to
 * the base Toggle, while scaling and the remembered own picture live in PressFeedback.
 */
#include "widgets/buttons/image_toggle.h"

#include "platform/engine/time.h"

namespace vowline::widgets {

void ImageToggle::Awake() {
  Toggle::Awake();
  _feedback.Remember(GetTransform(), image(), IsInteractable());
}

void ImageToggle::Update() {
  Toggle::Update();
  _feedback.Update(GetTransform(), engine::Time::deltaTime());
}

const std::shared_ptr<const engine::Texture>& ImageToggle::PictureFor(bool on) const {
  return on && spriteState.selectedSprite ? spriteState.selectedSprite : _feedback.defaultSprite;
}

void ImageToggle::DoStateTransition(engine::SelectionState state, bool instant) {
  Toggle::DoStateTransition(state, instant);
  engine::Image* i = image();
  // Has to run before the sprite is assigned below: if no own picture is remembered yet, the
  // feedback takes the one on the image now, which must not be the disabled picture.
  _feedback.OnStateTransition(state, instant, i);
  if (!i) return;
  i->sprite = state == engine::SelectionState::Disabled && spriteState.disabledSprite
                  ? spriteState.disabledSprite
                  : PictureFor(isOn);
}

void ImageToggle::OnPointerClick(const engine::PointerEventData& data) {
  if (IsActiveAndEnabled() && IsInteractable()) {
    if (engine::Image* i = image()) i->sprite = PictureFor(!isOn);
  }
  Toggle::OnPointerClick(data);
}

}  // namespace vowline::widgets
