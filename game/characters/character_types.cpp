/*
 * Registers the module's component types by calling each part's own registration function in turn:
 * animation, managers, controllers, then cameras.
 */
#include "game/characters/character_types.h"

#include "game/characters/camera_controller.h"
#include "game/characters/player_animation_controller.h"
#include "game/characters/player_controller.h"
#include "game/characters/player_manager.h"

namespace vowline::game {

void RegisterCharacterTypes() {
  RegisterPlayerAnimationTypes();
  RegisterManagerTypes();
  RegisterControllerTypes();
  RegisterCameraTypes();
}

}  // namespace vowline::game
