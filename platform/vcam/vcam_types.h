#pragma once
// Registers the virtual camera components with the reflection registry ("VirtualCamera",
// "CameraBrain"), so templates can name them and fill their fields.

namespace vowline::vcam {

void RegisterVcamTypes();

}  // namespace vowline::vcam
