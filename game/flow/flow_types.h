#pragma once
// Registers the game-flow components and the game's remote-configuration definition class with the
// reflection registry, so the scene template can name them. The composition root calls it once.

namespace vowline::game {

void RegisterFlowTypes();

}  // namespace vowline::game
