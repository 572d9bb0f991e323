/*
 * Moves a marker by the joystick's value each frame, scaled by speed and frame time. The position
 * lives only in the marker's anchoredPosition, which Update advances and Centre zeroes. Enabling
 * the page centres the marker but leaves the joystick alone; the button resets both.
 */
#include "widgets/gallery/joystick_page_driver.h"

#include <algorithm>

#include "platform/engine/time.h"

namespace vowline::widgets {

void JoystickPageDriver::Awake() {
  if (engine::Button* b = centreButton.Get())
    b->onClick.Subscribe(this, &JoystickPageDriver::CentreButton_OnClick);
}

void JoystickPageDriver::OnDestroy() {
  if (engine::Button* b = centreButton.Get()) b->onClick.UnsubscribeOwner(this);
}

void JoystickPageDriver::OnEnable() { Centre(); }

void JoystickPageDriver::Centre() {
  if (engine::RectTransform* m = marker.Get()) m->SetAnchoredPosition({0.0f, 0.0f});
}

void JoystickPageDriver::CentreButton_OnClick() {
  Centre();
  if (VirtualJoystickWidget* j = joystick.Get()) j->Reset();
}

void JoystickPageDriver::Update() {
  const VirtualJoystickWidget* j = joystick.Get();
  engine::RectTransform* m = marker.Get();
  const engine::RectTransform* area = playArea.Get();
  if (!j || !m || !area || j->Value == glm::vec2(0.0f)) return;
  // An 800 wide area and a 100 wide marker leave 350 either side. The zero floor keeps the clamp
  // bounds ordered when the marker is larger.
  const glm::vec2 room = glm::max((area->size() - m->size()) * 0.5f, glm::vec2(0.0f));
  const glm::vec2 next =
      glm::clamp(m->anchoredPosition + j->Value * markerSpeed * engine::Time::deltaTime(), -room, room);
  if (next != m->anchoredPosition) m->SetAnchoredPosition(next);
}

}  // namespace vowline::widgets
