#pragma once
// Registers the rendering components with the reflection registry, so templates can name them:
// MeshRenderer, SpriteRenderer, TextLabel, ParticleSystem, Light and RenderSettings.

namespace vowline::engine {

void RegisterRenderTypes();

}  // namespace vowline::engine
