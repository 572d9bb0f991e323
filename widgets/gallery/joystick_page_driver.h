#pragma once
// Drives the joystick page: the marker runs about the play area at `markerSpeed` interface units a
// second in the direction the joystick points, as far as the joystick is pushed, and stops at the
// area's edges. The centre button brings the marker back to the middle and the knob to rest.

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/rect_transform.h"
#include "widgets/input/virtual_joystick_widget.h"

namespace vowline::widgets {

class JoystickPageDriver : public engine::Component {
 public:
  engine::Ref<VirtualJoystickWidget> joystick;
  engine::Ref<engine::RectTransform> playArea;  // the marker stays inside its rectangle
  engine::Ref<engine::RectTransform> marker;    // a child of the play area, anchored at its middle
  engine::Ref<engine::Button> centreButton;
  float markerSpeed = 600.0f;  // interface units a second at full tilt

  BOOST_DESCRIBE_CLASS(JoystickPageDriver, (engine::Component),
                       (joystick, playArea, marker, centreButton, markerSpeed), (), ())

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void CentreButton_OnClick();
  void Centre();
};

}  // namespace vowline::widgets
