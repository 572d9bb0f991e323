#pragma once
// A built level: its three roads (the man's, the girl's and the wedding road, each a list of road
// pieces in road order), the junction data of its junction piece and its finish piece. It prepares
// the pieces for the game mode, hands each character its roads, passes the characters' road start
// and road end events on to the level manager, and keeps the wedding camera's target between the
// two characters.

#include <vector>

#include <boost/describe.hpp>

#include "game/flow/finish_controller.h"
#include "game/flow/junction_data.h"
#include "game/flow/level_road_types.h"
#include "game/flow/stage_base.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace vowline::game {

class CameraControllerBase;

class PlayerSlot;

class Level : public engine::Component {
 public:
  engine::Ref<FinishController> finishController;
  std::vector<engine::Ref<StageBase>> manStages;
  std::vector<engine::Ref<StageBase>> girlStages;
  std::vector<engine::Ref<StageBase>> weddingStages;
  engine::Ref<JunctionData> junctionData;
  // Made by SetPlayers at the scene root; removed together with the level.
  engine::Ref<engine::Object> weddingCamTarget;

  engine::Event<PlayerSlot&, RoadType> OnPlayerFinishedRoad;
  engine::Event<PlayerSlot&, RoadType> OnPlayerStartedRoad;

  // Stores the pieces and sets them up for the current game mode: the roads of a character who does
  // not run are hidden, the others are initialised for whoever runs them.
  void Initialize(std::vector<engine::Ref<StageBase>> manList, std::vector<engine::Ref<StageBase>> girlList,
                  std::vector<engine::Ref<StageBase>> weddingList, engine::Ref<JunctionData> junction,
                  engine::Ref<FinishController> finish);
  // Either slot may be empty; what concerns an empty slot is skipped.
  void SetPlayers(PlayerSlot* manManager, PlayerSlot* girlManager);
  void StartManControl();
  void StartGirlControl();
  // At the end of this frame both characters start the wedding road, the girl slot first.
  void StartWeddingControl();
  void RotateWeddingCamTarget();
  void Fire_OnPlayerFinished(PlayerSlot& manager, RoadType finishedRoad);
  void Fire_OnPlayerStarted(PlayerSlot& manager, RoadType road);
  void SetWeddingCamera();
  void SetHelloCamera();

  PlayerSlot* ManManager() const;
  PlayerSlot* GirlManager() const;

 protected:
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine WeddingControlAtEndOfFrame();
  void Unsubscribe();

  engine::Ref<PlayerSlot> _manManager;
  engine::Ref<PlayerSlot> _girlManager;
};

// The scene's camera controller, through the game manager's gameplay controller; null when absent.
CameraControllerBase* SceneCameraController();

}  // namespace vowline::game
