#pragma once
// The enabled virtual cameras of one world, kept as a world service so the brain finds them without
// searching the scene. Every enabled camera holds a share of it; the last one to be disabled takes it
// down, so a world with no virtual cameras carries nothing. Private to this library.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/world.h"

namespace vowline::vcam {

class VirtualCamera;

class VirtualCameraRegistry : public std::enable_shared_from_this<VirtualCameraRegistry> {
 public:
  explicit VirtualCameraRegistry(engine::World& world) : _world(world) {}
  ~VirtualCameraRegistry();
  VirtualCameraRegistry(const VirtualCameraRegistry&) = delete;
  VirtualCameraRegistry& operator=(const VirtualCameraRegistry&) = delete;

  static std::shared_ptr<VirtualCameraRegistry> Acquire(engine::World& world);

  void Add(VirtualCamera& camera);
  void Remove(VirtualCamera& camera);
  // Marks the camera as the most recently activated, the tie-breaker between equal priorities.
  void Stamp(VirtualCamera& camera);

  // Updates every camera once per frame, however many brains ask.
  void UpdateCameras(float deltaTime);
  // The camera to show: highest priority, then most recently stamped. Direct raises of `priority`
  // since the last call are stamped here, in registration order.
  VirtualCamera* Highest();

 private:
  engine::World& _world;
  std::vector<VirtualCamera*> _cameras;
  std::uint64_t _lastStamp = 0;
  std::int64_t _updatedFrame = -1;
};

}  // namespace vowline::vcam
