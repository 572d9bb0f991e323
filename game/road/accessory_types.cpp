#include "game/road/road_types.h"

namespace vowline::game {

void RegisterAccessoryTypes() {}

}  // namespace vowline::game
