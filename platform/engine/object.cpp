/*
 * Keeps an object's effective active state in step with its own flag and its parent's, and takes
 * in new components. SetActive and OnParentChanged both end in UpdateActiveInHierarchy, which
 * tells the World about this object's components and then repeats itself for the children.
 */
#include "platform/engine/object.h"

#include <algorithm>

#include "platform/engine/world.h"

namespace vowline::engine {

Object::Object(World& world, std::string name) : _world(&world), _name(std::move(name)), _transform(*this) {}

Object::~Object() = default;

void Object::SetLayer(int layer) { _layer = std::clamp(layer, 0, 31); }

Object* Object::Parent() const {
  Transform* p = _transform.Parent();
  return p ? &p->GetObject() : nullptr;
}

Object* Object::Find(std::string_view path) const {
  Transform* t = _transform.Find(path);
  return t ? &t->GetObject() : nullptr;
}

std::string Object::Path() const {
  std::string path = _name;
  for (const Object* o = Parent(); o; o = o->Parent()) path = o->_name + "/" + path;
  return path;
}

Component& Object::AttachComponent(std::unique_ptr<Component> component, bool runHooks) {
  Component& ref = *component;
  ref._object = this;
  ref._destroyPending = _destroyPending;
  _components.push_back(std::move(component));
  // A remembered miss for this type would now be wrong, and hooks run by the next call may already
  // ask for it.
  ForgetLookups();
  _world->OnComponentAttached(ref, runHooks);
  return ref;
}

void Object::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  UpdateActiveInHierarchy();
}

void Object::OnParentChanged() {
  ++s_structureRevision;
  UpdateActiveInHierarchy();
}

void Object::UpdateActiveInHierarchy() {
  const Object* parent = Parent();
  const bool now = _activeSelf && (!parent || parent->_activeInHierarchy);
  // Children depend on this object only through this flag, so an unchanged value ends the walk:
  // SetActive(true) under an inactive parent sets the own flag and runs no hook.
  if (now == _activeInHierarchy) return;
  _activeInHierarchy = now;
  // Hooks may add components or children; walk by index over what exists now.
  for (std::size_t i = 0; i < _components.size(); ++i) {
    Component& c = *_components[i];
    if (now) {
      _world->ActivateComponent(c);
    } else {
      _world->DeactivateComponent(c, true);
    }
    if (_activeInHierarchy != now) return;  // a hook flipped us back; that call handled the rest
  }
  for (std::size_t i = 0; i < _transform.ChildCount(); ++i) {
    _transform.GetChild(i)->GetObject().UpdateActiveInHierarchy();
  }
}

}  // namespace vowline::engine
