#include "platform/engine/engine_types.h"

#include "platform/engine/camera.h"
#include "platform/engine/reflection.h"

namespace vowline::engine {

void RegisterEngineTypes() { ReflectionRegistry::RegisterComponent<Camera>("Camera"); }

}  // namespace vowline::engine
