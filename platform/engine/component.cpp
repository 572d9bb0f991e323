/*
 * Connects a component to its world through the object that owns it, passing on routine and
 * activation requests. The component itself holds only the flags; the world acts on them.
 */
#include "platform/engine/component.h"

#include "platform/engine/object.h"
#include "platform/engine/reflection.h"
#include "platform/engine/world.h"

namespace vowline::engine {

Transform& Component::GetTransform() const { return _object->GetTransform(); }
World& Component::GetWorld() const { return _object->GetWorld(); }

bool Component::IsActiveAndEnabled() const {
  return _enabled && _object && _object->ActiveInHierarchy() && !_destroyPending;
}

void Component::Update() { GetWorld().LeaveHookLoop(*this, World::HookLoop::Update); }
void Component::LateUpdate() { GetWorld().LeaveHookLoop(*this, World::HookLoop::LateUpdate); }

void Component::SetEnabled(bool enabled) {
  // Setting the same value again must not activate or deactivate twice.
  if (_enabled == enabled) return;
  // Stored before the owner check, so a component without an object keeps the setting, and before
  // the world call, so IsActiveAndEnabled already sees it.
  _enabled = enabled;
  if (!_object) return;
  if (enabled) {
    GetWorld().ActivateComponent(*this);
  } else {
    GetWorld().DeactivateComponent(*this, false);
  }
}

std::string_view Component::TypeName() const { return ReflectionRegistry::ComponentTypeName(*this); }

RoutineId Component::StartRoutine(Routine routine) {
  return GetWorld().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) { GetWorld().StopRoutine(id); }
void Component::StopAllRoutines() { GetWorld().StopRoutinesOf(*this); }

}  // namespace vowline::engine
