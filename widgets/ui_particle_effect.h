#pragma once
// The switch of an interface particle effect: placed above one or more ParticleSystems, it starts
// them `playDelay` seconds of game time after Play and stops them `playDuration` seconds later (or on
// Stop; a duration of 0 or less plays until then). With playOnEnable it plays whenever it is enabled;
// without, enabling it stops the emitters.
//
// The emitters below it are collected once, when it wakes, and from then on only it starts them: it
// turns off their own play-on-awake, which would otherwise start them at once whenever their object
// is enabled and skip the delay. Disabling the effect stops them.

#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/render/particle_system.h"

namespace vowline::widgets {

class UIParticleEffect : public engine::Component {
 public:
  bool playOnEnable = false;
  float playDelay = 0.0f;      // seconds of game time from Play to the start of emission
  float playDuration = -1.0f;  // seconds of emission; 0 or less: until Stop

  void Play();
  void Stop();

  bool IsPlayActive() const { return _isPlayActive; }
  bool IsParticleEmitting() const { return _isParticleEmitting; }
  const std::vector<engine::Ref<engine::ParticleSystem>>& ParticleSystems() const {
    return _allParticleSystems;
  }

  BOOST_DESCRIBE_CLASS(UIParticleEffect, (engine::Component), (playOnEnable, playDelay, playDuration), (), ())

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // After the frame's updates, so emission starts and stops in the frame the time is reached.
  void LateUpdate() override;

 private:
  void PlayAllParticleSystems();
  void StopAllParticleSystems();

  bool _isPlayActive = false;
  bool _isParticleEmitting = false;
  double _playStartTime = 0.0;
  std::vector<engine::Ref<engine::ParticleSystem>> _allParticleSystems;
};

}  // namespace vowline::widgets
