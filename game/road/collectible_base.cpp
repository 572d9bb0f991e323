/*
 * Chooses which of a collectible's two looks is visible, turns off shadows on its mesh and
 * measures its height. Initialize sets activeItem, which the shadow step depends on.
 */
#include "game/road/collectible_base.h"

#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/transform.h"

namespace vowline::game {

void CollectibleBase::Initialize(bool isGood) {
  engine::Object* good = goodItem.Get();
  engine::Object* bad = badItem.Get();
  // When both references name one object the switching is skipped: for a good item it would be
  // turned on and then straight off again by the bad look's line.
  if (good != bad) {
    if (good) good->SetActive(isGood);
    if (bad) bad->SetActive(!isGood);
    activeItem = isGood ? goodItem : badItem;
  } else {
    activeItem = goodItem;
  }
  SetShodow();
}

void CollectibleBase::SetShodow() {
  engine::Object* look = activeItem.Get();
  if (!look) return;
  if (engine::MeshRenderer* renderer = LookRenderer(*look)) {
    renderer->receiveShadows = false;
    renderer->castShadows = false;
  }
}

float CollectibleBase::GetMaxY() const {
  const engine::Object* good = goodItem.Get();
  // Active in the scene, not just switched on: while the whole collectible is hidden, this falls
  // to badItem even if the good look was chosen.
  const engine::Object* look = good && good->ActiveInHierarchy() ? good : badItem.Get();
  if (const engine::MeshRenderer* renderer = look ? LookRenderer(*look) : nullptr) {
    return renderer->GetBounds().Max().y;
  }
  engine::Log::Warning("CollectibleBase on " + GetObject().Path() + ": no look mesh to measure");
  return GetTransform().Position().y;
}

void CollectibleBase::DeactiveItems() {
  engine::Object* good = goodItem.Get();
  if (!good) return;
  engine::Transform* parent = good->GetTransform().Parent();
  if (!parent) return;
  // A copy: a hook run by (de)activating may re-parent, and the child list must not change under us.
  const std::vector<engine::Transform*> children = parent->Children();
  // This also turns goodItem on if it was off.
  for (engine::Transform* child : children) {
    child->GetObject().SetActive(&child->GetObject() == good);
  }
}

engine::MeshRenderer* CollectibleBase::LookRenderer(const engine::Object& look) {
  if (auto* own = look.GetComponent<engine::MeshRenderer>()) return own;
  return look.GetComponentInChildren<engine::MeshRenderer>(true);
}

// activeItem stays unset and the mesh keeps its own shadow settings; GetMaxY still works, as it
// reads goodItem and badItem directly.
void GenericCollectible::Initialize(bool /*isGood*/) {}

}  // namespace vowline::game
