#pragma once
// Fades and switches a whole subtree of interface elements: `alpha` multiplies the alpha of every
// element on this object and below (nested groups multiply), `interactable` false makes the buttons
// and toggles below ignore the pointer, `blocksRaycasts` false lets the pointer pass through the
// subtree to whatever is under it. ignoreParentGroups starts afresh from this group. A disabled group
// has no effect.

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace vowline::engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Whether the groups on `object` and above let its elements take pointer input.
  static bool AllowsInteraction(const Object& object);

  BOOST_DESCRIBE_CLASS(CanvasGroup, (Component), (alpha, interactable, blocksRaycasts, ignoreParentGroups),
                       (), ())

 protected:
  void Awake() override;
};

}  // namespace vowline::engine
