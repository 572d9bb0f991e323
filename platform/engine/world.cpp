/*
 * Owns the objects and drives their lives: creation, component hooks, routines, destruction and
 * the frame. Step runs the phases in a fixed order and leaves deferred destruction and list
 * clean-up to its end. Hooks and routines can call back into the world at nearly any point, so
 * loops here go by index or by handle, re-resolve components after running foreign code, and blank
 * entries instead of erasing them. The update lists stay sorted by execution order and creation
 * sequence, which insertion and removal both depend on.
 */
#include "platform/engine/world.h"

#include <algorithm>
#include <exception>

#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/preferences.h"
#include "platform/engine/time.h"

namespace vowline::engine {

// Rethrows to learn the exception's type, then returns normally. The coroutine goes on to its
// final suspend point, so the exception never leaves resume() and the frame loop carries on.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(std::string("A routine stopped on an exception: ") + e.what());
  } catch (...) {
    Log::Exception("A routine stopped on an unknown exception");
  }
}

World::World() : _physics(std::make_unique<PhysicsScene>(*this)) { Time::Reset(); }

// Objects go first, so their OnDisable and OnDestroy hooks still find a working world. Routine
// frames left after that are destroyed by hand, because a coroutine handle does not free its
// frame.
World::~World() {
  std::vector<Object*> roots;
  GetRootObjects(roots);
  for (Object* root : roots) DestroyObjectNow(*root);
  for (RoutineEntry& e : _routines) {
    if (e.handle) e.handle.destroy();
  }
  _routines.clear();
  _objects.clear();
}

Object& World::CreateObject(std::string name, Object* parent) {
  auto object = std::make_unique<Object>(*this, std::move(name));
  Object& ref = *object;
  RegisterObject(std::move(object));
  if (parent) ref.GetTransform().SetParent(&parent->GetTransform(), false);
  return ref;
}

void World::RegisterObject(std::unique_ptr<Object> object) {
  // The index lets DestroyObjectNow reach the owning slot without a search; CompactObjects
  // rewrites it whenever slots move.
  object->_worldIndex = _objects.size();
  _objects.push_back(std::move(object));
  ++_liveObjects;
}

// Appends to `out` without clearing it. Slots emptied by destruction stay null until
// CompactObjects, hence the null test.
void World::GetRootObjects(std::vector<Object*>& out) const {
  for (const auto& o : _objects) {
    if (o && !o->_destroyed && !o->Parent()) out.push_back(o.get());
  }
}

// ---- component lifecycle ----

void World::OnComponentAttached(Component& component, bool runHooks) {
  // Numbered before any hook runs, because the update lists are sorted and searched by this value.
  component._sequence = _nextSequence++;
  if (runHooks) ActivateComponent(component);
}

void World::RunCreationHooks(std::vector<Component*>& components) {
  std::stable_sort(components.begin(), components.end(), [](const Component* a, const Component* b) {
    return a->ExecutionOrder() < b->ExecutionOrder();
  });
  std::vector<HandleId> handles;
  handles.reserve(components.size());
  for (Component* c : components) handles.push_back(c->Handle());
  // An Awake may destroy later components at once, so re-resolve each one before its hooks.
  for (HandleId h : handles) {
    if (auto* c = static_cast<Component*>(HandleTable::Resolve(h))) ActivateComponent(*c);
  }
}

// Awake runs once, the first time the object is active in the hierarchy, even if the component
// itself is disabled; OnEnable needs the component enabled as well. Calling this again on an
// enabled component does nothing.
void World::ActivateComponent(Component& c) {
  if (c._destroyPending || !c._object || !c._object->ActiveInHierarchy()) return;
  if (!c._awoken) {
    c._awoken = true;
    const HandleId h = c.Handle();
    c.Awake();
    // Awake may have destroyed the component or switched its object off; touching `c` without
    // resolving the handle first could read freed memory.
    if (!HandleTable::Resolve(h) || c._destroyPending || !c._object->ActiveInHierarchy()) return;
  }
  if (c._enabled && !c._enabledState) {
    c._enabledState = true;
    QueueStart(c);
    // Comes last: OnEnable may destroy the component, and nothing after it touches `c`.
    c.OnEnable();
  }
}

void World::DeactivateComponent(Component& c, bool endRoutines) {
  if (c._enabledState) {
    // Cleared before the hook, so a nested deactivation from OnDisable does not run OnDisable
    // twice.
    c._enabledState = false;
    c.OnDisable();
  }
  if (endRoutines) StopRoutinesOf(c);
}

