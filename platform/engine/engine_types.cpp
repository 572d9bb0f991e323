/*
 * Adds Camera to the reflection registry under the name "Camera", then has physics, render and UI
 * register their own types in turn.
 */
#include "platform/engine/engine_types.h"

#include "platform/engine/camera.h"
#include "platform/engine/physics.h"
#include "platform/engine/reflection.h"
#include "platform/engine/render/render_types.h"
#include "platform/engine/ui/ui_types.h"

namespace vowline::engine {

void RegisterEngineTypes() {
  ReflectionRegistry::RegisterComponent<Camera>("Camera");
  RegisterPhysicsTypes();
  RegisterRenderTypes();
  RegisterUiTypes();
}

}  // namespace vowline::engine
