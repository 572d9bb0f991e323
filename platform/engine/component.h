#pragma once
// The base of every behaviour attached to a scene object. The world calls the hooks in the frame
// order documented in world.h; ExecutionOrder sorts components within each hook (lower first, ties
// in creation order).

#include <cstdint>
#include <string_view>

#include "platform/engine/handle.h"
#include "platform/engine/routine.h"

namespace vowline::engine {

class Object;
class Transform;
class World;
class Collider;

class Component : public HandleTarget {
 public:
  Component() = default;
  ~Component() override = default;

  Object& GetObject() const { return *_object; }
  Transform& GetTransform() const;
  World& GetWorld() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroyPending() const { return _destroyPending; }

  // Lower runs earlier in every hook.
  virtual int ExecutionOrder() const { return 0; }
  // The registered type name, for log lines; "Component" for unregistered types.
  std::string_view TypeName() const;

  // Starts a routine hosted by this component; it runs at once up to its first wait, and ends with
  // the host (destroyed or its object deactivated).
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base Update and LateUpdate do nothing and take the component out of that hook's loop, so a
  // type without them costs the frame nothing; an override never calls them.
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class World;
  friend class Object;
  Object* _object = nullptr;
  std::uint64_t _sequence = 0;         // creation order, the tie-breaker after ExecutionOrder
  std::size_t _updateSlot = SIZE_MAX;  // index in the world's update list, SIZE_MAX when not listed
  bool _enabled = true;
  bool _awoken = false;
  bool _enabledState = false;  // OnEnable ran without a matching OnDisable
  bool _started = false;
  bool _startQueued = false;
  bool _destroyPending = false;
};

}  // namespace vowline::engine
