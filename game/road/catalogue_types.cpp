#include "game/road/road_types.h"

namespace vowline::game {

void RegisterCatalogueTypes() {}

}  // namespace vowline::game
