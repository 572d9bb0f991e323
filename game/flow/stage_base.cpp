/*
 * Awake looks up the piece's path and road surface once and keeps weak handles that the road
 * methods read later. Initialize fills the item list and sets up the gates; DeActiveStage switches
 * parts off but leaves that list as it is. Absent parts are skipped silently, so a road update
 * made before Awake has no effect.
 */
#include "game/flow/stage_base.h"

#include "platform/engine/transform.h"

namespace vowline::game {

void StageBase::Awake() {
  _roadSpline = GetObject().GetComponent<spline::SplinePath>();
  _roadMesh = GetObject().GetComponentInChildren<spline::SplineMesh>(true);
  _roadRenderer = _roadMesh ? _roadMesh->GetObject().GetComponent<engine::MeshRenderer>() : nullptr;
}

void StageBase::Initialize(CollectibleTypeBase type) {
  // Emptied first so a second call does not list items twice, though Create runs on each again.
  _collectibleItems.clear();
  if (engine::Object* items = collectableContainer.Get()) {
    std::vector<ICollectibleItem*> found;
    items->GetComponentsInChildren<ICollectibleItem>(found);
    const glm::vec3 forward = GetTransform().Forward();
    for (ICollectibleItem* item : found) {
      // Items are components by construction; keep a weak handle, since an item may go before its piece.
      _collectibleItems.emplace_back(dynamic_cast<engine::Component*>(item));
      item->Create(forward, type);
    }
  }
  if (engine::Object* gates = gateContainer.Get()) {
    std::vector<IGateGroup*> groups;
    gates->GetComponentsInChildren<IGateGroup>(groups);
    for (IGateGroup* group : groups) group->Create();
  }
}

void StageBase::DeActiveStage() {
  if (engine::Object* items = collectableContainer.Get()) items->SetActive(false);
  if (engine::Object* gates = gateContainer.Get()) gates->SetActive(false);
  if (engine::MeshRenderer* road = _roadRenderer.Get()) road->GetObject().SetActive(false);
  // A copy: a hook run by deactivating may re-parent, and the child list must not change under us.
  const std::vector<engine::Transform*> children = GetTransform().Children();
  // Only direct children are tested; a separator nested deeper goes dark only if something above
  // it is switched off.
  for (engine::Transform* child : children) {
    if (child->GetObject().Layer() == kSeparatorLayer) child->GetObject().SetActive(false);
  }
}

// A null mesh is passed on too, so a caller that wants to keep the template's mesh must not call
// this.
void StageBase::UpdateRoadMesh(const engine::Asset<engine::Mesh>& mesh) {
  if (spline::SplineMesh* road = _roadMesh.Get()) road->SetMesh(0, 0, mesh);
}

void StageBase::UpdateRoadMaterial(const std::shared_ptr<engine::Material>& material) {
  if (engine::MeshRenderer* road = _roadRenderer.Get()) road->SetMaterial(material);
}

void StageBase::UpdateRoadUVType(spline::UVOverride type) {
  if (spline::SplineMesh* road = _roadMesh.Get()) road->SetUVOverride(0, type);
}

}  // namespace vowline::game
