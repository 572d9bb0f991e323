#pragma once
// Registration of the road module's components with the reflection registry, called by the
// composition root. Each area of the module registers its own types.

namespace vowline::game {

void RegisterCatalogueTypes();        // the collectible catalogue and its data assets
void RegisterAccessoryTypes();        // worn items, their helpers and the accessory manager
void RegisterCollectibleItemTypes();  // item templates, item spots and effect zones
void RegisterGateTypes();             // gates and gate groups

inline void RegisterRoadTypes() {
  RegisterCatalogueTypes();
  RegisterAccessoryTypes();
  RegisterCollectibleItemTypes();
  RegisterGateTypes();
}

}  // namespace vowline::game
