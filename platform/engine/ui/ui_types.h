#pragma once
// Registers the interface components with the reflection registry, so templates can name them.

namespace vowline::engine {

void RegisterUiTypes();

}  // namespace vowline::engine
