/*
 * Ties component classes to the strings under which the reflection registry knows them.
 */
#include "platform/engine/render/render_types.h"

#include "platform/engine/reflection.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/render/text_label.h"

namespace vowline::engine {

void RegisterRenderTypes() {
  // The literal, not the C++ class name, is what the registry receives here, so renaming a class
  // keeps its registered name only while the literal stays as it is.
  ReflectionRegistry::RegisterComponent<MeshRenderer>("MeshRenderer");
  ReflectionRegistry::RegisterComponent<SpriteRenderer>("SpriteRenderer");
  ReflectionRegistry::RegisterComponent<TextLabel>("TextLabel");
  ReflectionRegistry::RegisterComponent<ParticleSystem>("ParticleSystem");
  ReflectionRegistry::RegisterComponent<Light>("Light");
  ReflectionRegistry::RegisterComponent<RenderSettings>("RenderSettings");
}

}  // namespace vowline::engine