// Queues a handle, since the component may die before its turn. _startQueued keeps it from being
// listed twice when it is disabled and enabled again before starting.
void World::QueueStart(Component& c) {
  if (c._started || c._startQueued) return;
  c._startQueued = true;
  _pendingStarts.push_back(c.Handle());
}

void World::RunPendingStarts() {
  // Starts may create components that start in this same step; a bounded number of rounds keeps a
  // component that spawns a copy of itself in every Start from hanging the frame.
  for (int round = 0; round < 8 && !_pendingStarts.empty(); ++round) {
    // Starts queued while this round runs land in the now empty list and wait for the next round;
    // whatever remains after eight rounds waits for the next step.
    std::swap(_pendingStarts, _pendingStartScratch);
    // The two lists trade places every round; both keep the larger size, so the handful of starts a
    // play frame queues (a shown effect) never finds the smaller one full.
    if (_pendingStarts.capacity() < _pendingStartScratch.capacity())
      _pendingStarts.reserve(_pendingStartScratch.capacity());
    _hookScratch.clear();
    for (HandleId h : _pendingStartScratch) {
      if (auto* c = static_cast<Component*>(HandleTable::Resolve(h))) _hookScratch.push_back(c);
    }
    _pendingStartScratch.clear();
    // RunsBefore is a total order (ties go by creation), so an in-place sort gives what a stable one
    // would, without the temporary buffer: starts come in play frames too (a shown effect's first).
    std::sort(_hookScratch.begin(), _hookScratch.end(), RunsBefore);
    // Sorting needed live pointers, but a Start may destroy components further down, so the sorted
    // order is turned back into handles.
    for (Component* c : _hookScratch) _pendingStartScratch.push_back(c->Handle());
    for (HandleId h : _pendingStartScratch) {
      auto* c = static_cast<Component*>(HandleTable::Resolve(h));
      if (!c) continue;
      c->_startQueued = false;
      if (c->_started || !c->IsActiveAndEnabled()) continue;  // queued again by its next OnEnable
      c->_started = true;
      c->Start();
      // A component destroyed by its own Start must not enter the update lists, which hold raw
      // pointers.
      if (!HandleTable::Resolve(h) || c->_destroyPending) continue;
      const UpdateEntry entry{c->ExecutionOrder(), c->_sequence, c};
      // Inserting in place keeps the list sorted: between entries of order 0 with sequences 5 and
      // 9, a new one of order 0 with sequence 7 goes in the middle. This would shift entries under
      // a running update loop, so Step starts components before its loops.
      _updateList.insert(std::upper_bound(_updateList.begin(), _updateList.end(), entry), entry);
      _lateUpdateList.insert(std::upper_bound(_lateUpdateList.begin(), _lateUpdateList.end(), entry), entry);
    }
    _pendingStartScratch.clear();
  }
}

// Finds the entry by binary search on order and sequence, so a component's execution order must
// not change while it is listed. The entry is blanked, not erased, because an update loop may be
// walking the list by index. Returns false if the entry was already blanked.
bool World::ClearUpdateEntry(std::vector<UpdateEntry>& list, const Component& c) {
  const UpdateEntry key{c.ExecutionOrder(), c._sequence, nullptr};
  auto at = std::lower_bound(list.begin(), list.end(), key);
  if (at == list.end() || at->component != &c) return false;
  at->component = nullptr;
  return true;
}

void World::RemoveFromUpdateList(Component& c) {
  if (!c._started) return;
  if (ClearUpdateEntry(_updateList, c)) _updateListNeedsCompaction = true;
  if (ClearUpdateEntry(_lateUpdateList, c)) _updateListNeedsCompaction = true;
}

// Takes the component out of one loop for good: _started stays set, so it is never queued for
// Start and inserted again.
void World::LeaveHookLoop(Component& c, HookLoop loop) {
  if (!c._started) return;
  if (ClearUpdateEntry(loop == HookLoop::Update ? _updateList : _lateUpdateList, c))
    _updateListNeedsCompaction = true;
}

// ---- destruction ----

