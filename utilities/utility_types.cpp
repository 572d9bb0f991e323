/*
 * Ties two component classes to the strings that name them in the engine's reflection registry,
 * through one free function without state.
 */
#include "utilities/utility_types.h"

#include "platform/engine/reflection.h"
#include "utilities/dynamic_settings.h"
#include "utilities/input_handler.h"

namespace vowline::utilities {

void RegisterUtilityTypes() {
  engine::ReflectionRegistry::RegisterComponent<InputHandler>("InputHandler");
  engine::ReflectionRegistry::RegisterComponent<DynamicSettings>("DynamicSettings");
}

}  // namespace vowline::utilities
