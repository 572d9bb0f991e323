#include "platform/engine/ui/ui_particle_graphic.h"

#include <cmath>

#include "platform/engine/object.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/canvas.h"

namespace vowline::engine {

UIParticleGraphic::UIParticleGraphic() { raycastTarget = false; }

void UIParticleGraphic::Awake() {
  Graphic::Awake();
  Attach();
}

void UIParticleGraphic::OnEnable() {
  Graphic::OnEnable();
  // The object may have moved under another canvas since it woke.
  Attach();
}

void UIParticleGraphic::OnDestroy() {
  Graphic::OnDestroy();
  // A system that outlives its graphic goes back to drawing itself.
  if (ParticleSystem* system = _system.Get()) system->SetInterfaceDrawn(false);
}

void UIParticleGraphic::Attach() {
  if (!_system) _system = GetObject().GetComponent<ParticleSystem>();
  ParticleSystem* system = _system.Get();
  if (!system) return;
  Canvas* root = canvas();
  system->SetInterfaceDrawn(true, root ? &root->GetObject() : nullptr);
}

const Texture* UIParticleGraphic::mainTexture() const {
  if (material && material->MainTexture()) return material->MainTexture().get();
  if (const ParticleSystem* system = _system.Get(); system && system->material) {
    if (const auto& texture = system->material->MainTexture()) return texture.get();
  }
  return Texture::White().get();
}

bool UIParticleGraphic::MeshInputsChanged() {
  // A system added after the graphic woke is picked up here.
  if (!_system) Attach();
  const ParticleSystem* system = _system.Get();
  const bool live = system && system->ParticleCount() > 0;
  // Particles move every frame; one more build after the last is gone empties the mesh.
  const bool changed = live || _builtWithParticles;
  _builtWithParticles = live;
  return changed;
}

void UIParticleGraphic::PopulateMesh(UiMesh& mesh, const Rect& /*rect*/) {
  const ParticleSystem* system = _system.Get();
  if (!system) return;
  const auto particles = system->Particles();
  if (particles.empty()) return;
  mesh.SetTexture(mainTexture());
  mesh.vertices.reserve(particles.size() * 4);
  mesh.indices.reserve(particles.size() * 6);

  const bool local = system->simulationSpace == ParticleSimulationSpace::Local;
  const glm::mat4 toLocal = local ? glm::mat4(1.0f) : system->SimulationToLocalMatrix();
  const auto rgba = [](const Color& c) { return glm::vec4(c.r, c.g, c.b, c.a); };
  glm::vec4 k = rgba(color);
  if (system->HasColorOverride()) k *= rgba(system->ColorOverride());
  for (const ParticleSystem::Particle& p : particles) {
    // Flat on the rectangle: the particle's depth off its plane does not show.
    const glm::vec2 at = local ? glm::vec2(p.position) : glm::vec2(toLocal * glm::vec4(p.position, 1.0f));
    const float half = p.size * 0.5f;
    glm::vec2 across(half, 0.0f);
    glm::vec2 along(0.0f, half);
    if (p.rotation != 0.0f) {
      const float cosine = std::cos(p.rotation);
      const float sine = std::sin(p.rotation);
      across = {half * cosine, half * sine};
      along = {-half * sine, half * cosine};
    }
    const glm::vec4 shade = p.color * k;
    const std::uint32_t packed = PackColor(shade.r, shade.g, shade.b, shade.a);
    const std::uint32_t a = mesh.AddVertex(at - across - along, {0, 0}, packed);
    const std::uint32_t b = mesh.AddVertex(at - across + along, {0, 1}, packed);
    const std::uint32_t d = mesh.AddVertex(at + across + along, {1, 1}, packed);
    const std::uint32_t e = mesh.AddVertex(at + across - along, {1, 0}, packed);
    mesh.AddTriangle(a, b, d);
    mesh.AddTriangle(d, e, a);
  }
}

}  // namespace vowline::engine
