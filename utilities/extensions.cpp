/*
 * Edits single axes of transform values, resets or empties parts of the hierarchy, and measures
 * the box around an object's subtree. The axis setters go through SetComponent, each naming the
 * getter and setter pair it needs. The two bounds functions share one recursive walk, Enclose, and
 * differ in the component type it looks for. The found flag and the box are passed down by
 * reference, so the whole walk grows one result.
 */
#include "utilities/extensions.h"

#include <glm/glm.hpp>

#include "platform/engine/collider.h"
#include "platform/engine/object.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace vowline::utilities::Extensions {
namespace {

// Reads the whole vector, replaces one entry and writes all three back. The axis is 0, 1 or 2 for
// x, y or z; get and set must belong to the same value, or the other two axes would be overwritten
// with numbers from a different one.
template <typename Get, typename Set>
void SetComponent(engine::Transform& transform, int axis, float value, Get get, Set set) {
  glm::vec3 v = (transform.*get)();
  v[axis] = value;
  (transform.*set)(v);
}

// Walks the object and its active children the way GetComponentsInChildren does, without gathering
// the components into a list first.
template <typename C>
void Enclose(const engine::Object& object, bool& found, engine::Bounds& bounds) {
  // Ends the walk for the whole subtree, so children below an inactive object are not measured
  // either.
  if (!object.ActiveInHierarchy()) return;
  for (const auto& component : object.Components()) {
    const auto* c = dynamic_cast<const C*>(component.get());
    if (!c || c->IsDestroyPending()) continue;
    if (found) {
      bounds.Encapsulate(c->GetBounds());
    } else {
      // The first box is copied, not merged: boxes spanning 4 to 6 and 9 to 10 on x give 4 to 10,
      // while merging into a zero box at the origin would give 0 to 10.
      bounds = c->GetBounds();
      found = true;
    }
  }
  for (const engine::Transform* child : object.GetTransform().Children())
    Enclose<C>(child->GetObject(), found, bounds);
}

template <typename C>
engine::Bounds CumulativeBounds(const engine::Object& object) {
  bool found = false;
  engine::Bounds bounds;
  Enclose<C>(object, found, bounds);
  return bounds;
}

}  // namespace

using T = engine::Transform;

void SetPositionX(T& transform, float x) { SetComponent(transform, 0, x, &T::Position, &T::SetPosition); }
void SetPositionY(T& transform, float y) { SetComponent(transform, 1, y, &T::Position, &T::SetPosition); }
void SetPositionZ(T& transform, float z) { SetComponent(transform, 2, z, &T::Position, &T::SetPosition); }
void SetLocalPositionX(T& transform, float x) {
  SetComponent(transform, 0, x, &T::LocalPosition, &T::SetLocalPosition);
}
void SetLocalPositionY(T& transform, float y) {
  SetComponent(transform, 1, y, &T::LocalPosition, &T::SetLocalPosition);
}
void SetLocalPositionZ(T& transform, float z) {
  SetComponent(transform, 2, z, &T::LocalPosition, &T::SetLocalPosition);
}
void SetEulerAnglesX(T& transform, float degrees) {
  SetComponent(transform, 0, degrees, &T::EulerAngles, &T::SetEulerAngles);
}
void SetEulerAnglesY(T& transform, float degrees) {
  SetComponent(transform, 1, degrees, &T::EulerAngles, &T::SetEulerAngles);
}
void SetEulerAnglesZ(T& transform, float degrees) {
  SetComponent(transform, 2, degrees, &T::EulerAngles, &T::SetEulerAngles);
}
void SetLocalEulerAnglesX(T& transform, float degrees) {
  SetComponent(transform, 0, degrees, &T::LocalEulerAngles, &T::SetLocalEulerAngles);
}
void SetLocalEulerAnglesY(T& transform, float degrees) {
  SetComponent(transform, 1, degrees, &T::LocalEulerAngles, &T::SetLocalEulerAngles);
}
void SetLocalEulerAnglesZ(T& transform, float degrees) {
  SetComponent(transform, 2, degrees, &T::LocalEulerAngles, &T::SetLocalEulerAngles);
}
void SetLocalScaleX(T& transform, float x) {
  SetComponent(transform, 0, x, &T::LocalScale, &T::SetLocalScale);
}
void SetLocalScaleY(T& transform, float y) {
  SetComponent(transform, 1, y, &T::LocalScale, &T::SetLocalScale);
}
void SetLocalScaleZ(T& transform, float z) {
  SetComponent(transform, 2, z, &T::LocalScale, &T::SetLocalScale);
}

void SetParentAndResetTransform(T& transform, T* parent) {
  if (!transform.SetParent(parent)) {
    engine::Log::Warning("SetParentAndResetTransform: " + transform.GetObject().Path() +
                         " cannot be parented inside its own subtree");
    return;
  }
  transform.SetLocalPosition(glm::vec3(0.0f));
  // The quaternion's real part comes first, so this is no rotation.
  transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  transform.SetLocalScale(glm::vec3(1.0f));
}

void DestroyAllChildren(T& transform) {
  engine::World& world = transform.GetObject().GetWorld();
  // The index is unsigned, so i stays one above the child it names and the loop ends at 0 without
  // wrapping: three children give 2, 1, 0.
  for (std::size_t i = transform.ChildCount(); i > 0; --i)
    world.Destroy(transform.GetChild(i - 1)->GetObject());
}

engine::Bounds CalculateCumulativeBoundsByRenderer(const engine::Object& object) {
  return CumulativeBounds<engine::Renderer>(object);
}

engine::Bounds CalculateCumulativeBoundsByCollider(const engine::Object& object) {
  return CumulativeBounds<engine::Collider>(object);
}

}  // namespace vowline::utilities::Extensions
