#pragma once
// The in-play screen: the star bar, the theme's name and the currency counter, which every star
// update feeds with a burst of particles flying from where the stars were collected.

#include <string>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "game/screens/ui_panel.h"
#include "platform/engine/camera.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "widgets/currency_hud_widget.h"

namespace vowline::game {

class GameplayPanel : public UIPanel {
 public:
  engine::Ref<engine::Camera> main;    // the scene camera, for where a collect happened on the screen
  engine::Ref<engine::Image> fillBar;  // filled image: the star bar
  engine::Ref<engine::Text> themeText;
  engine::Ref<widgets::CurrencyHudWidget> currency;

  // The bar shows at most a full bar; a ratio past 1 (more stars than the maximum) fills it.
  void SetFillBarRatio(float ratio);
  void UpdateThemeText(const std::string& theme);
  // Adds `count` with `particleCount` particles bursting from `worldPos` as the main camera sees it.
  void AddCurrency(int count, const glm::vec3& worldPos, int particleCount);

  BOOST_DESCRIBE_CLASS(GameplayPanel, (UIPanel), (main, fillBar, themeText, currency), (), ())

 private:
  bool _reportedNoCamera = false;
};

}  // namespace vowline::game
