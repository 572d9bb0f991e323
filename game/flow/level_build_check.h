#pragma once
// The content check behind `--build-levels`: builds every level of the level list once, destroys it
// again, and reports per level its levelID, the pieces of each road and the build time.
//
// The level manager is the scene's when the world has one, else a copy of "Templates/LevelSystem".
// A level entry or stage ID that does not resolve ends that level's build with one error line (an
// entry naming no level asset is reported by the template loader when the list is read); the run
// goes on with the next level and returns false at the end. No frame is stepped.

#include <nlohmann/json.hpp>

#include "platform/engine/world.h"

namespace vowline::game {

inline constexpr const char* kLevelSystemTemplate = "Templates/LevelSystem";

// Fills reportOut["levels_built"], and with the builds that succeeded "first_level_build_ms" (null
// when none did) and "level_build_ms_max" (0 then), as a run's report has them; true when every
// level was built.
bool BuildAllLevels(engine::World& world, nlohmann::json& reportOut);

}  // namespace vowline::game
