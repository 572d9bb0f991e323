#pragma once
// Registers the screen manager, the panels and the settings popup with the reflection registry, so
// the scene template can name them. The composition root calls it once.

namespace vowline::game {

void RegisterScreenTypes();

}  // namespace vowline::game