void World::Destroy(Object& object) {
  // Marks the whole subtree at once, which already ends its routines and blocks activation, but
  // leaves the objects alive until FlushDestroys. Queuing the top object is enough, as
  // DestroyObjectNow gathers the descendants itself.
  if (object._destroyPending) return;
  std::vector<Object*> stack{&object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->_destroyPending = true;
    for (const auto& c : o->_components) c->_destroyPending = true;
    o->ForgetLookups();
    for (Transform* child : o->GetTransform().Children()) stack.push_back(&child->GetObject());
  }
  _pendingDestroyObjects.push_back(object.Handle());
}

void World::Destroy(Component& component) {
  if (component._destroyPending) return;
  component._destroyPending = true;
  if (component._object) component._object->ForgetLookups();
  _pendingDestroyComponents.push_back(component.Handle());
}

void World::DestroyImmediate(Object& object) { DestroyObjectNow(object); }
void World::DestroyImmediate(Component& component) { DestroyComponentNow(component); }

// Works in passes over the whole subtree: mark, disable, OnDestroy, unlist, free. _destroyed is
// set first, so a hook that destroys an object of this subtree again returns at once.
void World::DestroyObjectNow(Object& root) {
  if (root._destroyed) return;
  std::vector<Object*> subtree{&root};
  // The list grows while it is walked, giving parents before their children.
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    Object* o = subtree[i];
    o->_destroyed = true;
    o->_destroyPending = true;
    for (Transform* child : o->GetTransform().Children()) {
      if (!child->GetObject()._destroyed) subtree.push_back(&child->GetObject());
    }
  }
  std::vector<HandleId> components;
  for (Object* o : subtree) {
    for (const auto& c : o->_components) components.push_back(c->Handle());
  }
  // Hooks run while the whole subtree still exists, so OnDestroy may still read its children.
  for (HandleId h : components) {
    if (auto* c = static_cast<Component*>(HandleTable::Resolve(h))) {
      c->_destroyPending = true;
      c->_object->ForgetLookups();
      DeactivateComponent(*c, true);
    }
  }
  for (HandleId h : components) {
    // A component that never woke gets no OnDestroy.
    if (auto* c = static_cast<Component*>(HandleTable::Resolve(h)); c && c->_awoken) c->OnDestroy();
  }
  for (HandleId h : components) {
    if (auto* c = static_cast<Component*>(HandleTable::Resolve(h))) {
      StopRoutinesOf(*c);
      RemoveFromUpdateList(*c);
    }
  }
  root.GetTransform().DetachForDestroy();
  // Reverse order frees children before parents: a list of root, A, B, A1 is freed as A1, B, A,
  // root.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    Object* o = *it;
    std::unique_ptr<Object>& slot = _objects[o->_worldIndex];
    if (slot.get() == o) {
      // The slot is emptied but kept, so the _worldIndex of other objects stays right until
      // CompactObjects runs.
      slot.reset();
      --_liveObjects;
      _objectsNeedCompaction = true;
    }
  }
}

void World::DestroyComponentNow(Component& c) {
  if (!c._object) return;
  const HandleId h = c.Handle();
  c._destroyPending = true;
  c._object->ForgetLookups();
  DeactivateComponent(c, true);
  // OnDisable and OnDestroy may each destroy this component through a nested call, so the handle
  // is checked after both.
  if (HandleTable::Resolve(h) && c._awoken) c.OnDestroy();
  if (!HandleTable::Resolve(h)) return;
  StopRoutinesOf(c);
  RemoveFromUpdateList(c);
  // Taken before the erase, which deletes `c` along with its _object pointer.
  Object& object = *c._object;
  auto& list = object._components;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
  object.ForgetLookups();
}

void World::FlushDestroys() {
  // The size is read again each turn, so components queued by these hooks go in the same flush.
  // Objects follow in the same manner.
  for (std::size_t i = 0; i < _pendingDestroyComponents.size(); ++i) {
    if (auto* c = static_cast<Component*>(HandleTable::Resolve(_pendingDestroyComponents[i]))) {
      DestroyComponentNow(*c);
    }
  }
  _pendingDestroyComponents.clear();
  for (std::size_t i = 0; i < _pendingDestroyObjects.size(); ++i) {
    if (auto* o = static_cast<Object*>(HandleTable::Resolve(_pendingDestroyObjects[i]))) DestroyObjectNow(*o);
  }
  _pendingDestroyObjects.clear();
}

void World::CompactObjects() {
  if (!_objectsNeedCompaction) return;
  std::erase_if(_objects, [](const auto& o) { return !o; });
  // With slots A, empty, B, the erase moves B from 2 to 1, and its stored index must follow.
  for (std::size_t i = 0; i < _objects.size(); ++i) _objects[i]->_worldIndex = i;
  _objectsNeedCompaction = false;
}

