/*
 * Sets up the road pieces of one level for the game mode and connects them with the two
 * characters. Initialize has to come before SetPlayers, which hands out the road lists, junction
 * and finish piece stored there. A character's road event then goes through the Fire_ methods to
 * the level manager, whose decisions come back as calls such as StartWeddingControl. LateUpdate
 * meanwhile keeps the wedding camera's target between the two.
 */
#include "game/flow/level.h"

#include <utility>

#include <glm/glm.hpp>

#include "game/flow/game_manager.h"
#include "game/flow/gameplay_controller.h"
#include "game/flow/junction_data.h"
#include "game/flow/level_player_slot.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace vowline::game {
namespace {

using GameMode = GameManager::GameMode;

// Without a game manager (a level built on its own, as the build check does) both characters run.
GameMode CurrentGameMode() {
  const GameManager* manager = GameManager::Instance();
  return manager ? manager->gameMode : GameMode::BothPlaying;
}

}  // namespace

void Level::Initialize(std::vector<engine::Ref<StageBase>> manList,
                       std::vector<engine::Ref<StageBase>> girlList,
                       std::vector<engine::Ref<StageBase>> weddingList, engine::Ref<JunctionData> junction,
                       engine::Ref<FinishController> finish) {
  manStages = std::move(manList);
  girlStages = std::move(girlList);
  weddingStages = std::move(weddingList);
  junctionData = junction;
  finishController = finish;

  if (FinishController* f = finishController.Get()) f->Initialize(CollectibleTypeBase::Game);
  // Read once for the whole set-up. GirlPlaying switches off the man's pieces, ManPlaying the
  // girl's, and BothPlaying neither; the wedding pieces are used in every mode.
  const GameMode mode = CurrentGameMode();
  for (const auto& stage : manStages) {
    if (!stage) continue;
    if (mode == GameMode::GirlPlaying) {
      stage->DeActiveStage();
    } else {
      stage->Initialize(CollectibleTypeBase::Man);
    }
  }
  for (const auto& stage : girlStages) {
    if (!stage) continue;
    if (mode == GameMode::ManPlaying) {
      stage->DeActiveStage();
    } else {
      stage->Initialize(CollectibleTypeBase::Girl);
    }
  }
  for (const auto& stage : weddingStages) {
    if (stage) stage->Initialize(CollectibleTypeBase::Game);
  }
}

void Level::SetPlayers(PlayerSlot* manManager, PlayerSlot* girlManager) {
  // Has to run while the old slots are still stored: after the assignments below they could not be
  // reached, and a repeated call with the same slots would subscribe twice.
  Unsubscribe();
  _manManager = manManager;
  _girlManager = girlManager;
  const JunctionData* junction = junctionData.Get();
  if (manManager) {
    manManager->SetRoads(finishController.Get(),
                         junction ? junction->Junction(JunctionData::kManJunction) : nullptr, weddingStages,
                         manStages);
  }
  if (girlManager) {
    girlManager->SetRoads(finishController.Get(),
                          junction ? junction->Junction(JunctionData::kGirlJunction) : nullptr, weddingStages,
                          girlStages);
  }

  // This runs after the level manager has made the characters, so in a one-runner mode these types
  // replace the ones CreateColorfulManagers gave. In BothPlaying the earlier types stand.
  const GameMode mode = CurrentGameMode();
  if (mode == GameMode::GirlPlaying) {
    if (manManager) manManager->SetManagerType(ManagerType::Waiter);
    if (girlManager) girlManager->SetManagerType(ManagerType::Runner);
    if (manManager) manManager->StartAtJunction();
  } else if (mode == GameMode::ManPlaying) {
    if (girlManager) girlManager->SetManagerType(ManagerType::Waiter);
    if (manManager) manManager->SetManagerType(ManagerType::Runner);
    if (girlManager) girlManager->StartAtJunction();
  }

  SetWeddingCamera();
  SetHelloCamera();

  // Subscribed last, so a road event raised while the waiter is placed at the junction is not
  // passed on.
  for (PlayerSlot* slot : {manManager, girlManager}) {
    if (slot) slot->OnReachedSplineEnd.Subscribe(this, &Level::Fire_OnPlayerFinished);
  }
  for (PlayerSlot* slot : {manManager, girlManager}) {
    if (slot) slot->OnSplineStart.Subscribe(this, &Level::Fire_OnPlayerStarted);
  }
}

