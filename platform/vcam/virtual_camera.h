#pragma once
// A virtual camera: one prepared way of filming the scene. It does not render; it works out a pose
// and a lens (its CameraState) every frame, and the CameraBrain on the real camera shows the live
// one, blending when the live one changes.
//
// Placement:
// - With a `follow` target its position is the target's position plus `followOffset`, the offset
//   measured in `followSpace`: the target's full rotation (Target, the default: a chase camera stays
//   behind its runner through every turn), the target's heading only (TargetYaw: the horizon stays
//   level on slopes) or the world axes (World). With no follow target it stays where its transform
//   is, so a camera placed in the scene (or moved by a tween) is used as is.
// - With a `lookAt` target it turns its forward axis at the target (plus `lookAtOffset` in the
//   target's frame), with world up as up. With no look-at target it keeps its own rotation, except
//   when it follows in a target space: then it faces the way the follow frame faces, so a chase
//   camera without an aim still looks down the road.
// - `positionDamping` (seconds, per axis of the follow space) and `rotationDamping` (seconds) make
//   it lag: after that many seconds 99% of a sudden change has been made up, independent of the
//   frame rate. 0 is rigid. A camera snaps without damping when it is enabled, when a target is
//   replaced and after Snap().
//
// The camera writes its pose to its own transform, so the transform always shows where it is; a
// destroyed target leaves it where it last was. The brain updates every enabled virtual camera once
// per frame after everything else moved (see camera_brain.h), so standby cameras are already in place
// when they go live.

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/reflection.h"
#include "platform/vcam/camera_state.h"

namespace vowline::vcam {

class VirtualCameraRegistry;

enum class FollowSpace { Target, TargetYaw, World };
BOOST_DESCRIBE_ENUM(FollowSpace, Target, TargetYaw, World)

class VirtualCamera : public engine::Component {
 public:
  // The brain shows the enabled camera with the highest priority; among equals, the one enabled or
  // raised most recently. 0 by default, so a camera nobody has prioritised never outranks one that
  // was.
  int priority = 0;
  engine::Ref<engine::Object> follow;
  engine::Ref<engine::Object> lookAt;
  glm::vec3 followOffset{0.0f, 2.0f, -5.0f};
  FollowSpace followSpace = FollowSpace::Target;
  glm::vec3 lookAtOffset{0.0f};
  glm::vec3 positionDamping{1.0f, 1.0f, 1.0f};
  float rotationDamping = 0.0f;
  float fieldOfView = 60.0f;  // vertical, degrees

  // Sets the priority; a raise also wins ties against cameras already at the new value. Writing
  // `priority` directly works too: the brain notices a raise at its next update.
  void SetPriority(int value);
  // Wins ties against every other camera of the same priority.
  void Prioritize();
  // Follow and look at the same object, the usual set-up for a chase camera.
  void SetTargets(engine::Object* target);
  // The next update places the camera on its targets at once (after a teleport, say).
  void Snap() { _snapPosition = _snapRotation = true; }

  const CameraState& State() const { return _state; }
  // Moves the camera on by `deltaTime` seconds. The brain calls this once per frame.
  void UpdateState(float deltaTime);

  BOOST_DESCRIBE_CLASS(VirtualCamera, (engine::Component),
                       (priority, follow, lookAt, followOffset, followSpace, lookAtOffset, positionDamping,
                        rotationDamping, fieldOfView),
                       (), ())

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class VirtualCameraRegistry;

  // The target, or null when it is gone or would move the camera itself (a target inside the
  // camera's own subtree would run away from it every frame).
  engine::Object* UsableTarget(const engine::Ref<engine::Object>& ref, bool& warned) const;
  glm::quat FollowFrame(const engine::Object& target);

  std::shared_ptr<VirtualCameraRegistry> _registry;  // held while enabled
  CameraState _state;
  glm::quat _yawFrame{1.0f, 0.0f, 0.0f, 0.0f};
  engine::HandleId _lastFollow;
  engine::HandleId _lastLookAt;
  std::uint64_t _activationStamp = 0;
  int _seenPriority = 0;
  bool _snapPosition = true;
  bool _snapRotation = true;
  bool _warnedFollow = false;
  bool _warnedLookAt = false;
};

}  // namespace vowline::vcam
