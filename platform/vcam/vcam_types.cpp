/*
 * Enters both camera components in the reflection registry, each under the string name it is found
 * by.
 */
#include "platform/vcam/vcam_types.h"

#include "platform/engine/reflection.h"
#include "platform/vcam/camera_brain.h"
#include "platform/vcam/virtual_camera.h"

namespace vowline::vcam {

void RegisterVcamTypes() {
  engine::ReflectionRegistry::RegisterComponent<VirtualCamera>("VirtualCamera");
  engine::ReflectionRegistry::RegisterComponent<CameraBrain>("CameraBrain");
}

}  // namespace vowline::vcam
