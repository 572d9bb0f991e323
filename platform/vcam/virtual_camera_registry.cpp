/*
 * Keeps the enabled cameras of a world and picks the one to show. Add and Remove maintain the
 * list, UpdateCameras moves the poses on, and Highest compares priorities, then stamps drawn from
 * one rising counter, so no two stamps tie.
 */
#include "platform/vcam/virtual_camera_registry.h"

#include <algorithm>

#include "platform/engine/time.h"
#include "platform/vcam/virtual_camera.h"

namespace vowline::vcam {

VirtualCameraRegistry::~VirtualCameraRegistry() {
  // Clears the service only while it still points here, so a different registry set since then
  // stays in place.
  if (_world.GetService<VirtualCameraRegistry>() == this) _world.SetService<VirtualCameraRegistry>(nullptr);
}

std::shared_ptr<VirtualCameraRegistry> VirtualCameraRegistry::Acquire(engine::World& world) {
  if (auto* existing = world.GetService<VirtualCameraRegistry>()) return existing->shared_from_this();
  auto registry = std::make_shared<VirtualCameraRegistry>(world);
  world.SetService(registry.get());
  return registry;
}

void VirtualCameraRegistry::Add(VirtualCamera& camera) {
  if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) _cameras.push_back(&camera);
  camera._seenPriority = camera.priority;
  Stamp(camera);
}

void VirtualCameraRegistry::Remove(VirtualCamera& camera) { std::erase(_cameras, &camera); }

void VirtualCameraRegistry::Stamp(VirtualCamera& camera) { camera._activationStamp = ++_lastStamp; }

void VirtualCameraRegistry::UpdateCameras(float deltaTime) {
  const std::int64_t frame = engine::Time::frameCount();
  // With several brains the first call of the frame decides the delta time; later ones are
  // ignored.
  if (frame == _updatedFrame) return;
  _updatedFrame = frame;
  for (VirtualCamera* camera : _cameras) camera->UpdateState(deltaTime);
}

VirtualCamera* VirtualCameraRegistry::Highest() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* camera : _cameras) {
    // Priority 0 written to 5 earns a new stamp; a drop back to 0 keeps that stamp.
    if (camera->priority > camera->_seenPriority) Stamp(*camera);
    camera->_seenPriority = camera->priority;
    if (!best || camera->priority > best->priority ||
        (camera->priority == best->priority && camera->_activationStamp > best->_activationStamp)) {
      best = camera;
    }
  }
  return best;
}

}  // namespace vowline::vcam
