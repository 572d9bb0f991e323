/*
 * Switches the pieces listed on a shown object: first the listed ones go off, then those whose
 * slot shows nothing go on. The second step looks at the scene as the first left it, so a slot
 * emptied by the disable helper can be filled at once.
 */
#include "game/road/accessory_helpers.h"

#include "platform/engine/transform.h"

namespace vowline::game {

void AccessoryDisableHelper::DisableHelperItems() {
  for (const engine::Ref<engine::Object>& item : disableItemList) {
    if (engine::Object* object = item.Get()) object->SetActive(false);
  }
}

void AccessoryActiverHelper::ActiveHelperItems() {
  // Checked one by one: of two pieces listed for one visible slot, the first goes on and the
  // second then finds the slot taken.
  for (const engine::Ref<engine::Object>& item : disableItemList) {
    engine::Object* object = item.Get();
    if (object && CheckNeedHelper(*object)) object->SetActive(true);
  }
}

bool AccessoryActiverHelper::CheckNeedHelper(const engine::Object& item) {
  const engine::Transform* slot = item.GetTransform().Parent();
  if (!slot) return !item.ActiveInHierarchy();
  for (const engine::Transform* child : slot->Children()) {
    if (child->GetObject().ActiveInHierarchy()) return false;
  }
  return true;
}

void RunAccessoryHelpers(const engine::Object& shown) {
  if (auto* disable = shown.GetComponent<AccessoryDisableHelper>()) disable->DisableHelperItems();
  if (auto* activer = shown.GetComponent<AccessoryActiverHelper>()) activer->ActiveHelperItems();
}

}  // namespace vowline::game