void Level::StartManControl() {
  if (PlayerSlot* man = _manManager.Get()) man->StartConrol();
}

void Level::StartGirlControl() {
  if (PlayerSlot* girl = _girlManager.Get()) girl->StartConrol();
}

// The level manager asks for this from inside a character's own road end event. Waiting for the
// end of the frame lets that event finish before the same character is sent on to its next road.
void Level::StartWeddingControl() { StartRoutine(WeddingControlAtEndOfFrame()); }

engine::Routine Level::WeddingControlAtEndOfFrame() {
  co_await engine::EndOfFrame{};
  if (PlayerSlot* girl = _girlManager.Get()) girl->StartWeddingControl();
  if (PlayerSlot* man = _manManager.Get()) man->StartWeddingControl();
}

void Level::RotateWeddingCamTarget() {
  if (FinishController* finish = finishController.Get()) finish->RotateWeddingCamTarget();
}

void Level::Fire_OnPlayerFinished(PlayerSlot& manager, RoadType finishedRoad) {
  OnPlayerFinishedRoad.Raise(manager, finishedRoad);
}

void Level::Fire_OnPlayerStarted(PlayerSlot& manager, RoadType road) {
  OnPlayerStartedRoad.Raise(manager, road);
}

void Level::SetWeddingCamera() {
  // A second call would otherwise leave the earlier target in the scene, since the field is
  // overwritten next.
  if (engine::Object* old = weddingCamTarget.Get()) GetWorld().Destroy(*old);
  weddingCamTarget = &GetWorld().CreateObject("WeddingCamTarget");
  if (CameraControllerBase* cameras = SceneCameraController())
    cameras->SetWeddingCameraTargets(weddingCamTarget.Get());
}

void Level::SetHelloCamera() {
  const JunctionData* junction = junctionData.Get();
  CameraControllerBase* cameras = SceneCameraController();
  if (junction && cameras) cameras->SetHelloCameraTargets(junction->camTarget.Get());
}

CameraControllerBase* SceneCameraController() {
  const GameManager* game = GameManager::Instance();
  const GameplayController* gameplay = game ? game->gameplayController.Get() : nullptr;
  return gameplay ? gameplay->cameraController.Get() : nullptr;
}

PlayerSlot* Level::ManManager() const { return _manManager.Get(); }
PlayerSlot* Level::GirlManager() const { return _girlManager.Get(); }

void Level::LateUpdate() {
  engine::Object* target = weddingCamTarget.Get();
  const PlayerSlot* man = _manManager.Get();
  const PlayerSlot* girl = _girlManager.Get();
  // With only one character, or a character without a tracker, the target stays where it was.
  if (!target || !man || !girl) return;
  const engine::Transform* a = man->Tracker();
  const engine::Transform* b = girl->Tracker();
  if (!a || !b) return;
  engine::Transform& t = target->GetTransform();
  // Trackers at (-2, 0, 10) and (2, 0, 14) put the target at (0, 0, 12).
  const glm::vec3 position = 0.5f * (a->Position() + b->Position());
  t.SetPosition(position);
  // The sum needs no normalising because only its direction is used: (0, 0, 1) and (1, 0, 0) give
  // (1, 0, 1), halfway between the two. The threshold below applies to the squared length, so it
  // stands for a length of 0.0001.
  const glm::vec3 forward = a->Forward() + b->Forward();
  // Two trackers facing exactly apart have no average direction; keep the last one.
  if (glm::dot(forward, forward) > 1e-8f) t.LookAt(position + forward, glm::vec3(0, 1, 0));
}

// Enabling the level again does not bring the subscriptions back; only SetPlayers makes them.
void Level::OnDisable() { Unsubscribe(); }

void Level::OnDestroy() {
  if (engine::Object* target = weddingCamTarget.Get()) GetWorld().Destroy(*target);
}

void Level::Unsubscribe() {
  for (PlayerSlot* slot : {_manManager.Get(), _girlManager.Get()}) {
    if (!slot) continue;
    slot->OnReachedSplineEnd.UnsubscribeOwner(this);
    slot->OnSplineStart.UnsubscribeOwner(this);
  }
}

}  // namespace vowline::game
