#pragma once
// Moves one character along its roads: its own stages, its junction path to the meeting point, the
// shared wedding stages and its final path on the finish piece. The root of the character follows
// the centre line of the current path at a constant speed and turns with it; `player`, `tracker`
// and `tracker2` are children of the root whose local x is the lateral offset from the centre line.
// A horizontal drag moves the target offset within limits, the shown offset follows it smoothly,
// the body yaws a little towards the drag and road separators (physics layer 10) push it back to
// its side. A road type that begins raises OnSplineStart; a sequence of paths that runs out raises
// OnReachedSplineEnd with the road type that was being walked. The level and the level manager
// decide from those what comes next.
//
// Nothing of this allocates per frame: the separator query writes into a buffer made with the
// component, and the events allocate nothing when raised.
//
// While the world's debug lines are shown it draws its separator test: the sphere's ring on the
// ground, yellow while clear and red while touching, and the boxes of the separators it touches.

#include <array>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "game/characters/controller_data.h"
#include "game/flow/level_road_types.h"
#include "platform/engine/collider.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"

namespace vowline::spline {
class SplinePath;
struct SplineSample;
}  // namespace vowline::spline

namespace vowline::game {

class FinishController;
class PlayerSlot;
class StageBase;

class PlayerController : public engine::Component {
 public:
  using ControllerType = game::ControllerType;
  using RoadType = game::RoadType;

  static constexpr std::size_t kCollisionSlots = 10;
  static constexpr std::uint32_t kSeparatorMask = engine::LayerBit(10);  // 1024

  // ---- editor fields ----
  engine::Ref<engine::Object> player;    // the visible character; carries a capsule collider
  engine::Ref<engine::Object> tracker;   // camera target marker, takes trackerCoef of the offset
  engine::Ref<engine::Object> tracker2;  // marker that follows the full offset
  engine::Asset<ControllerData> data;
  float startOffset = 0.0f;  // lateral offset at which a sequence of paths is entered

  // ---- state read by the level manager and the player manager ----
  bool isActive = false;
  ControllerType activeType = ControllerType::man;
  RoadType currentRoad = RoadType::self;
  std::vector<engine::Ref<StageBase>> selfStages;
  std::vector<engine::Ref<StageBase>> weddingStages;
  engine::Ref<spline::SplinePath> junctionSpline;
  float junctionOffset = 0.0f;

  BOOST_DESCRIBE_CLASS(PlayerController, (engine::Component),
                       (player, tracker, tracker2, data, startOffset, activeType, junctionOffset), (), ())

  // Both carry the owning manager (null before SetManager) and the road type.
  engine::Event<PlayerSlot*, RoadType> OnReachedSplineEnd;
  engine::Event<PlayerSlot*, RoadType> OnSplineStart;

  // ---- set-up, in the level's order ----
  void SetManager(PlayerSlot* manager);
  void SetFinishController(FinishController* finishController);
  void SetJunction(spline::SplinePath* junction);
  void SetWeddingStages(const std::vector<engine::Ref<StageBase>>& stages);
  void SetSelfStages(const std::vector<engine::Ref<StageBase>>& stages);
  // Hands `tracker` to the scene's camera controller as the man's or the girl's camera target.
  void SetCamera();
  void InitVars();

  void StartPlaying();
  void StopPlaying() { isActive = false; }
  // Places a character that waits at the meeting point, standing at the first wedding stage.
  void StartAtJunction();
  void StartWeddingControl();
  void SetWeddingOffsets();
  void GoToJunction();
  void UpdateRoadType(RoadType road);

  float GetNextStepDistance() const;
  // Distance left to the current path's end, but never more than 1.
  float GetSplineFinishDistance() const;

  // ---- read-outs ----
  const ControllerData& Data() const;
  spline::SplinePath* CurrentSpline() const;
  engine::Transform* Tracker() const;
  PlayerSlot* Manager() const;
  double Percent() const { return _percent; }
  float TotalTravel() const { return _totalTravel; }
  float Offset() const { return _offset; }
  float CurrentOffset() const { return _currentOffset; }
  float MinOffset() const { return _minOffset; }
  float MaxOffset() const { return _maxOffset; }
  float Rotation() const { return _rotation; }
  int SplineIndex() const { return _splineIndex; }
  bool IsRoadFinished() const { return _isRoadFinished; }

 protected:
  void Update() override;
  void OnDestroy() override;
  virtual void Fire_OnReachedSplineEnd();

 private:
  void InitSplines(const std::vector<engine::Ref<StageBase>>& stages);
  void PositionPlayerInitially(float distance);
  void Move();
  bool GetNextSpline();
  void SetFinalPose();
  void GoFinalStage();
  void ContinueControl();
  void SyncPlayerMotion(const glm::vec3& point, const spline::SplineSample& sample);
  void UpdateOffset(float multiplier);
  void MoveHorizontal(bool force);
  void SetLookDirection();
  void UpdateRotation(engine::Transform& target, const spline::SplineSample& sample);
  void CheckSeparatorCollision();
  void DrawSeparatorTest(const glm::vec3& center, float radius, std::size_t hits) const;
  bool IsSeparateToRight(const engine::Collider& separator, const glm::vec3& point) const;
  float GetSeparatorOffset(const engine::Collider& separator) const;
  void SetLocalX(engine::Object* object, float x);

  engine::Ref<FinishController> _finishController;
  engine::Ref<spline::SplinePath> _currentSpline;
  engine::Ref<PlayerSlot> _manager;
  engine::Ref<engine::CapsuleCollider> playerCollider;
  engine::Transform* _transform = nullptr;
  std::vector<engine::Ref<StageBase>> _currentStages;
  std::array<engine::Collider*, kCollisionSlots> collisionArray{};

  bool _getInput = false;
  bool _isRoadFinished = false;
  double _percent = 0.0;
  float _rotation = 0.0f;
  float _currentSpeed = 0.0f;
  float _minOffset = 0.0f;
  float _maxOffset = 0.0f;
  float _horizontalCurrentSpeed = 0.0f;
  float _totalTravel = 0.0f;
  float _delta = 0.0f;
  float _offset = 0.0f;
  float _currentOffset = 0.0f;
  int _splineIndex = 0;
};

void RegisterControllerTypes();

}  // namespace vowline::game
