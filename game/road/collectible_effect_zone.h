#pragma once
// The ground effect below an item spot: a tinted circle and particles in the colour of the spot's
// star value, one to three stars floating above the item while it waits, and a collect burst shown
// once it is taken.
//
// Template shape: the stars are children of one star group; the collect particle lives under the
// collect container, which the zone hides when it is created.
//   { "name": "Effect", "components": [ { "type": "CollectibleEffectZone", "fields": {
//       "idleContainer": "#Idle", "bottomCircle": "#Idle/Circle", "colorParticles": ["#Idle/Glow"],
//       "collectContainer": "#Collect", "collectParticle": "#Collect/Burst",
//       "stars": ["#Stars/One", "#Stars/Two", "#Stars/Three"] } } ], "children": [ ... ] }

#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/sprite_renderer.h"

namespace vowline::game {

class CollectibleEffectZone : public engine::Component {
 public:
  // Editor fields.
  engine::Ref<engine::Object> idleContainer;
  engine::Ref<engine::SpriteRenderer> bottomCircle;
  std::vector<engine::Ref<engine::ParticleSystem>> colorParticles;
  engine::Ref<engine::Object> collectContainer;
  engine::Ref<engine::ParticleSystem> collectParticle;
  std::vector<engine::Ref<engine::Object>> stars;

  // The colour last given by SetEffectColor.
  engine::Color _color = engine::Color::White();

  BOOST_DESCRIBE_CLASS(CollectibleEffectZone, (engine::Component),
                       (idleContainer, bottomCircle, colorParticles, collectContainer, collectParticle,
                        stars),
                       (), ())

  // Tints the circle and starts the colour particles with the colour; the collect burst takes it at
  // half opacity.
  void SetEffectColor(const engine::Color& color);
  // Shows the first n stars and hides the others.
  void SetStarCount(int n);
  // Moves the star group to world height y + 0.3, keeping its x and z.
  void SetStarsHeight(float y);
  void CloseStars();
  void Collect();

 protected:
  void Awake() override;

 private:
  static void SetParticleColor(engine::ParticleSystem* particle, const engine::Color& color);
  engine::Object* StarGroup() const;
};

}  // namespace vowline::game
