/*
 * Registers the concrete accessory components with the reflection registry under the names given
 * here. AccessoryBase is left out because it is abstract, so no object can carry it by itself.
 */
#include "game/road/accessory_base.h"
#include "game/road/accessory_helpers.h"
#include "game/road/accessory_manager.h"
#include "game/road/road_types.h"
#include "platform/engine/reflection.h"

namespace vowline::game {

void RegisterAccessoryTypes() {
  using engine::ReflectionRegistry;
  ReflectionRegistry::RegisterComponent<GirlAccessory>("GirlAccessory");
  ReflectionRegistry::RegisterComponent<ManAccessory>("ManAccessory");
  ReflectionRegistry::RegisterComponent<AccessoryDisableHelper>("AccessoryDisableHelper");
  ReflectionRegistry::RegisterComponent<AccessoryActiverHelper>("AccessoryActiverHelper");
  ReflectionRegistry::RegisterComponent<AccessoryManager>("AccessoryManager");
}

}  // namespace vowline::game
