#pragma once
// The one scene component that turns the first touch into what the game reads: its movement since
// the previous frame in pixels and inches, the drag of a press and its mean velocity, a swipe in the
// frame of release, a virtual joystick, the raw axes combined with that joystick, and ray casts from
// the touch point. Results are class-level, so readers need no reference to the component; the
// component's own fields are its settings.
//
// Only touch 0 of the engine's touch list is read; a second finger is ignored. Screen positions are
// pixels with the origin at the bottom-left, so y grows towards the top of the screen.
//
// The handler updates before the default execution order, so an Update that reads the deltas sees
// this frame's values. The first handler to wake is the live one; any later one removes itself
// (the component only) and leaves the first one's settings in force. A destroyed handler stops being
// the live one, so the next scene's handler takes over.

#include <cstdint>
#include <limits>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/bounds.h"
#include "platform/engine/collider.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/input/input.h"
#include "platform/engine/physics.h"

namespace vowline::engine {
class Camera;
}  // namespace vowline::engine

namespace vowline::utilities {

enum class SwipeDirection { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };
BOOST_DESCRIBE_ENUM(SwipeDirection, None, Left, Right, Up, Down)

class InputHandler : public engine::Component {
 public:
  // The unit of the swipe and joystick thresholds.
  enum class DistanceType { Inches = 0, Pixels = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(DistanceType, Inches, Pixels)

  static constexpr int kExecutionOrder = -50;

  // ---- settings ----
  DistanceType distanceType = DistanceType::Inches;
  // Carried for the scene's sake; inch values use the DPI the screen reports (the engine already
  // substitutes a sane value when a display reports none).
  bool useCustomDPI = true;
  float customDPI = 326.0f;
  float swipeThresholdInches = 3.0f;    // minimum mean drag speed of a swipe, inches per second
  float swipeThresholdPixels = 800.0f;  // pixels per second
  // Draws the joystick (its range around the centre and a small circle at the knob) into the debug
  // view while it is live and GameCamera is set.
  bool isActiveJoystickVisual = true;
  // The centre follows a touch that goes beyond the joystick radius.
  bool isFloatingJoystickCenterPoint = true;
  float joystickDragThresholdInches = 0.05f;  // dead zone radius
  float joystickMaxDistanceInches = 0.5f;     // joystick radius
  float joystickDragThresholdPixels = 10.0f;
  float joystickMaxDistancePixels = 250.0f;

  BOOST_DESCRIBE_CLASS(InputHandler, (engine::Component),
                       (distanceType, useCustomDPI, customDPI, swipeThresholdInches, swipeThresholdPixels,
                        isActiveJoystickVisual, isFloatingJoystickCenterPoint, joystickDragThresholdInches,
                        joystickMaxDistanceInches, joystickDragThresholdPixels, joystickMaxDistancePixels),
                       (), ())

  // The live handler, or null when none is in a scene.
  static InputHandler* Instance() { return _instance.Get(); }

  // ---- class-level state ----
  // Read from the screen when the live handler wakes. Only finite positive values are accepted.
  static float ScreenDPI() { return _screenDPI; }
  static void SetScreenDPI(float dpi);
  static glm::vec2 DeltaMousePosition() { return _deltaMousePosition; }
  static void SetDeltaMousePosition(glm::vec2 delta) { _deltaMousePosition = delta; }
  // The swipe recognised in this frame; None in every other frame.
  static utilities::SwipeDirection SwipeDirection() { return _swipeDirection; }
  static void SetSwipeDirection(utilities::SwipeDirection direction) { _swipeDirection = direction; }
  static engine::Camera* GameCamera();
  // A null camera leaves the current one in place.
  static void SetGameCamera(engine::Camera* gameCamera);
  static bool IsActiveJoystick() { return _isActiveJoystick; }
  static void SetIsActiveJoystick(bool active) { _isActiveJoystick = active; }
  static glm::vec2 JoystickCenter() { return _joystickCenter; }
  static void SetJoystickCenter(glm::vec2 center) { _joystickCenter = center; }
  static glm::vec2 JoystickPosition() { return _joystickPosition; }
  static void SetJoystickPosition(glm::vec2 position) { _joystickPosition = position; }

