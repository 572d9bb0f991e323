/*
 * Works out a virtual camera's pose in UpdateState, starting from the pose in its own transform
 * and writing the new one back, so damping carries on from the frame before. Position is settled
 * first and rotation second, because the aim is taken from the new position. A replaced target is
 * found by comparing its id with the one last seen, and asks for a snap that the same update uses
 * up. Between OnEnable and OnDisable the camera holds a share of the registry, which orders it
 * among cameras of equal priority.
 */
#include "platform/vcam/virtual_camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/vcam/virtual_camera_registry.h"

namespace vowline::vcam {

namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

// The share of the remaining distance to make up this frame. Damping is the time after which only 1%
// is left; exp keeps that true at any frame rate, because the shares of consecutive frames multiply
// to the share of their summed time.
float DampFactor(float damping, float deltaTime) {
  // Zero, negative, NaN and infinite damping all make up the whole distance at once.
  if (!(damping > 0.0f) || !std::isfinite(damping)) return 1.0f;
  // The natural log of 100. With damping 1 and a frame of 0.5 s the share is 0.9; a second such
  // frame leaves 0.1 * 0.1 = 1%.
  constexpr float kLnHundred = 4.605170186f;
  return 1.0f - std::exp(-kLnHundred * deltaTime / damping);
}

glm::quat LookRotation(const glm::vec3& forward) {
  // World up cannot fix the roll when forward is nearly parallel to it, within about 0.8 degrees,
  // so world Z stands in.
  const glm::vec3 up =
      std::abs(glm::dot(forward, kWorldUp)) > 0.9999f ? glm::vec3(0.0f, 0.0f, 1.0f) : kWorldUp;
  // quatLookAtLH gives a rotation whose +Z is `forward`, the engine's forward axis.
  return glm::quatLookAtLH(forward, up);
}

float SafeFieldOfView(float degrees) {
  return std::isfinite(degrees) ? std::clamp(degrees, 0.01f, 179.0f) : 60.0f;
}

}  // namespace

void VirtualCamera::OnEnable() {
  _registry = VirtualCameraRegistry::Acquire(GetWorld());
  _registry->Add(*this);
  const engine::Transform& t = GetTransform();
  // Filled here so State() already matches the transform before the first update.
  _state = {t.Position(), t.Rotation(), SafeFieldOfView(fieldOfView)};
  _lastFollow = follow.Id();
  _lastLookAt = lookAt.Id();
  Snap();
}

void VirtualCamera::OnDisable() {
  if (!_registry) return;
  // Must come before the reset, which may drop the last share and destroy the registry.
  _registry->Remove(*this);
  _registry.reset();
}

void VirtualCamera::SetPriority(int value) {
  const bool raised = value > priority;
  priority = value;
  if (!_registry) return;  // enabling stamps it anyway
  // Recorded so that Highest() does not take this raise for a new one and stamp it again, which
  // could undo a Prioritize() made on another camera in between.
  _seenPriority = value;
  if (raised) _registry->Stamp(*this);
}

void VirtualCamera::Prioritize() {
  if (_registry) _registry->Stamp(*this);
}

void VirtualCamera::SetTargets(engine::Object* target) {
  follow = target;
  lookAt = target;
}

engine::Object* VirtualCamera::UsableTarget(const engine::Ref<engine::Object>& ref, bool& warned) const {
  engine::Object* target = ref.Get();
  if (!target) return nullptr;
  if (target->GetTransform().IsChildOf(GetTransform())) {
    if (!warned) {
      warned = true;
      engine::Log::Warning("VirtualCamera " + GetObject().Path() + ": target " + target->Path() +
                           " is the camera itself or inside it; ignoring it");
    }
    return nullptr;
  }
  return target;
}

glm::quat VirtualCamera::FollowFrame(const engine::Object& target) {
  const engine::Transform& t = target.GetTransform();
  switch (followSpace) {
    case FollowSpace::Target:
      return t.Rotation();
    case FollowSpace::TargetYaw: {
      // The heading is the angle about world up that turns +Z onto the flattened forward: a
      // forward of (1, 0, 0) gives 90 degrees.
      const glm::vec3 f = t.Forward();
      // A target looking straight up or down has no heading; keep the last one.
      if (f.x * f.x + f.z * f.z > 1e-8f) _yawFrame = glm::angleAxis(std::atan2(f.x, f.z), kWorldUp);
      return _yawFrame;
    }
    case FollowSpace::World:
      break;
  }
  return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void VirtualCamera::UpdateState(float deltaTime) {
  const float dt = std::isfinite(deltaTime) ? std::max(deltaTime, 0.0f) : 0.0f;
  engine::Transform& self = GetTransform();
  glm::vec3 position = self.Position();
  glm::quat rotation = self.Rotation();

  if (follow.Id() != _lastFollow) {
    _lastFollow = follow.Id();
    _warnedFollow = false;
    // A new follow target snaps rotation too, while a new look-at target below leaves position
    // damping alone.
    Snap();
  }
  if (lookAt.Id() != _lastLookAt) {
    _lastLookAt = lookAt.Id();
    _warnedLookAt = false;
    _snapRotation = true;
  }
  engine::Object* followTarget = UsableTarget(follow, _warnedFollow);
  engine::Object* lookAtTarget = UsableTarget(lookAt, _warnedLookAt);

  glm::quat frame(1.0f, 0.0f, 0.0f, 0.0f);
  if (followTarget) {
    frame = FollowFrame(*followTarget);
    const glm::vec3 desired = followTarget->GetTransform().Position() + frame * followOffset;
    if (_snapPosition) {
      position = desired;
    } else {
      // Damped per axis of the follow space, so a runner's camera can lag sideways but not behind.
      const glm::vec3 error = glm::conjugate(frame) * (desired - position);
      // With an error of 2 on x and a share of 0.9 the camera moves 1.8 along that axis; an axis
      // with damping 0 closes fully.
      const glm::vec3 share(DampFactor(positionDamping.x, dt), DampFactor(positionDamping.y, dt),
                            DampFactor(positionDamping.z, dt));
      position += frame * (error * share);
    }
  }
  _snapPosition = false;

  bool aimed = false;
  glm::quat desiredRotation = rotation;
  if (lookAtTarget) {
    const engine::Transform& t = lookAtTarget->GetTransform();
    const glm::vec3 toAim = t.Position() + t.Rotation() * lookAtOffset - position;
    // A target point at the camera's own position gives no direction, and normalizing it would
    // yield NaN, so the rotation is kept.
    if (glm::dot(toAim, toAim) > 1e-12f) {
      desiredRotation = LookRotation(glm::normalize(toAim));
      aimed = true;
    }
  } else if (followTarget && followSpace != FollowSpace::World) {
    desiredRotation = frame;
    aimed = true;
  }
  if (aimed) {
    rotation = _snapRotation ? desiredRotation
                             : glm::slerp(rotation, desiredRotation, DampFactor(rotationDamping, dt));
  }
  _snapRotation = false;

  rotation = glm::normalize(rotation);
  self.SetPositionAndRotation(position, rotation);
  _state = {position, rotation, SafeFieldOfView(fieldOfView)};
}

}  // namespace vowline::vcam
