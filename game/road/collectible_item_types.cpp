#include "game/road/road_types.h"

namespace vowline::game {

void RegisterCollectibleItemTypes() {}

}  // namespace vowline::game