  static glm::vec2 DeltaMouseInchesPosition() { return _deltaMousePosition / _screenDPI; }
  // From the press position to the latest position, pixels.
  static glm::vec2 DragVector() { return glm::vec2(_lastMousePosition - _firstMousePosition); }
  static float DragMovementTime() { return static_cast<float>(_dragTime - _mouseDownTime); }
  // Mean velocity of the press. Zero while no game time has passed (a paused game swipes nothing).
  static glm::vec2 DragVelocityPixels();
  static glm::vec2 DragVelocityInches() { return DragVelocityPixels() / _screenDPI; }

  // ---- the first touch; each is false (or zero) when there is no touch ----
  static bool GetMouseButtonDown();  // began this frame
  static bool GetMouseButton();      // began, moved or stayed still this frame
  static bool GetMouseButtonUp();    // ended or was cancelled this frame
  static glm::vec3 GetMousePosition();
  // The first touch is held and not over an interface element, i.e. it is on the game scene.
  static bool IsPointerOverSceneObject();

  // ---- axes ----
  // Each component in -1..1; zero inside the dead zone and while no press is live.
  static glm::vec2 GetJoystickInput();
  // The raw axis plus the joystick, clamped to -1..1.
  static float GetHorizontal();
  static float GetVertical();
  static glm::vec2 GetInput() { return {GetHorizontal(), GetVertical()}; }
  static glm::vec3 Get3DInput() { return {GetHorizontal(), 0.0f, GetVertical()}; }

  // The DPI the screen reports now (ScreenDPI is the value read at wake-up).
  static float GetScreenDPI();
  // One step of the joystick from the current touch position.
  void UpdateJoystick();
  void DisableJoystick() { _isActiveJoystick = false; }

  // ---- ray casts from the touch point ----
  // The ray from GameCamera through the touch point moved by `offset` inches (all three components
  // scaled by ScreenDPI). Without a camera: a ray from the origin along +Z.
  static engine::Ray RayForRaycastWithMousePosition(const glm::vec3& offset = glm::vec3(0.0f));

  // Each cast is false with a cleared hit record when there is no touch or no game camera.
  static bool RaycastWithMousePosition(float distance, std::uint32_t layerMask,
                                       const glm::vec3& offset = glm::vec3(0.0f));
  [[deprecated("use RaycastWithMousePosition(raycastHit, distance, offset)")]] static bool
  RaycastWithMousePosition(const glm::vec3& offset, engine::RaycastHit& raycastHit, float distance);
  static bool RaycastWithMousePosition(engine::RaycastHit& raycastHit, float distance,
                                       const glm::vec3& offset = glm::vec3(0.0f));
  [[deprecated("use RaycastWithMousePosition(raycastHit, distance, layerMask, offset)")]] static bool
  RaycastWithMousePosition(const glm::vec3& offset, engine::RaycastHit& raycastHit, float distance,
                           std::uint32_t layerMask, engine::QueryTriggerInteraction triggerInteraction);
  static bool RaycastWithMousePosition(engine::RaycastHit& raycastHit, float distance,
                                       std::uint32_t layerMask, const glm::vec3& offset = glm::vec3(0.0f));
  // Against the one given collider only.
  static bool RaycastWithMousePosition(engine::RaycastHit& raycastHit, float distance,
                                       const engine::Collider& collider,
                                       const glm::vec3& offset = glm::vec3(0.0f));

