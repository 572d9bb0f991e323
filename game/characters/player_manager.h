#pragma once
// The root of a character: ties its movement, animation, worn items and effects together, shows
// the body the game manager picked, and carries out what the level asks of the character (start
// walking, wait at the junction, join the wedding road, the final action).
//
// The parts are components of the same template, found through editor references; a part the
// template leaves out is skipped, so a half-built character still loads and can be driven.

#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "game/flow/game_manager.h"
#include "game/flow/level_player_slot.h"
#include "game/flow/level_road_types.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace vowline::game {

class PlayerController;
class PlayerCollisionDetector;
class PlayerAnimationController;
class AccessoryManager;
class ParticleManager;
class CollectibleItemBase;
class GateBase;

// One alternative body of a character, with its clothes and items.
struct CharacterData {
  GameManager::CharacterTypes type = GameManager::CharacterTypes::Normal;
  engine::Ref<engine::Object> renderer;

  void SetRendererState(bool state) const;
};
BOOST_DESCRIBE_STRUCT(CharacterData, (), (type, renderer))

class PlayerManager : public PlayerSlot {
 public:
  engine::Ref<PlayerController> playerController;
  engine::Ref<PlayerCollisionDetector> playerCollisionDetector;
  engine::Ref<PlayerAnimationController> animationController;
  engine::Ref<AccessoryManager> accessoryManager;
  engine::Ref<ParticleManager> particleManager;
  std::vector<CharacterData> characterTypes;
  ManagerType managerType = ManagerType::Runner;

  // Seconds the character takes to turn to the side for its final action.
  static constexpr float kFinalTurnDuration = 0.6f;

  // Queries.
  bool IsManManager() const;
  bool IsUpgradeable() const;
  // The body is a man's (it carries man's items), whatever road it runs: chooses the catalogue side.
  bool IsMenColorful() const;

  // What the character's trigger detector reports. An item of the gold range changes nothing; any
  // other is put on, reported with the new star total, and may turn the character.
  void ItemCollected(CollectibleItemBase& item);
  void ItemCollected(int collectibleId, bool isGood, int starCount, const glm::vec3& position);
  void GatePassed(GateBase& gate);
  void OnSmellPassed(bool good);
  // Another colour of the worn hair; nothing when no hair of the catalogue is worn.
  void OnHairColorChangerPassed();

  // Shows the first body of the type the game manager picked for this character, hides the rest.
  void InitCharacters();

  void StartGoodSmell();
  // Puts on the full three-star outfit of the current theme (the waiting character's dress).
  void UpdateStartCollectibles();

  // PlayerSlot.
  void SetRoads(FinishController* finish, spline::SplinePath* junction,
                const std::vector<engine::Ref<StageBase>>& weddingStages,
                const std::vector<engine::Ref<StageBase>>& selfStages) override;
  ControllerType GetControllerType() const override;
  void UpdateControlType(ControllerType type) override;
  void UpdateJunctionOffset(float offset) override;
  void SetManagerType(ManagerType type) override { managerType = type; }
  bool IsActive() const override;
  RoadType CurrentRoad() const override;
  float GetTotalStarCount() const override;
  engine::Transform* Tracker() const override;

  void StartConrol() override;
  void StartAtJunction() override;
  void StartWeddingControl() override;
  void StartFinalRoad() override;
  void RoadCompleted(GameManager::FinalAction actionType) override;

  void Upgrade() override;
  void DownGrade() override;
  void StartBadSmell() override;
  void StartBadFootPrint() override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Controller_OnReachedSplineEnd(PlayerSlot* manager, RoadType road);
  void Controller_OnSplineStart(PlayerSlot* manager, RoadType road);
  // The object the animation moves, which turns for the final action.
  engine::Transform* FinalTurnTarget() const;
  void BindAnimatorTo(engine::Object* body);
  void BindController();
  void UnbindController();
  void BindDetector();
  void UnbindDetector();

  engine::Ref<PlayerController> _boundController;
  engine::Ref<PlayerCollisionDetector> _boundDetector;
  mutable int _isMenColorful = -1;  // unknown until first asked; the items never change
};

BOOST_DESCRIBE_STRUCT(PlayerManager, (PlayerSlot),
                      (playerController, playerCollisionDetector, animationController, accessoryManager,
                       particleManager, characterTypes, managerType))

// Registers the player manager, the particle manager and the worn-items component.
void RegisterManagerTypes();

}  // namespace vowline::game