// ---- frame ----

World::HookToken World::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
  const HookToken token = ++_lastHookToken;
  // Each hook has its own allocation, so the reference RunPhase holds stays valid when a running
  // hook adds another and the vector grows.
  _phaseHooks.push_back(std::make_unique<PhaseHook>(PhaseHook{token, phase, std::move(hook), false}));
  return token;
}

void World::RemovePhaseHook(HookToken token) {
  if (_phaseDepth > 0) {
    // The hook may be the one running; keep its function alive until the run is over.
    for (auto& h : _phaseHooks) h->removed = h->removed || h->token == token;
    return;
  }
  std::erase_if(_phaseHooks, [token](const auto& h) { return h->token == token; });
}

void World::RunPhase(FramePhase phase) {
  ++_phaseDepth;
  // Hooks added while this phase runs wait for its next run.
  const std::size_t count = _phaseHooks.size();
  for (std::size_t i = 0; i < count; ++i) {
    PhaseHook& h = *_phaseHooks[i];
    if (h.phase == phase && !h.removed) h.hook();
  }
  // Only the outermost run erases; doing so in a nested one would shift the indices the outer loop
  // is using.
  if (--_phaseDepth == 0) std::erase_if(_phaseHooks, [](const auto& h) { return h->removed; });
}

// The order is a contract: starts come before physics and Update, so a component started here gets
// its first Update in the same step. Ordinary waits resume between Update and LateUpdate,
// end-of-frame waits after Render. Destruction follows, so objects destroyed during the step still
// exist while it is drawn, and the lists are compacted last, when these loops are over.
void World::Step(double realDelta) {
  RunPhase(FramePhase::Input);
  Time::Advance(realDelta);
  RunPendingStarts();
  _physics->Step();
  RunPhase(FramePhase::Physics);
  for (std::size_t i = 0; i < _updateList.size(); ++i) {
    Component* c = _updateList[i].component;
    if (c && Runs(*c)) c->Update();
  }
  ResumeRoutines(false);
  RunPhase(FramePhase::Tweens);
  for (std::size_t i = 0; i < _lateUpdateList.size(); ++i) {
    Component* c = _lateUpdateList[i].component;
    if (c && Runs(*c)) c->LateUpdate();
  }
  RunPhase(FramePhase::Render);
  ResumeRoutines(true);
  FlushDestroys();
  CompactRoutines();
  CompactObjects();
  if (_updateListNeedsCompaction) {
    std::erase_if(_updateList, [](const UpdateEntry& e) { return e.component == nullptr; });
    std::erase_if(_lateUpdateList, [](const UpdateEntry& e) { return e.component == nullptr; });
    _updateListNeedsCompaction = false;
  }
  Preferences::CommitFrame();
}

template <typename Fn>
void World::ForEachActiveComponentInOrder(Fn&& fn) {
  // Takes a snapshot first, as the callbacks may create or destroy objects. Each component is
  // resolved and tested again just before its call, so one disabled by an earlier callback is
  // skipped.
  std::vector<HandleId> handles;
  std::vector<Component*> list;
  for (const auto& o : _objects) {
    if (!o || o->_destroyed || !o->ActiveInHierarchy()) continue;
    for (const auto& c : o->_components) {
      if (c->IsActiveAndEnabled()) list.push_back(c.get());
    }
  }
  std::stable_sort(list.begin(), list.end(), RunsBefore);
  handles.reserve(list.size());
  for (Component* c : list) handles.push_back(c->Handle());
  for (HandleId h : handles) {
    if (auto* c = static_cast<Component*>(HandleTable::Resolve(h)); c && c->IsActiveAndEnabled()) fn(*c);
  }
}

void World::SendApplicationPause(bool paused) {
  // Repeated reports of the same state are dropped, so components hear about changes only.
  if (_applicationPaused == paused) return;
  _applicationPaused = paused;
  ForEachActiveComponentInOrder([paused](Component& c) { c.OnApplicationPause(paused); });
}
void World::SendApplicationFocus(bool focused) {
  if (_applicationFocused == focused) return;
  _applicationFocused = focused;
  ForEachActiveComponentInOrder([focused](Component& c) { c.OnApplicationFocus(focused); });
}
void World::SendApplicationQuit() {
  ForEachActiveComponentInOrder([](Component& c) { c.OnApplicationQuit(); });
  // No further Step may follow a quit, so preferences are committed here too.
  Preferences::CommitFrame();
}

