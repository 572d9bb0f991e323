/*
 * Registers the flow components, the level types and the static remote-configuration class with
 * the reflection registry. The component names are separate string literals, so renaming a class
 * in code does not change the name it is registered under.
 */
#include "game/flow/flow_types.h"

#include <string>

#include "game/flow/game_manager.h"
#include "game/flow/gameplay_controller.h"
#include "game/flow/level_types.h"
#include "game/flow/remote_configs.h"
#include "marketing/core/manager_apis.h"
#include "platform/engine/reflection.h"

namespace vowline::game {

void RegisterFlowTypes() {
  using engine::ReflectionRegistry;
  ReflectionRegistry::RegisterComponent<GameManager>("GameManager");
  ReflectionRegistry::RegisterComponent<GameplayController>("GameplayController");
  RegisterLevelTypes();
  ReflectionRegistry::RegisterStaticClass<RemoteConfigs>(
      "RemoteConfigs", {{std::string(marketing::kRemoteConfigDefinitionClass), ""}});
}

}  // namespace vowline::game
