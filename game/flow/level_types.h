#pragma once
// Registers the level-building components (road pieces, the finish piece, the junction data, the
// level, its creator and the level manager) with the reflection registry.

namespace vowline::game {

void RegisterLevelTypes();

}  // namespace vowline::game
