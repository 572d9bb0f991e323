#include "widgets/gallery/ui_particle_effect_page_driver.h"

namespace vowline::widgets {

void UIParticleEffectPageDriver::Awake() {
  if (engine::Button* b = playButton.Get())
    b->onClick.Subscribe(this, &UIParticleEffectPageDriver::PlayButton_OnClick);
  if (engine::Button* b = stopButton.Get())
    b->onClick.Subscribe(this, &UIParticleEffectPageDriver::StopButton_OnClick);
}

void UIParticleEffectPageDriver::OnDestroy() {
  if (engine::Button* b = playButton.Get()) b->onClick.UnsubscribeOwner(this);
  if (engine::Button* b = stopButton.Get()) b->onClick.UnsubscribeOwner(this);
}

void UIParticleEffectPageDriver::PlayButton_OnClick() {
  // Stopping first restarts an effect that is still running, so every press gives a fresh burst.
  if (UIParticleEffect* e = effect.Get()) {
    e->Stop();
    e->Play();
  }
}

void UIParticleEffectPageDriver::StopButton_OnClick() {
  if (UIParticleEffect* e = effect.Get()) e->Stop();
}

}  // namespace vowline::widgets
