/*
 * Makes the flow components and level types known to the reflection registry, and registers the
 * remote configuration class with an integer rule for each of its two frame-rate values.
 */
#include "game/flow/flow_types.h"

#include <string>

#include "game/flow/game_manager.h"
#include "game/flow/gameplay_controller.h"
#include "game/flow/level_types.h"
#include "game/flow/remote_configs.h"
#include "marketing/core/remote_value_rules.h"
#include "platform/engine/reflection.h"

namespace vowline::game {

void RegisterFlowTypes() {
  using engine::ReflectionRegistry;
  // Scene data refers to a component by this string, so changing it breaks templates that use the
  // old name.
  ReflectionRegistry::RegisterComponent<GameManager>("GameManager");
  ReflectionRegistry::RegisterComponent<GameplayController>("GameplayController");
  RegisterLevelTypes();
  // Frame rates a phone can show and a test can measure.
  marketing::RegisterRemoteConfigDefinitionClass<RemoteConfigs>(
      "RemoteConfigs", {marketing::IntegerRule("TargetFrameRate", 15, 240),
                        marketing::IntegerRule("PerformanceMinFPS", 1, 240)});
}

}  // namespace vowline::game
