#include "game/flow/finish_controller.h"

#include <glm/gtc/quaternion.hpp>

#include "game/flow/gameplay_controller.h"
#include "game/flow/level.h"
#include "platform/engine/transform.h"
#include "platform/tween/tweens.h"

namespace vowline::game {

void FinishController::Awake() {
  StageBase::Awake();
  groups = GatherPlatformGroups(GetObject());
  for (const auto& group : groups) {
    _looks.clear();
    if (group) group->GetObject().GetComponentsInChildren<PlatformAccessoriesType>(_looks, true);
  }
  _looks.clear();
}

void FinishController::OpenPlatformAccessories(GroupType groupType, GameManager::GameTheme doorType,
                                               bool isGood) {
  for (const auto& group : groups) {
    PlatformGroupType* platform = group.Get();
    if (!platform || platform->groupType != groupType) continue;
    // Gathered once up front: switching a look off hides the looks nested in it from an active-only
    // search, and they still have to be matched.
    _looks.clear();
    platform->GetObject().GetComponentsInChildren<PlatformAccessoriesType>(_looks, true);
    for (PlatformAccessoriesType* look : _looks) look->CloseAccessory();
    for (PlatformAccessoriesType* look : _looks) {
      if (look->gateType == doorType && look->isGood == isGood) look->OpenAccessory();
    }
    _looks.clear();
    return;
  }
}

void FinishController::RotateWeddingCamTarget() {
  engine::Object* target = camTarget.Get();
  if (!target) return;
  engine::Transform& t = target->GetTransform();
  const glm::quat halfTurn = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
  turnTween.Kill();
  turnTween = tween::Rotate(t, halfTurn * t.Rotation(), kCamTargetTurnSeconds);
}

void FinishController::Start() {
  if (CameraControllerBase* cameras = SceneCameraController())
    cameras->SetFinalCameraTargets(camTarget.Get());
}

void FinishController::OnDestroy() { turnTween.Kill(); }

}  // namespace vowline::game