  // ---- drags measured through ray hits ----
  // Displacement of the hit point since the press's first hit. A held touch that leaves the target
  // keeps reporting the last displacement.
  static bool DeltaWorldPositionWithRay(glm::vec3& deltaPosition, engine::RaycastHit& raycastHit,
                                        float distance, std::uint32_t layerMask);
  static bool DeltaWorldPositionWithRay(glm::vec3& deltaPosition, engine::RaycastHit& raycastHit,
                                        float distance, const engine::Collider& collider);
  // Displacement of the hit point since the previous call of this press.
  static bool DeltaWorldPositionWithRayForFrame(glm::vec3& deltaPosition, engine::RaycastHit& raycastHit,
                                                float distance, std::uint32_t layerMask);
  static bool DeltaWorldPositionWithRayForFrame(glm::vec3& deltaPosition, engine::RaycastHit& raycastHit,
                                                float distance, const engine::Collider& collider);
  // Screen displacement of the touch since the previous call, for a press that began on a hit (a call
  // in the press frame finds that out). Keeps its own last position, so it and the per-frame deltas
  // never eat each other's movement.
  static bool DeltaScreenPositionWithRay(glm::vec3& deltaPosition, engine::RaycastHit& raycastHit,
                                         float distance, std::uint32_t layerMask);
  static bool DeltaScreenPositionWithRay(glm::vec3& deltaPosition, engine::RaycastHit& raycastHit,
                                         float distance, const engine::Collider& collider);

  int ExecutionOrder() const override { return kExecutionOrder; }

  // `segmentCount` segments of a circle of `radius` pixels around the screen point `center` (x and y)
  // in the plane across `normal`, each point taken into the world just beyond GameCamera's near
  // plane, into the debug view as one-frame lines. Nothing without GameCamera or a shown debug view.
  void DrawCircleScreenSpace(const glm::vec3& center, const glm::vec3& normal, float radius,
                             int segmentCount) const;
  static constexpr int kJoystickVisualSegments = 32;

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  static constexpr std::int64_t kNoPress = std::numeric_limits<std::int64_t>::min();

  void UpdateSwipe();
  static void ResetTouchState();
  // The frame the current press began in, also when asked before this frame's update ran.
  static std::int64_t PressFrame();
  static bool HasRayAnchor();
  static void SetRayAnchor(const glm::vec3& point);
  static bool WorldDrag(bool hit, const engine::RaycastHit& raycastHit, glm::vec3& deltaPosition);
  static bool WorldDragForFrame(bool hit, const engine::RaycastHit& raycastHit, glm::vec3& deltaPosition);
  static bool ScreenDrag(bool hit, glm::vec3& deltaPosition);

  float _currentMaxDistance = 0.0f;  // joystick radius in pixels, fixed at the start of each press

  static inline engine::Ref<InputHandler> _instance;
  static inline float _screenDPI = engine::Screen::kFallbackDpi;
  static inline glm::vec2 _deltaMousePosition{0.0f};
  static inline utilities::SwipeDirection _swipeDirection = utilities::SwipeDirection::None;
  static inline engine::Ref<engine::Camera> _gameCamera;
  static inline bool _isActiveJoystick = false;
  static inline glm::vec2 _joystickCenter{0.0f};
  static inline glm::vec2 _joystickPosition{0.0f};
  static inline glm::vec3 _firstMousePosition{0.0f};
  static inline glm::vec3 _lastMousePosition{0.0f};
  static inline glm::vec3 _firstRayWorldPosition{0.0f};
  static inline glm::vec3 _lastRayWorldPosition{0.0f};
  static inline bool _isActiveDeltaScreenPositionWithRay = false;
  static inline glm::vec3 _lastRayScreenPosition{0.0f};
  static inline double _mouseDownTime = 0.0;
  static inline double _dragTime = 0.0;
  static inline std::int64_t _mouseDownFrame = kNoPress;
  static inline std::int64_t _rayAnchorPressFrame = kNoPress;  // press whose first hit anchors the world drag
  static inline std::int64_t _screenRayPressFrame = kNoPress;  // press the screen drag belongs to
  static inline bool _warnedNoCamera = false;
};

}  // namespace vowline::utilities
