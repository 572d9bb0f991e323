#include "game/road/road_types.h"

namespace vowline::game {

void RegisterGateTypes() {}

}  // namespace vowline::game
