#include "game/characters/particle_manager.h"

namespace vowline::game {

namespace {
// An effect left unset in the template is simply not shown.
void Play(const engine::Ref<engine::ParticleSystem>& system) {
  if (engine::ParticleSystem* p = system.Get()) p->Play();
}
void Stop(const engine::Ref<engine::ParticleSystem>& system) {
  if (engine::ParticleSystem* p = system.Get()) p->Stop();
}
// A play that is stopped at once sizes the effect's particle store and shows nothing.
void Prepare(const engine::Ref<engine::ParticleSystem>& system) {
  engine::ParticleSystem* p = system.Get();
  if (!p || p->IsPlaying()) return;
  p->Play();
  p->Stop();
}
}  // namespace

void ParticleManager::Start() {
  for (const auto* system : {&badSmellParticle, &badFootPrintParticle, &goodSmellParticle}) Prepare(*system);
}

void ParticleManager::StartBadSmell() {
  Stop(goodSmellParticle);
  Play(badSmellParticle);
}

void ParticleManager::StartGoodSmell() {
  Stop(badSmellParticle);
  Play(goodSmellParticle);
}

void ParticleManager::StartBadFootPrint() { Play(badFootPrintParticle); }

}  // namespace vowline::game
