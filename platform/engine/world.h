#pragma once
// The world owns every scene object and runs the frame loop. One call to Step is one frame, in this
// fixed order:
//
//   1. Input       platform events and input for the frame (backend hooks)
//   2. time        game and real time advance (Time)
//   3. Start       pending Starts, in execution order; components made during this step start too
//   4. Physics     trigger contacts from the positions at the end of the last frame (physics hooks)
//   5. Update      every started, active and enabled component, in execution order
//   6. routines    routines waiting on a frame, game time, real time, a frame count or a predicate
//   7. Tweens      tweens and delayed calls (tween hooks)
//   8. LateUpdate
//   9. Render      rendering and the immediate-mode interface pass (renderer hooks)
//  10. EndOfFrame  routines waiting for the end of the frame
//  11. destroys    objects and components destroyed during the frame are removed
//  12. preferences changed preference values are committed, so a crash loses at most this frame
//
// Objects created during a frame get Awake and OnEnable at once and Start in step 3 of the next
// frame. Destroy defers to step 11; DestroyImmediate removes at once.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace vowline::engine {

class Template;
class PhysicsScene;

enum class FramePhase { Input, Physics, Tweens, Render };

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Object& CreateObject(std::string name, Object* parent = nullptr);
  // Builds a copy of a template under `parent` (at the root when null). Returns null when the
  // template is empty or failed to load.
  Object* Instantiate(const Template& source, Object* parent = nullptr);
  // Copies a live object and its children as they stand now under `parent` (at the root when null):
  // names, layers, active flags, local poses and every registered component with its enabled flag
  // and described fields. References inside the copied tree point at the copies, as in a template
  // copy; references outside it are kept. Awake and OnEnable run once every field is set. A
  // component of an unregistered type cannot be made again: it is left out with one error line.
  Object* Instantiate(const Object& original, Object* parent = nullptr);
  // The same for a component's object; returns the copy of `original` itself.
  template <typename T>
  requires std::is_base_of_v<Component, T> T* Instantiate(const T& original, Object* parent = nullptr) {
    return dynamic_cast<T*>(InstantiateCopyOf(original, parent));
  }
  void Destroy(Object& object);
  void Destroy(Component& component);
  void DestroyImmediate(Object& object);
  void DestroyImmediate(Component& component);

  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <typename T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
  std::size_t ObjectCount() const { return _liveObjects; }
  // Grows by one with every component attached to an object of this world. A caller that keeps
  // what a FindObjectsOfType found (as weak handles) needs to search again only when it changed.
  std::uint64_t ComponentsAttached() const { return _nextSequence - 1; }
  void GetRootObjects(std::vector<Object*>& out) const;

  PhysicsScene& Physics() { return *_physics; }
  const PhysicsScene& Physics() const { return *_physics; }

  // One frame; `realDelta` is the real time since the previous frame.
  void Step(double realDelta);

  using HookToken = std::uint64_t;
  HookToken AddPhaseHook(FramePhase phase, std::function<void()> hook);
  void RemovePhaseHook(HookToken token);

  // The application going to the background and back, and losing and regaining focus: each change
  // reaches the components once; a repeat of the state the application is in already is ignored.
  // A paused application runs no frames: the backends' loops step no world while it is paused.
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();
  bool applicationPaused() const { return _applicationPaused; }
  bool applicationFocused() const { return _applicationFocused; }
  // Called by the physics step: OnTriggerEnter on each enabled component of `object`.
  void DeliverTriggerEnter(Object& object, Collider& other);

  // Per-world services that libraries above the engine attach (the tween runner, the camera brain
  // registry, ...), found by type. The world does not own them; a service removes itself (null)
  // before it dies.
  template <typename T>
  void SetService(T* service) {
    for (auto& [type, ptr] : _services) {
      if (type == std::type_index(typeid(T))) {
        ptr = service;
        return;
      }
    }
    _services.emplace_back(std::type_index(typeid(T)), service);
  }
  template <typename T>
  T* GetService() const {
    for (const auto& [type, ptr] : _services) {
      if (type == std::type_index(typeid(T))) return static_cast<T*>(ptr);
    }
    return nullptr;
  }

  // Runs Awake/OnEnable for freshly attached components in execution order (template instantiation).
  void RunCreationHooks(std::vector<Component*>& components);

 private:
  friend class Object;
  friend class Component;

  struct UpdateEntry {
    int order;
    std::uint64_t sequence;
    Component* component;  // null once removed; compacted at the end of the frame
    friend bool operator<(const UpdateEntry& a, const UpdateEntry& b) {
      return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    }
  };
  // Hook order: lower ExecutionOrder first, ties in creation order.
  static bool RunsBefore(const Component* a, const Component* b) {
    const int oa = a->ExecutionOrder();
    const int ob = b->ExecutionOrder();
    return oa != ob ? oa < ob : a->_sequence < b->_sequence;
  }
  struct RoutineEntry {
    RoutineId id;
    Routine::Handle handle;
    HandleId host;
    bool running;
    bool stopRequested;
  };
  struct PhaseHook {
    HookToken token;
    FramePhase phase;
    std::function<void()> hook;
    bool removed;
  };

  enum class HookLoop { Update, LateUpdate };
  // Takes the component out of one hook's loop for good (its type has no such hook).
  void LeaveHookLoop(Component& component, HookLoop loop);
  // Empties the component's entry in one hook list (compacted at the end of the frame); false when
  // it has none there.
  static bool ClearUpdateEntry(std::vector<UpdateEntry>& list, const Component& c);
  static bool Runs(const Component& c) {
    return c._enabled && !c._destroyPending && c._object && c._object->_activeInHierarchy;
  }

  void RegisterObject(std::unique_ptr<Object> object);
  Component* InstantiateCopyOf(const Component& original, Object* parent);
  void OnComponentAttached(Component& component, bool runHooks);
  void ActivateComponent(Component& component);
  void DeactivateComponent(Component& component, bool endRoutines);
  void QueueStart(Component& component);
  void RunPendingStarts();
  void RemoveFromUpdateList(Component& component);
  void RunPhase(FramePhase phase);
  void DestroyObjectNow(Object& object);
  void DestroyComponentNow(Component& component);
  void FlushDestroys();
  void CompactObjects();
  template <typename Fn>
  void ForEachActiveComponentInOrder(Fn&& fn);

  RoutineId StartRoutine(Component& host, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component& host);
  void ResumeRoutines(bool endOfFrame);
  void ResumeEntry(std::size_t index);
  void CompactRoutines();

  std::vector<std::unique_ptr<Object>> _objects;  // creation order; null slots compacted per frame
  std::size_t _liveObjects = 0;
  bool _objectsNeedCompaction = false;
  bool _applicationPaused = false;
  bool _applicationFocused = true;
  // The started components of each hook, sorted by (order, sequence); a component leaves them when
  // removed, or when its type turns out to have no such hook.
  std::vector<UpdateEntry> _updateList;
  std::vector<UpdateEntry> _lateUpdateList;
  bool _updateListNeedsCompaction = false;
  std::vector<HandleId> _pendingStarts;
  std::vector<HandleId> _pendingStartScratch;
  std::vector<HandleId> _pendingDestroyObjects;
  std::vector<HandleId> _pendingDestroyComponents;
  std::vector<RoutineEntry> _routines;
  std::vector<Component*> _hookScratch;
  int _routineDepth = 0;
  RoutineId _lastRoutineId = 0;
  std::vector<std::unique_ptr<PhaseHook>> _phaseHooks;  // heap-held: a running hook may add hooks
  HookToken _lastHookToken = 0;
  int _phaseDepth = 0;  // hooks removed while hooks run are erased once the outermost run ends
  std::uint64_t _nextSequence = 1;
  std::vector<std::pair<std::type_index, void*>> _services;
  std::unique_ptr<PhysicsScene> _physics;
};

template <typename T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (const auto& o : _objects) {
    if (!o || o->IsDestroyPending() || (!includeInactive && !o->ActiveInHierarchy())) continue;
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <typename T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  for (const auto& o : _objects) {
    if (!o || o->IsDestroyPending() || (!includeInactive && !o->ActiveInHierarchy())) continue;
    for (const auto& c : o->Components()) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    }
  }
}

}  // namespace vowline::engine
