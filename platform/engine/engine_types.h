#pragma once
// Registers the engine's own components with the reflection registry, so templates can name them.
// The composition root calls it once at start-up, next to the other modules' Register...Types.

namespace vowline::engine {

void RegisterEngineTypes();

}  // namespace vowline::engine
