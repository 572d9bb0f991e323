/*
 * Registers the road's item components with the reflection registry by name.
 */
#include "game/road/collectible_base.h"
#include "game/road/collectible_effect_zone.h"
#include "game/road/road_types.h"
#include "game/road/single_collectible_item.h"
#include "platform/engine/reflection.h"

namespace vowline::game {

void RegisterCollectibleItemTypes() {
  using engine::ReflectionRegistry;
  // The string is the name a template gives as its component "type", so renaming one breaks the
  // templates that use it.
  ReflectionRegistry::RegisterComponent<CollectibleBase>("CollectibleBase");
  ReflectionRegistry::RegisterComponent<GenericCollectible>("GenericCollectible");
  ReflectionRegistry::RegisterComponent<SingleCollectibleItem>("SingleCollectibleItem");
  ReflectionRegistry::RegisterComponent<CollectibleEffectZone>("CollectibleEffectZone");
}

}  // namespace vowline::game
