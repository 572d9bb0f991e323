#pragma once
// A character as the level and the level manager see it: the man slot and the girl slot. The
// characters module's player manager derives from this and carries the operations out through its
// movement, animation and worn items; the game flow never names those classes, so it does not
// depend on them. A character template whose root carries no PlayerSlot cannot be driven, and its
// slot stays empty.

#include <vector>

#include <glm/glm.hpp>

#include "game/flow/game_manager.h"
#include "game/flow/level_road_types.h"
#include "game/flow/stage_contents.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/transform.h"

namespace vowline::spline {
class SplinePath;
}

namespace vowline::game {

class FinishController;
class StageBase;

class PlayerSlot : public engine::Component {
 public:
  // A road ran out / a road began (the character's controller raises them).
  engine::Event<PlayerSlot&, RoadType> OnReachedSplineEnd;
  engine::Event<PlayerSlot&, RoadType> OnSplineStart;
  // The star total after the item was put on, who collected it, where, and the item's own stars.
  engine::Event<int, PlayerSlot&, glm::vec3, int> OnItemCollected;
  // The character walked through a gate; its group is gone by the time this is raised.
  engine::Event<IGate&> OnPassedFromGate;

  // The level's set-up, in this order: the finish piece (final paths), the junction path, the
  // wedding stages, then the own stages, on which the character is placed; then the character's
  // camera gets its target.
  virtual void SetRoads(FinishController* finish, spline::SplinePath* junction,
                        const std::vector<engine::Ref<StageBase>>& weddingStages,
                        const std::vector<engine::Ref<StageBase>>& selfStages) = 0;

  virtual ControllerType GetControllerType() const = 0;
  virtual void UpdateControlType(ControllerType type) = 0;
  virtual void UpdateJunctionOffset(float offset) = 0;
  virtual void SetManagerType(ManagerType type) = 0;
  // The controller is moving / the road it walks.
  virtual bool IsActive() const = 0;
  virtual RoadType CurrentRoad() const = 0;
  virtual float GetTotalStarCount() const = 0;
  // The camera marker that follows the character along its road.
  virtual engine::Transform* Tracker() const = 0;

  virtual void StartConrol() = 0;
  virtual void StartAtJunction() = 0;
  virtual void StartWeddingControl() = 0;
  // The upper-body animation layer stops as the final road begins.
  virtual void StartFinalRoad() = 0;
  virtual void RoadCompleted(GameManager::FinalAction actionType) = 0;

  virtual void Upgrade() = 0;
  virtual void DownGrade() = 0;
  virtual void StartBadSmell() = 0;
  virtual void StartBadFootPrint() = 0;
};

}  // namespace vowline::game
