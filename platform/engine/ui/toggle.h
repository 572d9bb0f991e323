#pragma once
// An on/off switch: a click flips isOn and raises onValueChanged with the new value; `graphic` (the
// check mark) is shown while on, fading over 0.1 s of real time with the Fade transition.
// SetIsOn raises the event when the value changes; SetIsOnWithoutNotify and writing the field do not
// (the graphic follows the field either way).

#include <cstdint>

#include <boost/describe/enum.hpp>

#include "platform/engine/event.h"
#include "platform/engine/ui/selectable.h"

namespace vowline::engine {

enum class ToggleTransition : std::uint8_t { None, Fade };
BOOST_DESCRIBE_ENUM(ToggleTransition, None, Fade)

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn = true;
  ToggleTransition toggleTransition = ToggleTransition::Fade;
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  void OnPointerClick(const PointerEventData& data) override;

  BOOST_DESCRIBE_CLASS(Toggle, (Selectable), (isOn, toggleTransition, graphic), (), ())

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void ShowGraphic(bool instant);
  bool _shownIsOn = false;
};

}  // namespace vowline::engine
