/*
 * Ties ten component classes to the strings by which data names them, such as the "type" entry of
 * a platform template's component. The calls take no input and keep no state here.
 */
#include "game/flow/level_types.h"

#include "game/flow/finish_controller.h"
#include "game/flow/junction_data.h"
#include "game/flow/level.h"
#include "game/flow/level_manager.h"
#include "game/flow/platform_accessories.h"
#include "game/flow/road_surface.h"
#include "game/flow/runtime_level_creator.h"
#include "game/flow/stage_base.h"
#include "game/flow/wedding_manager.h"
#include "platform/engine/reflection.h"

namespace vowline::game {

void RegisterLevelTypes() {
  using engine::ReflectionRegistry;
  // The string is what template data refers to, so it has to stay as it is if the class is
  // renamed.
  ReflectionRegistry::RegisterComponent<StageBase>("StageBase");
  ReflectionRegistry::RegisterComponent<FinishController>("FinishController");
  ReflectionRegistry::RegisterComponent<JunctionData>("JunctionData");
  ReflectionRegistry::RegisterComponent<RoadSurface>("RoadSurface");
  ReflectionRegistry::RegisterComponent<Level>("Level");
  ReflectionRegistry::RegisterComponent<RuntimeLevelCreator>("RuntimeLevelCreator");
  ReflectionRegistry::RegisterComponent<LevelManager>("LevelManager");
  ReflectionRegistry::RegisterComponent<PlatformAccessoriesType>("PlatformAccessoriesType");
  // Registered beside its base class because a template may name either, and this one ignores
  // opening and closing.
  ReflectionRegistry::RegisterComponent<PlatformGroupType>("PlatformGroupType");
  ReflectionRegistry::RegisterComponent<WeddingManager>("WeddingManager");
}

}  // namespace vowline::game
