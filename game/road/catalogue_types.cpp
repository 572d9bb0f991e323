#include "game/road/collectible_manager.h"
#include "game/road/road_types.h"
#include "platform/engine/reflection.h"

namespace vowline::game {

// The data assets are plain described records, read by type where they are referenced; only the
// component needs a name.
void RegisterCatalogueTypes() {
  engine::ReflectionRegistry::RegisterComponent<CollectibleManager>("CollectibleManager");
}

}  // namespace vowline::game
