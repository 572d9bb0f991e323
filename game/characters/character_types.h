#pragma once

namespace vowline::game {

// Registers every component of the characters module with the reflection registry.
void RegisterCharacterTypes();

}  // namespace vowline::game
