#pragma once
// A burst of emoji: the particle emitter on the same object plays again with a random picture from
// the positive or the negative list as the main texture of its material, cutting short a burst still
// under way. The material is the emitter's own (one is made for it when it has none), so every
// particle shows the same face. In a window, K plays a positive and L a negative burst.

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/texture_asset.h"

namespace vowline::widgets {

class EmojiFeedbackWidget : public engine::Component {
 public:
  enum class Feedback : std::uint8_t { Positive = 0, Negative = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(Feedback, Positive, Negative)

  std::vector<std::shared_ptr<const engine::Texture>> positiveEmojis;
  std::vector<std::shared_ptr<const engine::Texture>> negativeEmojis;
  bool playOnEnable = false;
  Feedback awakeFeedback = Feedback::Positive;

  void PlayPositiveFeedback();
  void PlayNegativeFeedback();

  engine::ParticleSystem* particleSystem() const { return _particleSystem.Get(); }
  const std::shared_ptr<engine::Material>& particleMaterial() const { return _particleMaterial; }

  BOOST_DESCRIBE_CLASS(EmojiFeedbackWidget, (engine::Component),
                       (positiveEmojis, negativeEmojis, playOnEnable, awakeFeedback), (), ())

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Play(const std::vector<std::shared_ptr<const engine::Texture>>& emojis);

  engine::Ref<engine::ParticleSystem> _particleSystem;
  std::shared_ptr<engine::Material> _particleMaterial;
};

}  // namespace vowline::widgets