void World::DeliverTriggerEnter(Object& object, Collider& other) {
  const HandleId objectHandle = object.Handle();
  // A handler may destroy the object or change its component list, so both the handle and the size
  // are checked on each turn.
  for (std::size_t i = 0; HandleTable::Resolve(objectHandle) && i < object._components.size(); ++i) {
    Component& c = *object._components[i];
    if (c.IsActiveAndEnabled()) c.OnTriggerEnter(other);
  }
}

// ---- routines ----

RoutineId World::StartRoutine(Component& host, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  if (!host.IsActiveAndEnabled()) {
    Log::Warning("A routine cannot start on an inactive component (" + host.GetObject().Path() + ")");
    h.destroy();
    return 0;
  }
  const RoutineId id = ++_lastRoutineId;
  _routines.push_back({id, h, host.Handle(), false, false});
  ResumeEntry(_routines.size() - 1);
  return id;
}

void World::ResumeEntry(std::size_t index) {
  // The handle is copied and the entry addressed by index, because the routine may start others
  // and make the vector reallocate.
  Routine::Handle h = _routines[index].handle;
  _routines[index].running = true;
  // Clears the previous wait, so a stale deadline kind or predicate cannot wake the routine again.
  h.promise().wait = RoutineWait::None;
  h.promise().predicate = nullptr;
  ++_routineDepth;
  h.resume();
  --_routineDepth;
  RoutineEntry& e = _routines[index];  // the vector may have grown while the routine ran
  e.running = false;
  // A stop asked for while the routine was running takes effect here, now that it is suspended;
  // destroying a coroutine that is executing is undefined behaviour.
  if (h.done() || e.stopRequested) {
    h.destroy();
    e.handle = {};
  }
}

void World::StopRoutine(RoutineId id) {
  for (RoutineEntry& e : _routines) {
    if (e.id != id || !e.handle) continue;
    if (e.running) {
      e.stopRequested = true;
    } else {
      e.handle.destroy();
      e.handle = {};
    }
  }
}

void World::StopRoutinesOf(const Component& host) {
  const HandleId hostId = host.Handle();
  for (RoutineEntry& e : _routines) {
    if (!e.handle || !(e.host == hostId)) continue;
    if (e.running) {
      e.stopRequested = true;
    } else {
      e.handle.destroy();
      e.handle = {};
    }
  }
}

void World::ResumeRoutines(bool endOfFrame) {
  const std::int64_t frame = Time::frameCount();
  // Routines started during this pass are left out; StartRoutine has already run them to their
  // first wait.
  const std::size_t count = _routines.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry& e = _routines[i];
    if (!e.handle || e.running) continue;
    auto* host = static_cast<Component*>(HandleTable::Resolve(e.host));
    // Deactivating the object ends its routines for good instead of pausing them. A component that
    // is merely disabled keeps its routines, as only the object's state is tested.
    if (!host || !host->GetObject().ActiveInHierarchy() || host->_destroyPending) {
      e.handle.destroy();
      e.handle = {};
      continue;
    }
    const Routine::promise_type& p = e.handle.promise();
    bool ready = false;
    if (endOfFrame) {
      ready = p.wait == RoutineWait::EndOfFrame;
    } else if (p.frame < frame) {
      switch (p.wait) {
        case RoutineWait::NextFrame:
          ready = true;
          break;
        case RoutineWait::GameTime:
          ready = Time::time() >= p.until;
          break;
        case RoutineWait::RealTime:
          ready = Time::realtimeSinceStartup() >= p.until;
          break;
        case RoutineWait::Frames:
          ready = frame >= p.frame;
          break;
        case RoutineWait::Until:
          ready = p.predicate && (*p.predicate)();
          break;
        case RoutineWait::None:
        case RoutineWait::EndOfFrame:
          break;
      }
    } else if (p.wait == RoutineWait::Frames) {
      ready = frame >= p.frame;
    }
    if (ready) ResumeEntry(i);
  }
}

void World::CompactRoutines() {
  // ResumeEntry finds its entry by index after the routine returns, so nothing may be erased while
  // one is running.
  if (_routineDepth == 0) std::erase_if(_routines, [](const RoutineEntry& e) { return !e.handle; });
}

}  // namespace vowline::engine
