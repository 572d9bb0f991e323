#pragma once
// A character's smell and footprint effects. The two smells take turns: starting one stops the
// other, so a character never gives off both. The footprint trail plays on its own. The effects' particle
// stores are sized when the character starts, so the first smell in play does not allocate.

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/render/particle_system.h"

namespace vowline::game {

class ParticleManager : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> badSmellParticle;
  engine::Ref<engine::ParticleSystem> badFootPrintParticle;
  engine::Ref<engine::ParticleSystem> goodSmellParticle;

  void StartBadSmell();
  void StartGoodSmell();
  void StartBadFootPrint();

 protected:
  void Start() override;
};

BOOST_DESCRIBE_STRUCT(ParticleManager, (engine::Component),
                      (badSmellParticle, badFootPrintParticle, goodSmellParticle))

}  // namespace vowline::game
