/*
 * Replays a particle system with a randomly picked texture. Awake must run first: it caches the
 * system and the material whose texture Play swaps, and without a system Play returns at once.
 * Enabling, the two keys and the public calls all end in Play.
 */
#include "widgets/effects/emoji_feedback_widget.h"

#include "platform/engine/input/input.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"

namespace vowline::widgets {

void EmojiFeedbackWidget::Awake() {
  engine::ParticleSystem* system = GetObject().GetComponent<engine::ParticleSystem>();
  _particleSystem = system;
  if (!system) return;
  if (!system->material)
    system->material = std::make_shared<engine::Material>(engine::ShaderKind::Transparent);
  _particleMaterial = system->material;
}

void EmojiFeedbackWidget::OnEnable() {
  if (!playOnEnable) return;
  // Read on each enable, not just the first.
  if (awakeFeedback == Feedback::Positive) {
    PlayPositiveFeedback();
  } else {
    PlayNegativeFeedback();
  }
}

void EmojiFeedbackWidget::Update() {
  if (engine::Input::GetKeyDown(engine::Key::K)) PlayPositiveFeedback();
  if (engine::Input::GetKeyDown(engine::Key::L)) PlayNegativeFeedback();
}

void EmojiFeedbackWidget::PlayPositiveFeedback() { Play(positiveEmojis); }
void EmojiFeedbackWidget::PlayNegativeFeedback() { Play(negativeEmojis); }

void EmojiFeedbackWidget::Play(const std::vector<std::shared_ptr<const engine::Texture>>& emojis) {
  engine::ParticleSystem* system = _particleSystem.Get();
  if (!system) return;
  // Live particles share the material, so they are cleared before the texture changes; otherwise
  // the old burst would switch faces in mid-air.
  if (system->IsPlaying()) {
    system->Stop();
    system->Clear();
  }
  // An empty list keeps the picture the material has.
  if (_particleMaterial && !emojis.empty()) {
    _particleMaterial->SetTexture("_MainTex",
                                  emojis[std::size_t(engine::Random::Range(0, int(emojis.size())))]);
  }
  system->Play();
}

}  // namespace vowline::widgets
