#pragma once
// Registers the utility components with the reflection registry ("InputHandler", "DynamicSettings"),
// so templates can name them and fill their fields.

namespace vowline::utilities {

void RegisterUtilityTypes();

}  // namespace vowline::utilities
