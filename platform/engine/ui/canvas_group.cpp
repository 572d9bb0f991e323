/*
 * Decides whether an object may take pointer input by climbing its ancestors until a group settles
 * it, and registers each group with UiLayout on Awake.
 */
#include "platform/engine/ui/canvas_group.h"

#include "platform/engine/object.h"
#include "platform/engine/ui/ui_layout.h"

namespace vowline::engine {

bool CanvasGroup::AllowsInteraction(const Object& object) {
  for (const Object* o = &object; o; o = o->Parent()) {
    if (!o->GetComponent<CanvasGroup>()) continue;  // the usual case, answered from the object's memory
    for (const auto& c : o->Components()) {
      const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
      if (!group || !group->IsActiveAndEnabled()) continue;
      // Tested before ignoreParentGroups: a group that is not interactable blocks input even when
      // it ignores its parents.
      if (!group->interactable) return false;
      if (group->ignoreParentGroups) return true;
    }
  }
  return true;
}

void CanvasGroup::Awake() { UiLayout::SetGroup(RequireRectTransform(GetObject()), this); }

}  // namespace vowline::engine
