/*
 * Routes pointer clicks through Click, so both obey the same interactable check.
 */
#include "platform/engine/ui/button.h"

namespace vowline::engine {

void Button::Click() {
  if (IsInteractable()) onClick.Raise();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

}  // namespace vowline::engine
