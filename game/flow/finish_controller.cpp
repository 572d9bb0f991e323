/*
 * Prepares the finish piece's platforms when it awakes, offers its camera target to the scene's
 * camera controller at start, and on request dresses a platform or turns that target. The scratch
 * list is sized from the gathered groups, so gathering has to come first.
 */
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
  SizeLookScratch(groups, _looks);
}

void FinishController::OpenPlatformAccessories(GroupType groupType, GameManager::GameTheme doorType,
                                               bool isGood) {
  game::OpenPlatformAccessories(groups, groupType, doorType, isGood, _looks);
}

void FinishController::RotateWeddingCamTarget() {
  engine::Object* target = camTarget.Get();
  if (!target) return;
  engine::Transform& t = target->GetTransform();
  const glm::quat halfTurn = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
  // A call during a running turn drops the old tween, and the new half turn is measured from the
  // rotation the target has at that moment.
  turnTween.Kill();
  turnTween = tween::Rotate(t, halfTurn * t.Rotation(), kCamTargetTurnSeconds);
}

void FinishController::Start() {
  if (CameraControllerBase* cameras = SceneCameraController())
    cameras->SetFinalCameraTargets(camTarget.Get());
}

void FinishController::OnDestroy() { turnTween.Kill(); }

}  // namespace vowline::game
