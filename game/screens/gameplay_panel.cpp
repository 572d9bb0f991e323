/*
 * Updates the star bar, the theme text and the currency counter on request. Each method checks its
 * own element first, so one missing element does not stop the others.
 */
#include "game/screens/gameplay_panel.h"

#include <algorithm>

#include "platform/engine/input/input.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace vowline::game {

// A ratio of 1.4 gives 1 and -0.2 gives 0. Any comparison with NaN is false, so testing against 0
// first sends it to the empty branch.
void GameplayPanel::SetFillBarRatio(float ratio) {
  engine::Image* bar = fillBar.Get();
  if (!bar) return;
  // Written as the image keeps it, in [0, 1]; NaN reads as an empty bar.
  bar->fillAmount = ratio > 0.0f ? std::min(ratio, 1.0f) : 0.0f;
}

void GameplayPanel::UpdateThemeText(const std::string& theme) {
  if (engine::Text* text = themeText.Get()) text->text = theme;
}

void GameplayPanel::AddCurrency(int count, const glm::vec3& worldPos, int particleCount) {
  widgets::CurrencyHudWidget* widget = currency.Get();
  if (!widget) return;
  const glm::vec2 screenSize(static_cast<float>(engine::Screen::width()),
                             static_cast<float>(engine::Screen::height()));
  // The fallback origin, (540, 960) on a 1080 by 1920 screen, which the camera's projection
  // replaces when there is one.
  glm::vec2 popPosition = screenSize * 0.5f;
  if (const engine::Camera* camera = main.Get()) {
    popPosition = glm::vec2(camera->WorldToScreenPoint(worldPos, screenSize));
  } else if (!_reportedNoCamera) {
    // The currency still counts; only the burst loses its origin.
    _reportedNoCamera = true;
    engine::Log::Warning("GameplayPanel on '" + GetObject().Name() +
                         "' has no main camera; currency particles start from the middle of the screen.");
  }
  widget->AddCurrencyWithAnimation(count, popPosition, 1.0f, particleCount);
}

}  // namespace vowline::game
