/*
 * Walks a character along spline roads: the object's own transform follows the path, while a body
 * object and two tracker markers are shifted sideways in local space. Each frame advances the
 * travelled distance, turns the drag into a target offset, eases the body towards it and tests for
 * separators. The road type runs self, junction, wedding, final. Self and wedding roads are
 * sequences of stages chained end to start; junction and final are single paths. SetSelfStages
 * places the character, and StartPlaying must follow before Update does anything. Listeners learn
 * of road starts and ends through two events.
 */
#include "game/characters/player_controller.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include <boost/describe/enum_to_string.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/flow/finish_controller.h"
#include "game/flow/game_manager.h"
#include "game/flow/gameplay_controller.h"
#include "game/flow/level_player_slot.h"
#include "game/flow/stage_base.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/reflection.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/spline/spline_path.h"
#include "platform/tween/tweens.h"
#include "utilities/debug_lines.h"
#include "utilities/input_handler.h"
#include "utilities/tide_helpers.h"

namespace vowline::game {

namespace {

// How far ahead of the placement point the initial facing is taken.
constexpr double kLookAheadPercent = 0.005;

// Crossed limits still give a defined result: with lo above hi it returns hi, where std::clamp
// would be undefined. The wedding road moves one limit towards the other, so this can matter.
float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

// Clamping t keeps a long frame from overshooting: 0.2 s at a lerp speed of 10 gives t = 2, which
// lands exactly on the target.
float Lerp(float from, float to, float t) { return from + (to - from) * Clamp(t, 0.0f, 1.0f); }

}  // namespace

const ControllerData& PlayerController::Data() const {
  // A character without its tuning asset still moves, with the values a new asset starts with.
  static const ControllerData kDefaults{};
  return data ? *data : kDefaults;
}

spline::SplinePath* PlayerController::CurrentSpline() const { return _currentSpline.Get(); }
PlayerSlot* PlayerController::Manager() const { return _manager.Get(); }

engine::Transform* PlayerController::Tracker() const {
  engine::Object* object = tracker.Get();
  return object ? &object->GetTransform() : nullptr;
}

// ---- set-up ----

void PlayerController::SetManager(PlayerSlot* manager) { _manager = manager; }
void PlayerController::SetFinishController(FinishController* finishController) {
  _finishController = finishController;
}
void PlayerController::SetJunction(spline::SplinePath* junction) { junctionSpline = junction; }
void PlayerController::SetWeddingStages(const std::vector<engine::Ref<StageBase>>& stages) {
  weddingStages = stages;
}

// The order matters. InitVars supplies the transform that PositionPlayerInitially needs, and
// InitSplines picks the path and sets the body's local x, from which the tracker's sideways
// position is then taken.
void PlayerController::SetSelfStages(const std::vector<engine::Ref<StageBase>>& stages) {
  selfStages = stages;
  UpdateRoadType(RoadType::self);
  InitVars();
  InitSplines(selfStages);
  PositionPlayerInitially(Data().startDistance);
}

void PlayerController::SetCamera() {
  GameManager* gameManager = GameManager::Instance();
  GameplayController* gameplay = gameManager ? gameManager->gameplayController.Get() : nullptr;
  CameraControllerBase* camera = gameplay ? gameplay->cameraController.Get() : nullptr;
  if (!camera) {
    engine::Log::Warning(GetObject().Name() + ": no camera controller to hand the camera target to");
    return;
  }
  if (activeType == ControllerType::girl) {
    camera->SetGirlCameraTargets(tracker.Get());
  } else {
    camera->SetManCameraTargets(tracker.Get());
  }
}

// Caches the lookups used each frame. Without a body or a capsule on it the collider stays null,
// and the separator test is then skipped.
void PlayerController::InitVars() {
  _transform = &GetTransform();
  engine::Object* body = player.Get();
  playerCollider = body ? body->GetComponent<engine::CapsuleCollider>() : nullptr;
}

// Resets the sideways limits from the tuning data, so a call after SetWeddingOffsets would undo
// the narrowing done there.
void PlayerController::StartPlaying() {
  const ControllerData& d = Data();
  isActive = true;
  _getInput = true;
  _currentSpeed = d.moveSpeed;
  _minOffset = d.clampLimitMin;
  _maxOffset = d.clampLimitMax;
  _horizontalCurrentSpeed = d.horizontalSpeed;
}

// Places the character at the start of the first wedding stage and holds it there: the finished
// flag set at the end stops Update until StartWeddingControl clears it. The forced move comes
// after InitSplines because that call puts the offset back to startOffset.
void PlayerController::StartAtJunction() {
  UpdateRoadType(RoadType::junction);
  InitSplines(weddingStages);
  PositionPlayerInitially(0.0f);
  _offset = junctionOffset;
  MoveHorizontal(true);
  _isRoadFinished = true;
}

void PlayerController::StartWeddingControl() {
  // InitSplines reads startOffset, so it has to be changed first for the character to enter the
  // wedding road at its junction position.
  startOffset = junctionOffset;
  UpdateRoadType(RoadType::wedding);
  InitSplines(weddingStages);
  SetWeddingOffsets();
  _isRoadFinished = false;
}

// Changes the limits in place, so a second call without StartPlaying in between narrows them
// again. With junctionOffset 1.5 in size and limits of -4 to 4, the spacing is 3: the girl gets -1
// to 4 and the man -4 to 1, and both reach their limits at the same drag.
void PlayerController::SetWeddingOffsets() {
  // Both characters read the same drag on the wedding road; narrowing the limit on the partner's
  // side keeps their spacing when one of them meets a limit.
  const float spacing = 2.0f * std::abs(junctionOffset);
  if (activeType == ControllerType::girl) {
    _minOffset += spacing;
  } else {
    _maxOffset -= spacing;
  }
}

// Makes the same switch as the end of the self road in Move. If a listener calls it during the end
// event, Move finds the road type already changed and does not raise the start event twice.
void PlayerController::GoToJunction() {
  if (currentRoad != RoadType::self) return;
  UpdateRoadType(RoadType::junction);
  _isRoadFinished = false;
  _currentSpline = junctionSpline;
}

// The event goes out with the new road type set but before callers choose the new path, so a
// listener that asks for the current spline still gets the previous one.
void PlayerController::UpdateRoadType(RoadType road) {
  currentRoad = road;
  OnSplineStart.Raise(_manager.Get(), road);
}

void PlayerController::Fire_OnReachedSplineEnd() {
  engine::Log::Info(GetObject().Name() + " " + boost::describe::enum_to_string(currentRoad, "?"));
  OnReachedSplineEnd.Raise(_manager.Get(), currentRoad);
}

float PlayerController::GetNextStepDistance() const { return _currentSpeed * engine::Time::deltaTime(); }

// Looks at most 1 unit ahead: with 0.4 left it returns 0.4, with 30 left it returns 1. Without a
// path the result is 0.
float PlayerController::GetSplineFinishDistance() const {
  const spline::SplinePath* path = _currentSpline.Get();
  if (!path) return 0.0f;
  float moved = 0.0f;
  path->Travel(_percent, 1.0f, moved);
  return moved;
}

// ---- per frame ----

void PlayerController::Update() {
  // A speed of zero stops the sideways control and the separator test too, not just the walk.
  if (!isActive || _currentSpeed == 0.0f || _isRoadFinished) return;
  if (!_transform) InitVars();
  Move();
  UpdateOffset(1.0f);
  MoveHorizontal(false);
  CheckSeparatorCollision();
}

// Resets the stage index and offsets but not the travelled distance. That is zeroed either by
// PositionPlayerInitially or by reaching the end of the preceding path.
void PlayerController::InitSplines(const std::vector<engine::Ref<StageBase>>& stages) {
  _splineIndex = 0;
  _currentStages = stages;
  StageBase* first = _currentStages.empty() ? nullptr : _currentStages.front().Get();
  _currentSpline = first ? first->RoadSpline() : nullptr;
  if (first) {
    first->StartStage();
  } else {
    engine::Log::Warning(GetObject().Name() + ": a road without stages to walk");
  }
  _offset = _currentOffset = startOffset;
  SetLocalX(player.Get(), _currentOffset);
}

void PlayerController::PositionPlayerInitially(float distance) {
  const spline::SplinePath* path = _currentSpline.Get();
  if (!path || !_transform) return;
  _totalTravel = distance;
  const double f = path->Travel(0.0, distance);
  _percent = f;
  const glm::vec3 p = path->EvaluatePosition(f);
  const glm::vec3 q = path->EvaluatePosition(std::min(f + kLookAheadPercent, 1.0));
  // The null entry stands for the character's own transform. It goes first because moving it later
  // would carry along any marker that hangs below it.
  for (engine::Object* object : {static_cast<engine::Object*>(nullptr), tracker2.Get(), tracker.Get()}) {
    engine::Transform& t = object ? object->GetTransform() : *_transform;
    t.SetPosition(p);
    // At the very end of the path both points coincide and give no direction to face, so the
    // rotation is left alone.
    if (q != p) t.LookAt(q);
  }
  if (engine::Object* marker = tracker.Get()) {
    const engine::Object* body = player.Get();
    const float x = body ? body->GetTransform().LocalPosition().x : 0.0f;
    SetLocalX(marker, x * Data().trackerCoef);
  }
}

void PlayerController::Move() {
  const spline::SplinePath* path = _currentSpline.Get();
  if (!path) return;
  const float step = GetNextStepDistance();
  // The end test compares the step with what is left of the path, looked at as far as the step
  // reaches; a long frame that stays on the path therefore does not skip the rest of the stage.
  float left = 0.0f;
  path->Travel(_percent, std::max(step, 1.0f), left);
  // GetNextSpline runs only when the step overruns the path, and it changes state even when it
  // fails: the index moves on and the percent returns to 0.
  if (step > left && !GetNextSpline()) {
    _isRoadFinished = true;
    Fire_OnReachedSplineEnd();
    // Checked after the end event, which must still report the road that ended. The junction is
    // walked on without a pause, whereas the end of the junction leaves the finished flag set.
    if (currentRoad == RoadType::self) {
      UpdateRoadType(RoadType::junction);
      _isRoadFinished = false;
      _currentSpline = junctionSpline;
    }
    GoFinalStage();
    return;
  }
  path = _currentSpline.Get();
  if (!path) return;
  // The travelled distance is the leading value and the percent is derived from it, measured from
  // the path's start. After a stage change it begins negative, which carries the overrun across
  // the seam.
  _totalTravel += step;
  _percent = path->Travel(0.0, _totalTravel);
  const spline::SplineSample s = path->Evaluate(_percent);
  _transform->SetPosition(s.position);
  UpdateRotation(*_transform, s);
}

bool PlayerController::GetNextSpline() {
  const spline::SplinePath* path = _currentSpline.Get();
  const float rest = path ? path->CalculateLength(_percent, 1.0) : 0.0f;
  // The unwalked rest is stored as a debt that Move pays with the current step: with 0.1 left and
  // a step of 0.3, the character starts 0.2 into the next path and loses no distance.
  _totalTravel = -rest;
  _percent = 0.0;
  _splineIndex += 1;
  const auto count = static_cast<int>(_currentStages.size());
  StageBase* next =
      _splineIndex < count ? _currentStages[static_cast<std::size_t>(_splineIndex)].Get() : nullptr;
  spline::SplinePath* nextPath = next ? next->RoadSpline() : nullptr;
  if (!nextPath) {
    // Past the last stage (the junction and final paths come here too, beyond their sequence), or
    // a stage that is gone: the sequence ends at the current path's end.
    if (_splineIndex < count)
      engine::Log::Warning(GetObject().Name() + ": a stage without a road ends the road");
    SetFinalPose();
    return false;
  }
  // The index has just been raised, so index - 1 is at least 0. The old stage is finished before
  // the next one starts; the last stage of a sequence gets no FinishStage from here.
  if (StageBase* previous = _currentStages[static_cast<std::size_t>(_splineIndex - 1)].Get()) {
    previous->FinishStage();
  }
  _currentSpline = nextPath;
  next->StartStage();
  return true;
}

void PlayerController::SetFinalPose() {
  const spline::SplinePath* path = _currentSpline.Get();
  if (path && _transform) {
    const spline::SplineSample s = path->Evaluate(1.0);
    _transform->SetPosition(s.position);
    _transform->LookAt(s.position + s.forward, s.up);
  }
  // Drops the negative rest left by GetNextSpline, so whichever path follows is walked from its
  // start.
  _totalTravel = 0.0f;
}

// Acts only when the wedding road has just ended; the end of the final road passes through here
// unchanged and stays finished. Without a finish piece the path is null, and Move then leaves the
// character where it stands.
void PlayerController::GoFinalStage() {
  if (currentRoad != RoadType::wedding) return;
  UpdateRoadType(RoadType::final);
  const FinishController* finish = _finishController.Get();
  if (!finish) engine::Log::Warning(GetObject().Name() + ": no finish piece to walk on to");
  _currentSpline = !finish                             ? nullptr
                   : activeType == ControllerType::man ? finish->manRoad.Get()
                                                       : finish->girlRoad.Get();
  ContinueControl();
}

// Measures how far the character stands from the new path and takes that as its sideways offset,
// so the body keeps its side when the transform moves onto the path. UpdateOffset then steers it
// to the centre.
void PlayerController::ContinueControl() {
  const spline::SplinePath* path = _currentSpline.Get();
  if (path && _transform) {
    const glm::vec3 point = _transform->Position();
    SyncPlayerMotion(point, path->Project(point, 0.0, 1.0));
  }
  _isRoadFinished = false;
}

void PlayerController::SyncPlayerMotion(const glm::vec3& point, const spline::SplineSample& sample) {
  glm::vec3 v = sample.position - point;
  v.y = 0.0f;
  const float length = glm::length(v);
  // If the path lies to the right, the character is left of it and the offset is negative: 2 units
  // to the right gives -2. The length test avoids dividing by zero when the character is already
  // on the path.
  const float sign = length > 0.0f && glm::dot(v / length, sample.right) > 0.0f ? -1.0f : 1.0f;
  _offset = _currentOffset = length * sign;
  MoveHorizontal(false);
}

void PlayerController::UpdateOffset(float multiplier) {
  // With input off the target stays as it was, and the fixed junction and final offsets are not
  // applied either.
  if (!_getInput) return;
  switch (currentRoad) {
    case RoadType::junction:
      _offset = junctionOffset;
      return;
    case RoadType::final:
      _offset = 0.0f;
      return;
    case RoadType::self:
    case RoadType::wedding:
      break;
  }
  _delta = utilities::InputHandler::DeltaMouseInchesPosition().x * _horizontalCurrentSpeed * multiplier;
  _offset = Clamp(_offset + _delta, _minOffset, _maxOffset);
}

// Eases the body towards the target, or jumps there when forced. At 0.02 s and a lerp speed of 10,
// a body at 0 with target 1 moves to 0.2. Both markers copy the body's local height and depth, the
// tracker with its sideways shift scaled by trackerCoef.
void PlayerController::MoveHorizontal(bool force) {
  const float dt = engine::Time::deltaTime();
  const ControllerData& d = Data();
  _currentOffset = force ? _offset : Lerp(_currentOffset, _offset, dt * d.horizontalMoveLerpSpeed);
  engine::Object* body = player.Get();
  const glm::vec3 local = body ? body->GetTransform().LocalPosition() : glm::vec3(0.0f);
  if (body) body->GetTransform().SetLocalPosition({_currentOffset, local.y, local.z});
  if (engine::Object* marker = tracker2.Get())
    marker->GetTransform().SetLocalPosition({_currentOffset, local.y, local.z});
  if (engine::Object* marker = tracker.Get()) {
    marker->GetTransform().SetLocalPosition({_currentOffset * d.trackerCoef, local.y, local.z});
  }
  SetLookDirection();
}

void PlayerController::SetLookDirection() {
  const ControllerData& d = Data();
  // The drag adds to the turn, the clamp bounds it, and the last step pulls it back to 0, so the
  // body faces forward again once the drag stops.
  _rotation += _delta * d.lookDirectionMultiplier;
  _rotation = Clamp(_rotation, d.lookRotationClamp.x, d.lookRotationClamp.y);
  _rotation = Lerp(_rotation, 0.0f, d.localLookLerp * engine::Time::deltaTime());
  if (engine::Object* body = player.Get()) {
    body->GetTransform().SetLocalRotation(engine::EulerToQuat({0.0f, _rotation, 0.0f}));
  }
}

// Blends the quaternions component by component. The blend of two different rotations is generally
// shorter than unit length, hence the normalizing before it is used as a rotation.
void PlayerController::UpdateRotation(engine::Transform& target, const spline::SplineSample& sample) {
  const float t = std::min(engine::Time::deltaTime() * Data().rotationLerpSpeed, 1.0f);
  const glm::quat from = target.Rotation();
  const glm::quat& to = sample.rotation;
  const glm::quat blended(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                          from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t);
  target.SetRotation(glm::normalize(blended));
}

// Runs after MoveHorizontal so that the sphere is tested at the body's new position. Of several
// separators touched, just the first one reported pushes back.
void PlayerController::CheckSeparatorCollision() {
  const engine::CapsuleCollider* capsule = playerCollider.Get();
  engine::Object* body = player.Get();
  if (!capsule || !body || !_transform) return;
  const ControllerData& d = Data();
  const float r = capsule->radius + d.checkRadiusOffset;
  const glm::vec3 c = body->GetTransform().Position();
  const std::size_t hits =
      GetWorld().Physics().OverlapSphere(c, r, std::span<engine::Collider*>(collisionArray), kSeparatorMask);
  // Drawn before the early return, so the ring also shows while nothing is touched.
  if (utilities::DebugLines::Shown(GetWorld())) DrawSeparatorTest(c, r, hits);
  if (hits == 0) return;
  const engine::Collider& separator = *collisionArray[0];
  const bool right = IsSeparateToRight(separator, c);
  const float offset = GetSeparatorOffset(separator);
  // The separator's width across the road, from its own oriented shape: a world-axis box of a long
  // separator on a turned piece would take in most of its length and throw the runner across the road.
  const float w = 2.0f * separator.GetWorldShape().HalfExtentAlong(_transform->Right());
  // The new target clears the separator's near edge by this much. With the separator at 1, width
  // 0.4, r 0.5 and hit-back 0.2, reach is 0.7 and the target is 1.9 on the right or 0.1 on the
  // left.
  const float reach = r + d.separatorHitBackForce;
  // Unclamped on purpose: the next frame's input step clamps it again.
  _offset = right ? offset + w * 0.5f + reach : offset - w * 0.5f - reach;
  MoveHorizontal(false);
}

void PlayerController::DrawSeparatorTest(const glm::vec3& center, float radius, std::size_t hits) const {
  // The test sphere's ring on the ground, and the boxes it touches: what pushes the runner back.
  constexpr engine::Color kClear{1.0f, 0.85f, 0.1f, 1.0f};
  constexpr engine::Color kTouching{1.0f, 0.15f, 0.1f, 1.0f};
  namespace Debug = utilities::TideHelpers::Debug;
  Debug::DrawCircle(GetWorld(), center, {0.0f, 1.0f, 0.0f}, radius, 24, hits > 0 ? kTouching : kClear);
  for (std::size_t i = 0; i < hits && i < collisionArray.size(); ++i) {
    if (collisionArray[i]) Debug::DrawBounds(GetWorld(), collisionArray[i]->GetBounds(), kTouching);
  }
}

// True when the point is on the right of the separator, judged by the separator's own right axis.
// The push uses the character's right axis, so the two must point roughly the same way. A point
// exactly at the separator's position counts as left.
bool PlayerController::IsSeparateToRight(const engine::Collider& separator, const glm::vec3& point) const {
  const engine::Transform& s = separator.GetTransform();
  const glm::vec3 to = point - s.Position();
  const float length = glm::length(to);
  return length > 0.0f && glm::dot(to / length, s.Right()) > 0.0f;
}

// The character's own transform stays on the path while the body is shifted, so its position
// serves as the centre line.
float PlayerController::GetSeparatorOffset(const engine::Collider& separator) const {
  // Signed, so a separator on either side of the centre line pushes the character to the side
  // it is on.
  return glm::dot(separator.GetBounds().center - _transform->Position(), _transform->Right());
}

void PlayerController::SetLocalX(engine::Object* object, float x) {
  if (!object) return;
  engine::Transform& t = object->GetTransform();
  const glm::vec3 local = t.LocalPosition();
  t.SetLocalPosition({x, local.y, local.z});
}

void PlayerController::OnDestroy() {
  for (engine::Object* object : {player.Get(), tracker2.Get(), tracker.Get()}) {
    if (object) tween::KillTweensOf(*object, false);
  }
}

void RegisterControllerTypes() {
  engine::ReflectionRegistry::RegisterComponent<PlayerController>("PlayerController");
}

}  // namespace vowline::game
