/*
 * Follows the engine's first touch from press to release and derives movement, mean drag speed,
 * swipes and a virtual joystick from it. Update picks a branch by touch phase, records positions
 * and times, steps the joystick and then lets UpdateSwipe judge the finished drag; LateUpdate
 * draws the joystick from the result. Nearly all of this state is static, so the readers work
 * without the component, while settings and the joystick radius come from the live handler. The
 * ray casts query the touch directly, and the drag helpers match stored points to a press by its
 * starting frame, so they also work before Update has run.
 */
#include "utilities/input_handler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/render/render_scene.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/world.h"
#include "utilities/debug_lines.h"

namespace vowline::utilities {

using engine::Input;
using engine::TouchPhase;

namespace {

bool HasTouch() { return Input::touchCount() > 0; }
// Needs a touch in the list; callers test HasTouch first.
TouchPhase FirstPhase() { return Input::GetTouch(0).phase; }

// Shortens a vector and keeps its direction: (300, 400) with a limit of 250 has length 500, is
// scaled by 0.5 and becomes (150, 200). Shorter vectors pass unchanged.
glm::vec2 ClampLength(glm::vec2 v, float maxLength) {
  const float length = glm::length(v);
  return length > maxLength && length > 0.0f ? v * (maxLength / length) : v;
}

// The search through the world's objects is used only when there is no render scene service. The
// result can be null, which SetGameCamera ignores.
engine::Camera* FindMainCamera(engine::World& world) {
  if (auto* scene = world.GetService<engine::RenderScene>()) return scene->MainCamera();
  return world.FindObjectOfType<engine::Camera>();
}

}  // namespace

// ---- lifecycle ----

void InputHandler::Awake() {
  // A duplicate leaves before it touches the static state, so the live handler's press, DPI and
  // camera stay as they are.
  if (InputHandler* live = _instance.Get(); live && live != this) {
    GetWorld().Destroy(*this);
    return;
  }
  _instance = this;
  // Class-level state outlives scenes; a press half-seen by a previous handler means nothing here.
  ResetTouchState();
  _screenDPI = GetScreenDPI();
  SetGameCamera(FindMainCamera(GetWorld()));
  // ResetTouchState does not cover this flag. Clearing it makes the next UpdateJoystick take a
  // fresh centre and radius.
  _isActiveJoystick = false;
}

void InputHandler::ResetTouchState() {
  _deltaMousePosition = glm::vec2(0.0f);
  _swipeDirection = utilities::SwipeDirection::None;
  _joystickCenter = _joystickPosition = glm::vec2(0.0f);
  _firstMousePosition = _lastMousePosition = glm::vec3(0.0f);
  _firstRayWorldPosition = _lastRayWorldPosition = glm::vec3(0.0f);
  _isActiveDeltaScreenPositionWithRay = false;
  _lastRayScreenPosition = glm::vec3(0.0f);
  _mouseDownTime = _dragTime = 0.0;
  // With no press frame recorded, a touch already held at this moment yields no ray drags until a
  // new press begins.
  _mouseDownFrame = _rayAnchorPressFrame = _screenRayPressFrame = kNoPress;
}

void InputHandler::Update() {
  if (_instance.Get() != this) return;  // a duplicate waiting for its removal at the end of the frame
  // The press must be tested first: GetMouseButton is also true in the Began phase, so the other
  // order would report the jump from the previous touch's last position as movement.
  if (GetMouseButtonDown()) {
    _firstMousePosition = _lastMousePosition = GetMousePosition();
    _deltaMousePosition = glm::vec2(0.0f);
    // Equal times make DragMovementTime zero, which DragVelocityPixels answers with a zero
    // velocity.
    _mouseDownTime = _dragTime = engine::Time::time();
    _mouseDownFrame = engine::Time::frameCount();
    UpdateJoystick();
  } else if (GetMouseButton() || GetMouseButtonUp()) {
    // The release frame comes through here as well, so the final movement counts towards the drag
    // and the swipe. The delta has to be taken before the last position is overwritten.
    const glm::vec3 p = GetMousePosition();
    _deltaMousePosition = glm::vec2(p) - glm::vec2(_lastMousePosition);
    _lastMousePosition = p;
    _dragTime = engine::Time::time();
    if (GetMouseButtonUp()) {
      _isActiveJoystick = false;
    } else {
      UpdateJoystick();
    }
  } else {
    // The first and last positions and both times are kept, so DragVector still describes the
    // finished drag until the next press.
    _deltaMousePosition = glm::vec2(0.0f);
    _isActiveJoystick = false;
    // Cleared only once the touch is gone, so a screen drag still gets its release-frame movement
    // whichever of it and this update runs first.
    _isActiveDeltaScreenPositionWithRay = false;
  }
  // Runs last because the swipe is judged from the positions and the drag time stored above.
  UpdateSwipe();
}

// The joystick as the player would picture it, after this frame's input: the range around the centre
// and a knob a fifth of its size.
void InputHandler::LateUpdate() {
  if (_instance.Get() != this || !isActiveJoystickVisual || !_isActiveJoystick || !GameCamera()) return;
  const glm::vec3 forward(0.0f, 0.0f, 1.0f);
  DrawCircleScreenSpace(glm::vec3(_joystickCenter, 0.0f), forward, _currentMaxDistance,
                        kJoystickVisualSegments);
  DrawCircleScreenSpace(glm::vec3(_joystickPosition, 0.0f), forward, 0.2f * _currentMaxDistance,
                        kJoystickVisualSegments);
}

void InputHandler::DrawCircleScreenSpace(const glm::vec3& center, const glm::vec3& normal, float radius,
                                         int segmentCount) const {
  engine::Camera* camera = GameCamera();
  utilities::DebugLines* lines = utilities::DebugLines::Shown(GetObject().GetWorld());
  // A count of zero would also divide by zero in the angle below.
  if (!camera || !lines || segmentCount <= 0) return;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  const glm::vec3 right(1.0f, 0.0f, 0.0f);
  const glm::vec3 n = glm::length(normal) > 0.0f ? glm::normalize(normal) : glm::vec3(0, 0, 1);
  // The cross product needs a second direction well away from the normal, so a normal within about
  // 18 degrees of vertical uses the right axis instead.
  const glm::vec3 side = std::abs(glm::dot(n, up)) >= 0.95f ? right : up;
  const glm::vec3 a = glm::normalize(glm::cross(n, side));
  // The vectors a and b span the circle's plane. For the joystick's normal (0, 0, 1) they are (-1,
  // 0, 0) and (0, -1, 0), so the circle starts straight below its centre.
  const glm::vec3 b = glm::normalize(glm::cross(n, a));
  const glm::vec2 screenSize(float(engine::Screen::width()), float(engine::Screen::height()));
  // Slightly beyond the near plane, so the lines are not clipped away.
  const float depth = camera->nearClipPlane + 0.1f;
  glm::vec3 previous{0.0f};
  // One point more than there are segments closes the loop: 32 segments take 33 points, and the
  // first only sets the start.
  for (int i = 0; i <= segmentCount; ++i) {
    const float theta = float(i) / float(segmentCount) * 2.0f * 3.14159265358979f;
    const glm::vec3 onScreen = center + (a * std::sin(theta) + b * std::cos(theta)) * radius;
    const glm::vec3 world = camera->ScreenToWorldPoint(glm::vec3(onScreen.x, onScreen.y, depth), screenSize);
    if (i > 0) lines->Add(previous, world, engine::Color::White(), 0.0f);
    previous = world;
  }
}

void InputHandler::UpdateSwipe() {
  // Cleared on each update, so a recognised swipe lasts for one frame.
  _swipeDirection = utilities::SwipeDirection::None;
  if (!GetMouseButtonUp()) return;
  const bool pixels = distanceType == DistanceType::Pixels;
  const glm::vec2 v = pixels ? DragVelocityPixels() : DragVelocityInches();
  const float threshold = pixels ? swipeThresholdPixels : swipeThresholdInches;
  // A speed equal to the threshold is no swipe, and the negated test also turns away NaN. Example
  // in pixels: 300 right and 100 up in 0.25 s is (1200, 400), about 1265 per second, which exceeds
  // 800 and gives Right.
  if (!(glm::length(v) > threshold)) return;
  // The larger component decides; an exact diagonal counts as vertical.
  if (std::abs(v.x) > std::abs(v.y)) {
    _swipeDirection = v.x > 0.0f ? utilities::SwipeDirection::Right : utilities::SwipeDirection::Left;
  } else {
    _swipeDirection = v.y > 0.0f ? utilities::SwipeDirection::Up : utilities::SwipeDirection::Down;
  }
}

// ---- class-level state ----

void InputHandler::SetScreenDPI(float dpi) {
  // The DPI divides pixel deltas and scales inch settings, so zero would make inch values infinite
  // and a negative one would flip their direction.
  if (!std::isfinite(dpi) || dpi <= 0.0f) {
    char kept[32];
    std::snprintf(kept, sizeof kept, "%g", _screenDPI);
    engine::Log::Warning(std::string("InputHandler: screen DPI must be a finite positive value; keeping ") +
                         kept);
    return;
  }
  _screenDPI = dpi;
}

engine::Camera* InputHandler::GameCamera() { return _gameCamera.Get(); }

void InputHandler::SetGameCamera(engine::Camera* gameCamera) {
  if (!gameCamera) return;
  _gameCamera = gameCamera;
  // Setting a camera rearms the warning, so losing this one later is logged again.
  _warnedNoCamera = false;
}

// This is the mean over the whole press, not the speed at release: holding still before lifting
// the finger lowers it and can turn a swipe into none.
glm::vec2 InputHandler::DragVelocityPixels() {
  const float time = DragMovementTime();
  return time > 0.0f ? DragVector() / time : glm::vec2(0.0f);
}

float InputHandler::GetScreenDPI() { return engine::Screen::dpi(); }

// ---- the first touch ----

bool InputHandler::GetMouseButtonDown() { return HasTouch() && FirstPhase() == TouchPhase::Began; }

bool InputHandler::GetMouseButton() {
  if (!HasTouch()) return false;
  const TouchPhase phase = FirstPhase();
  return phase != TouchPhase::Ended && phase != TouchPhase::Canceled;
}

bool InputHandler::GetMouseButtonUp() {
  if (!HasTouch()) return false;
  const TouchPhase phase = FirstPhase();
  // A cancelled touch counts as a release, so Update ends the joystick for it too.
  return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

// Every touch in the list is down, held or up, so a touch is all it takes.
glm::vec3 InputHandler::GetMousePosition() {
  return HasTouch() ? glm::vec3(Input::GetTouch(0).position, 0.0f) : glm::vec3(0.0f);
}

bool InputHandler::IsPointerOverSceneObject() {
  // Also guarantees that touch 0 exists for the finger id read below.
  if (!GetMouseButton()) return false;
  const InputHandler* live = Instance();
  const engine::EventSystem* events = live ? engine::EventSystem::current(live->GetWorld()) : nullptr;
  // Without an event system there is no interface for the finger to be over.
  return !events || !events->IsPointerOverGameObject(Input::GetTouch(0).fingerId);
}

// ---- axes ----

void InputHandler::UpdateJoystick() {
  const glm::vec2 touch(GetMousePosition());
  // The first step of a press fixes the centre and the radius; changed settings apply from the
  // next press. At 326 DPI a radius of 0.5 inches is 163 pixels. A negative setting becomes 0,
  // which GetJoystickInput reports as no input.
  if (!_isActiveJoystick) {
    _joystickCenter = touch;
    _isActiveJoystick = true;
    const float radius = distanceType == DistanceType::Pixels ? joystickMaxDistancePixels
                                                              : joystickMaxDistanceInches * _screenDPI;
    _currentMaxDistance = std::max(0.0f, radius);
  }
  _joystickPosition = touch;
  const glm::vec2 v = _joystickPosition - _joystickCenter;
  const float length = glm::length(v);
  // With centre (100, 100), radius 250 and touch (500, 100), the centre moves to (250, 100) and
  // the knob stays under the finger. With a fixed centre the knob stops at (350, 100). A length
  // above the radius is above zero, so the division holds.
  if (isFloatingJoystickCenterPoint && length > _currentMaxDistance) {
    // Drag the centre along so the touch lies on the rim.
    _joystickCenter = _joystickPosition - v / length * _currentMaxDistance;
  }
  // v was measured from the old centre, but moving the centre along v keeps its direction, so
  // clamping it still gives the right knob offset.
  _joystickPosition = _joystickCenter + ClampLength(v, _currentMaxDistance);
}

glm::vec2 InputHandler::GetJoystickInput() {
  const InputHandler* live = Instance();
  if (!_isActiveJoystick || !live || live->_currentMaxDistance <= 0.0f) return glm::vec2(0.0f);
  const glm::vec2 v = _joystickPosition - _joystickCenter;
  const float deadZone = live->distanceType == DistanceType::Pixels
                             ? live->joystickDragThresholdPixels
                             : live->joystickDragThresholdInches * _screenDPI;
  // The output is not rescaled past the dead zone: with a threshold of 10 and a radius of 250
  // pixels, input starts just above 0.04 instead of at zero.
  if (!(glm::length(v) > deadZone)) return glm::vec2(0.0f);
  // The clamp matters when the centre or knob was set from outside and lies further apart than the
  // radius.
  return ClampLength(v / live->_currentMaxDistance, 1.0f);
}

float InputHandler::GetHorizontal() {
  // A raw axis of 1 plus a joystick value of 0.6 gives 1. Each axis is clamped by itself, so
  // GetInput can be longer than 1 on a diagonal.
  return std::clamp(Input::GetAxisRaw("Horizontal") + GetJoystickInput().x, -1.0f, 1.0f);
}

float InputHandler::GetVertical() {
  return std::clamp(Input::GetAxisRaw("Vertical") + GetJoystickInput().y, -1.0f, 1.0f);
}

// ---- ray casts ----

engine::Ray InputHandler::RayForRaycastWithMousePosition(const glm::vec3& offset) {
  const engine::Camera* camera = GameCamera();
  if (!camera) return {};
  const glm::vec2 screen(static_cast<float>(engine::Screen::width()),
                         static_cast<float>(engine::Screen::height()));
  // An offset of (0, 0.5, 0) at 326 DPI aims 163 pixels above the touch. Without a touch the
  // position is zero, so the ray starts from the screen's bottom-left corner; CastFromTouch rules
  // that case out.
  return camera->ScreenPointToRay(GetMousePosition() + offset * _screenDPI, screen);
}

namespace {

// The common frame of every touch-ray cast: a cleared record and false unless there is a touch and a
// camera to cast through, then `cast(ray, physics, found)`.
template <typename Cast>
bool CastFromTouch(engine::RaycastHit& raycastHit, const glm::vec3& offset, bool& warned, Cast&& cast) {
  // Cleared before the early returns, so the caller cannot read a hit from an earlier cast.
  raycastHit = {};
  if (!HasTouch()) return false;
  engine::Camera* camera = InputHandler::GameCamera();
  if (!camera) {
    // One line per missing camera, since casts may be made every frame.
    if (!warned) engine::Log::Warning("InputHandler: no game camera to cast touch rays through");
    warned = true;
    return false;
  }
  // The cast writes to a separate record, so whatever a miss leaves in it does not reach the
  // caller.
  engine::RaycastHit found;
  if (!cast(InputHandler::RayForRaycastWithMousePosition(offset), camera->GetWorld().Physics(), found)) {
    return false;
  }
  raycastHit = found;
  return true;
}

}  // namespace

bool InputHandler::RaycastWithMousePosition(float distance, std::uint32_t layerMask,
                                            const glm::vec3& offset) {
  engine::RaycastHit unused;
  return RaycastWithMousePosition(unused, distance, layerMask, offset);
}

bool InputHandler::RaycastWithMousePosition(const glm::vec3& offset, engine::RaycastHit& raycastHit,
                                            float distance) {
  return RaycastWithMousePosition(raycastHit, distance, offset);
}

bool InputHandler::RaycastWithMousePosition(engine::RaycastHit& raycastHit, float distance,
                                            const glm::vec3& offset) {
  return RaycastWithMousePosition(raycastHit, distance, engine::kDefaultRaycastLayers, offset);
}

bool InputHandler::RaycastWithMousePosition(const glm::vec3& offset, engine::RaycastHit& raycastHit,
                                            float distance, std::uint32_t layerMask,
                                            engine::QueryTriggerInteraction triggerInteraction) {
  return CastFromTouch(raycastHit, offset, _warnedNoCamera,
                       [&](const engine::Ray& ray, auto& physics, auto& hit) {
                         return physics.Raycast(ray, hit, distance, layerMask, triggerInteraction);
                       });
}

// Differs from the overload above in leaving trigger handling to the physics default.
bool InputHandler::RaycastWithMousePosition(engine::RaycastHit& raycastHit, float distance,
                                            std::uint32_t layerMask, const glm::vec3& offset) {
  return CastFromTouch(raycastHit, offset, _warnedNoCamera,
                       [&](const engine::Ray& ray, auto& physics, auto& hit) {
                         return physics.Raycast(ray, hit, distance, layerMask);
                       });
}

bool InputHandler::RaycastWithMousePosition(engine::RaycastHit& raycastHit, float distance,
                                            const engine::Collider& collider, const glm::vec3& offset) {
  // Asks the collider itself, so no layer mask applies and other objects in front of it do not
  // block the ray.
  return CastFromTouch(raycastHit, offset, _warnedNoCamera, [&](const engine::Ray& ray, auto&, auto& hit) {
    return collider.Raycast(ray, hit, distance);
  });
}

// ---- drags through ray hits ----
//
// A press is named by the frame it began in. The world drags anchor at the press's first hit, so a
// press that starts beside the target never reports a displacement left over from an earlier press.

std::int64_t InputHandler::PressFrame() {
  if (!HasTouch()) return kNoPress;
  // In the press frame Update may not have run yet, and _mouseDownFrame would still name the
  // previous press.
  return GetMouseButtonDown() ? engine::Time::frameCount() : _mouseDownFrame;
}

bool InputHandler::HasRayAnchor() {
  const std::int64_t press = PressFrame();
  // The kNoPress test is needed because an unset anchor holds the same value and would otherwise
  // match.
  return press != kNoPress && _rayAnchorPressFrame == press;
}

void InputHandler::SetRayAnchor(const glm::vec3& point) {
  // Setting both points makes the displacement start at zero.
  _firstRayWorldPosition = _lastRayWorldPosition = point;
  _rayAnchorPressFrame = PressFrame();
}

bool InputHandler::WorldDrag(bool hit, const engine::RaycastHit& raycastHit, glm::vec3& deltaPosition) {
  if (hit) {
    // Covers a press that begins on the target and one that slides onto it later; both measure
    // from the first point hit.
    if (GetMouseButtonDown() || !HasRayAnchor()) {
      SetRayAnchor(raycastHit.point);
    } else if (GetMouseButton()) {
      _lastRayWorldPosition = raycastHit.point;
    }
  }
  // A miss still reports while the touch is held. Example: first hit (1, 0, 0), then (4, 0, 2)
  // gives (3, 0, 2), and so does a following miss. A miss in the release frame returns false.
  if (!HasRayAnchor() || (!hit && !GetMouseButton())) {
    deltaPosition = glm::vec3(0.0f);
    return false;
  }
  deltaPosition = _lastRayWorldPosition - _firstRayWorldPosition;
  return true;
}

bool InputHandler::WorldDragForFrame(bool hit, const engine::RaycastHit& raycastHit,
                                     glm::vec3& deltaPosition) {
  deltaPosition = glm::vec3(0.0f);
  if (!hit) return false;
  // The call that sets the anchor has nothing to compare with, so it reports no movement.
  if (GetMouseButtonDown() || !HasRayAnchor()) {
    SetRayAnchor(raycastHit.point);
    return false;
  }
  // A miss leaves the last point alone, so the next hit reports the movement across the whole gap.
  // WorldDrag moves the same point, so calling it for the same press shortens what is reported
  // here.
  deltaPosition = raycastHit.point - _lastRayWorldPosition;
  _lastRayWorldPosition = raycastHit.point;
  return true;
}

bool InputHandler::ScreenDrag(bool hit, glm::vec3& deltaPosition) {
  deltaPosition = glm::vec3(0.0f);
  // The hit counts only in the press frame; afterwards the drag goes on even when the ray leaves
  // the target.
  if (hit && GetMouseButtonDown()) {
    _isActiveDeltaScreenPositionWithRay = true;
    _screenRayPressFrame = PressFrame();
  }
  const std::int64_t press = PressFrame();
  // The frame comparison rejects a flag still set from an earlier press.
  if (!_isActiveDeltaScreenPositionWithRay || press == kNoPress || _screenRayPressFrame != press)
    return false;
  const glm::vec3 p = GetMousePosition();
  if (GetMouseButtonDown()) {
    _lastRayScreenPosition = p;
    return false;
  }
  deltaPosition = p - _lastRayScreenPosition;
  _lastRayScreenPosition = p;
  return true;
}

bool InputHandler::DeltaWorldPositionWithRay(glm::vec3& deltaPosition, engine::RaycastHit& raycastHit,
                                             float distance, std::uint32_t layerMask) {
  // WorldDrag takes the hit record by reference, so it reads what the cast wrote, whatever order
  // the arguments are evaluated in.
  return WorldDrag(RaycastWithMousePosition(raycastHit, distance, layerMask), raycastHit, deltaPosition);
}

bool InputHandler::DeltaWorldPositionWithRay(glm::vec3& deltaPosition, engine::RaycastHit& raycastHit,
                                             float distance, const engine::Collider& collider) {
  return WorldDrag(RaycastWithMousePosition(raycastHit, distance, collider), raycastHit, deltaPosition);
}

bool InputHandler::DeltaWorldPositionWithRayForFrame(glm::vec3& deltaPosition, engine::RaycastHit& raycastHit,
                                                     float distance, std::uint32_t layerMask) {
  return WorldDragForFrame(RaycastWithMousePosition(raycastHit, distance, layerMask), raycastHit,
                           deltaPosition);
}

bool InputHandler::DeltaWorldPositionWithRayForFrame(glm::vec3& deltaPosition, engine::RaycastHit& raycastHit,
                                                     float distance, const engine::Collider& collider) {
  return WorldDragForFrame(RaycastWithMousePosition(raycastHit, distance, collider), raycastHit,
                           deltaPosition);
}

bool InputHandler::DeltaScreenPositionWithRay(glm::vec3& deltaPosition, engine::RaycastHit& raycastHit,
                                              float distance, std::uint32_t layerMask) {
  // The record is filled for the caller; the drag itself uses only whether there was a hit.
  return ScreenDrag(RaycastWithMousePosition(raycastHit, distance, layerMask), deltaPosition);
}

bool InputHandler::DeltaScreenPositionWithRay(glm::vec3& deltaPosition, engine::RaycastHit& raycastHit,
                                              float distance, const engine::Collider& collider) {
  return ScreenDrag(RaycastWithMousePosition(raycastHit, distance, collider), deltaPosition);
}

}  // namespace vowline::utilities
