#include "game/screens/loading_panel.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/engine/object.h"
#include "platform/engine/time.h"

namespace vowline::game {

void LoadingPanel::OnShowPanel() {
  UIPanel::OnShowPanel();
  _pulseStart = engine::Time::unscaledTime();
  PulseDots(0.0);
  StartRoutine(WaitLoadingDuration(false));
}

void LoadingPanel::Update() {
  if (IsShown()) PulseDots(engine::Time::unscaledTime() - _pulseStart);
}

void LoadingPanel::PulseDots(double seconds) {
  if (dots.empty() || !(dotWaveSeconds > 0.0f)) return;
  const double wave = seconds / dotWaveSeconds;
  const double count = static_cast<double>(dots.size());
  for (std::size_t i = 0; i < dots.size(); ++i) {
    engine::Image* dot = dots[i].Get();
    if (!dot) continue;
    // Each dot lights up for its share of the wave, a raised cosine so it swells and fades smoothly.
    const double phase = std::fmod(wave - static_cast<double>(i) / count, 1.0);
    const double lit = 0.5 - 0.5 * std::cos(glm::two_pi<double>() * (phase < 0.0 ? phase + 1.0 : phase));
    const float glow = static_cast<float>(lit * lit * lit);
    // The tint and the scale are applied when drawn, so the dots' meshes are not made again.
    engine::Color tint = engine::Color::White();
    tint.a = kDotRestAlpha + (1.0f - kDotRestAlpha) * glow;
    dot->SetTint(tint);
    dot->GetObject().GetTransform().SetLocalScale(glm::vec3(kDotRestScale + (1.0f - kDotRestScale) * glow));
  }
}

void LoadingPanel::ExtendLoading() { StartRoutine(WaitLoadingDuration(true)); }

engine::Routine LoadingPanel::WaitLoadingDuration(bool extended) {
  co_await engine::WaitSeconds{extended ? extendedDuration : loadingDuration};
  OnLoadingFinished.Raise(extended);
}

}  // namespace vowline::game
