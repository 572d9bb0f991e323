/*
 * Switches an item spot's ground effect between waiting and collected by turning its idle and
 * collect containers on and off, and tints both parts from one colour. The height and the hiding
 * of the stars go through their common parent. Unset references are skipped.
 */
#include "game/road/collectible_effect_zone.h"

#include <cstddef>

#include "platform/engine/transform.h"

namespace vowline::game {

namespace {
// The stars float this far above the top of the item.
constexpr float kStarsLift = 0.3f;
}  // namespace

void CollectibleEffectZone::Awake() {
  if (engine::Object* idle = idleContainer.Get()) idle->SetActive(true);
  if (engine::Object* collect = collectContainer.Get()) collect->SetActive(false);
}

void CollectibleEffectZone::SetEffectColor(const engine::Color& color) {
  _color = color;
  if (engine::SpriteRenderer* circle = bottomCircle.Get()) circle->color = color;
  for (const auto& particle : colorParticles) SetParticleColor(particle.Get(), color);
  engine::Color burst = color;
  // The alpha is replaced, not scaled, so the burst gets 0.5 even from a fainter colour.
  burst.a = 0.5f;
  SetParticleColor(collectParticle.Get(), burst);
}

void CollectibleEffectZone::SetParticleColor(engine::ParticleSystem* particle, const engine::Color& color) {
  if (!particle) return;
  particle->startColor = color;
  particle->Play();
}

void CollectibleEffectZone::SetStarCount(int n) {
  // Showing exactly n, not merely the first n, lets a star group start with any stars visible.
  for (std::size_t i = 0; i < stars.size(); ++i) {
    // With n = 2 and three stars, indices 0 and 1 show and 2 hides; an n of 0 or less hides them
    // all.
    if (engine::Object* star = stars[i].Get()) star->SetActive(static_cast<int>(i) < n);
  }
}

// Null when the list is empty or the first star is unset or has no parent; the other stars are not
// tried.
engine::Object* CollectibleEffectZone::StarGroup() const {
  if (stars.empty() || !stars.front()) return nullptr;
  engine::Transform* parent = stars.front()->GetTransform().Parent();
  return parent ? &parent->GetObject() : nullptr;
}

void CollectibleEffectZone::SetStarsHeight(float y) {
  engine::Object* group = StarGroup();
  if (!group) return;
  glm::vec3 position = group->GetTransform().Position();
  position.y = y + kStarsLift;
  group->GetTransform().SetPosition(position);
}

void CollectibleEffectZone::CloseStars() {
  if (engine::Object* group = StarGroup()) group->SetActive(false);
}

void CollectibleEffectZone::Collect() {
  CloseStars();
  if (engine::Object* idle = idleContainer.Get()) idle->SetActive(false);
  if (engine::Object* collect = collectContainer.Get()) collect->SetActive(true);
}

}  // namespace vowline::game
