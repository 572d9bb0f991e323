/*
 * Play only raises a flag and notes the time; LateUpdate then polls the clock and switches the
 * emitters. Stop acts at once and clears both flags. Awake must fill the list before either can
 * reach an emitter.
 */
#include "widgets/ui_particle_effect.h"

#include "platform/engine/object.h"
#include "platform/engine/time.h"

namespace vowline::widgets {

void UIParticleEffect::Awake() {
  std::vector<engine::ParticleSystem*> found;
  GetObject().GetComponentsInChildren(found, true);
  _allParticleSystems.reserve(found.size());
  for (engine::ParticleSystem* system : found) {
    system->playOnAwake = false;
    _allParticleSystems.emplace_back(system);
  }
  StopAllParticleSystems();
}

void UIParticleEffect::OnEnable() {
  if (playOnEnable) {
    Play();
  } else {
    Stop();
  }
}

void UIParticleEffect::OnDisable() { Stop(); }

void UIParticleEffect::Play() {
  // During emission this only restarts the clock: _isParticleEmitting stays true, so the emitters
  // are not played again.
  _isPlayActive = true;
  _playStartTime = engine::Time::time();
}

void UIParticleEffect::Stop() {
  _isPlayActive = false;
  StopAllParticleSystems();
}

void UIParticleEffect::LateUpdate() {
  if (!_isPlayActive) return;
  const double elapsed = engine::Time::time() - _playStartTime;
  if (elapsed >= playDelay && !_isParticleEmitting) PlayAllParticleSystems();
  // Delay 0.5 and duration 2 stop at 2.5; a frame jumping past both starts and stops in one call.
  if (playDuration > 0.0f && elapsed >= double(playDelay) + double(playDuration)) Stop();
}

void UIParticleEffect::PlayAllParticleSystems() {
  _isParticleEmitting = true;
  for (const auto& system : _allParticleSystems) {
    if (system) system->Play();
  }
}

void UIParticleEffect::StopAllParticleSystems() {
  _isParticleEmitting = false;
  for (const auto& system : _allParticleSystems) {
    if (system) system->Stop();
  }
}

}  // namespace vowline::widgets
