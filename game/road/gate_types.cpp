/*
 * Registers the gate components with the reflection registry.
 */
#include "game/road/gate_base.h"
#include "game/road/gate_group_base.h"
#include "game/road/generic_gate.h"
#include "game/road/road_types.h"
#include "platform/engine/reflection.h"

namespace vowline::game {

void RegisterGateTypes() {
  using engine::ReflectionRegistry;
  // These names are how templates refer to the components, so they must match the templates'
  // "type" entries.
  ReflectionRegistry::RegisterComponent<GateBase>("GateBase");
  ReflectionRegistry::RegisterComponent<GenericGate>("GenericGate");
  ReflectionRegistry::RegisterComponent<GateGroupBase>("GateGroupBase");
}

}  // namespace vowline::game
