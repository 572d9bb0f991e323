// Copies of live objects (World::Instantiate(const Object&)). Built like a template copy: the whole
// tree first with no hooks run, so that every field can be pointed at any copy, then the fields, then
// the active flags, then Awake and OnEnable in execution order.

#include <utility>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/engine/world.h"

namespace vowline::engine {
namespace {

struct CopiedComponent {
  const Component* original;
  Component* copy;
  const ComponentType* type;
  HandleId handle;  // of the copy: an Awake may destroy it
};

class TreeCopier {
 public:
  explicit TreeCopier(World& world) : _world(world) {}

  Object* Copy(const Object& original, Object* parent) {
    Object* root = CopyNode(original, parent);
    for (const CopiedComponent& c : _components) {
      for (const ComponentField& field : c.type->fields) {
        if (field.copy) field.copy(*c.original, *c.copy, _remap);
      }
    }
    for (Object* inactive : _inactive) inactive->SetActive(false);
    _world.RunCreationHooks(_created);
    return root;
  }

  // The copy of `original` made by the last Copy, while it still exists.
  Component* CopyOf(const Component& original) const {
    for (const CopiedComponent& c : _components) {
      if (c.original == &original) return static_cast<Component*>(HandleTable::Resolve(c.handle));
    }
    return nullptr;
  }

 private:
  Object* CopyNode(const Object& original, Object* parent) {
    Object& copy = _world.CreateObject(original.Name(), parent);
    _remap.copies[&original] = &copy;
    copy.SetLayer(original.Layer());
    const Transform& from = original.GetTransform();
    Transform& to = copy.GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    if (!original.ActiveSelf()) _inactive.push_back(&copy);
    for (const auto& component : original.Components()) {
      if (component->IsDestroyPending()) continue;
      const ComponentType* type = ReflectionRegistry::FindComponentType(*component);
      if (!type) {
        Log::Error("Cannot copy a component of an unregistered type on " + original.Path() +
                   "; the copy is made without it.");
        continue;
      }
      Component& made = copy.AttachComponent(type->create(), false);
      made.SetEnabled(component->Enabled());
      _remap.copies[component.get()] = &made;
      _components.push_back({component.get(), &made, type, made.Handle()});
      _created.push_back(&made);
    }
    // Children are copied from a snapshot: nothing here reparents, but the copy must not depend on it.
    const std::vector<Transform*> children = from.Children();
    for (Transform* child : children) {
      const Object& childObject = child->GetObject();
      if (!childObject.IsDestroyPending()) CopyNode(childObject, &copy);
    }
    return &copy;
  }

  World& _world;
  CopyRemap _remap;
  std::vector<CopiedComponent> _components;
  std::vector<Component*> _created;
  std::vector<Object*> _inactive;
};

}  // namespace

Object* World::Instantiate(const Object& original, Object* parent) {
  if (original.IsDestroyPending()) return nullptr;
  return TreeCopier(*this).Copy(original, parent);
}

Component* World::InstantiateCopyOf(const Component& original, Object* parent) {
  const Object& object = original.GetObject();
  if (object.IsDestroyPending() || original.IsDestroyPending()) return nullptr;
  TreeCopier copier(*this);
  copier.Copy(object, parent);
  return copier.CopyOf(original);
}

}  // namespace vowline::engine
