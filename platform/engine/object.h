#pragma once
// A named scene object: layer, active flag, transform, and the components that give it behaviour.
// Objects are made and destroyed through the World, which owns them; everything else holds Refs.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/transform.h"

namespace vowline::engine {

class World;

namespace detail {
// One address per type, a key for the object's lookup memory without run-time type information.
template <typename T>
inline constexpr char kLookupKey = 0;
}  // namespace detail

class Object final : public HandleTarget {
 public:
  Object(World& world, std::string name);
  ~Object() override;

  World& GetWorld() const { return *_world; }
  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  int Layer() const { return _layer; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  // Activating runs Awake (first time) and OnEnable on the subtree's components; deactivating runs
  // OnDisable and ends their routines.
  void SetActive(bool active);
  bool IsDestroyPending() const { return _destroyPending; }

  // Adds a component; on an active object its Awake and OnEnable run at once, Start before its first
  // Update.
  template <typename T, typename... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *component;
    AttachComponent(std::move(component), true);
    return ref;
  }
  // Adds without running hooks; the caller (template instantiation) runs them once fields are set.
  Component& AttachComponent(std::unique_ptr<Component> component, bool runHooks);

  // The first live component that is a T. The answer (a miss too) is remembered per type until the
  // object's components change, so asking every frame costs a few compares, not a search.
  template <typename T>
  T* GetComponent() const {
    const void* key = &detail::kLookupKey<T>;
    for (const LookupSlot& slot : _lookups) {
      if (slot.key == key) return static_cast<T*>(slot.found);
    }
    T* found = nullptr;
    for (const auto& c : _components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) {
        found = t;
        break;
      }
    }
    Remember(key, found);
    return found;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
  // Changes whenever any object gains, loses or marks for destruction a component, or gets another
  // parent: the only changes that alter what GetComponentInParent answers.
  static std::uint64_t StructureRevision() { return s_structureRevision; }

  Object* Parent() const;
  Object* Find(std::string_view path) const;
  // Slash-separated names from the root, for log lines.
  std::string Path() const;

 private:
  friend class World;
  friend class Transform;
  void OnParentChanged();
  void UpdateActiveInHierarchy();

  // What GetComponent found for a few types, replaced round-robin. Cleared whenever a component is
  // attached, removed or marked for destruction, which are the only changes that alter an answer.
  struct LookupSlot {
    const void* key = nullptr;
    void* found = nullptr;
  };
  static constexpr std::size_t kLookupSlots = 4;
  void Remember(const void* key, void* found) const {
    _lookups[_nextLookup] = {key, found};
    _nextLookup = static_cast<std::uint8_t>((_nextLookup + 1) % kLookupSlots);
  }
  void ForgetLookups() const {
    _lookups = {};
    _nextLookup = 0;
    ++s_structureRevision;
  }

  World* _world;
  std::string _name;
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyPending = false;
  bool _destroyed = false;  // OnDisable/OnDestroy have run; the memory goes with this frame's cleanup
  std::size_t _worldIndex = 0;
  Transform _transform;
  std::vector<std::unique_ptr<Component>> _components;
  mutable std::array<LookupSlot, kLookupSlots> _lookups{};
  mutable std::uint8_t _nextLookup = 0;
  static inline std::uint64_t s_structureRevision = 1;
};

template <typename T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : _transform.Children()) {
    if (T* t = child->GetObject().GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <typename T>
void Object::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy) return;
  for (const auto& c : _components) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
  }
  for (Transform* child : _transform.Children()) {
    child->GetObject().GetComponentsInChildren<T>(out, includeInactive);
  }
}

template <typename T>
T* Object::GetComponentInParent() const {
  for (const Object* o = this; o; o = o->Parent()) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace vowline::engine
