#pragma once
// A button: raises onClick when a touch goes down and comes up on it while it takes input (see
// Selectable and EventSystem).

#include "platform/engine/event.h"
#include "platform/engine/ui/selectable.h"

namespace vowline::engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  // Clicks from code: raises onClick when the button takes input, like a tap would.
  void Click();
  void OnPointerClick(const PointerEventData& data) override;

  BOOST_DESCRIBE_CLASS(Button, (Selectable), (), (), ())
};

}  // namespace vowline::engine
