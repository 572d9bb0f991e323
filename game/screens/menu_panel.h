#pragma once
// The menu: the theme's name, the start button (the screen half of the tap picks the runner when
// both play) and the settings popup.

#include <string>

#include <boost/describe.hpp>

#include "game/screens/settings_popup.h"
#include "game/screens/ui_panel.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace vowline::game {

class MenuPanel : public UIPanel {
 public:
  engine::Ref<engine::Button> startButton;
  engine::Ref<engine::Button> settingsButton;
  engine::Ref<SettingsPopup> settingsPopup;
  engine::Ref<engine::Text> themeText;

  void UpdateThemeText(const std::string& theme);
  // A tap at or right of the middle pixel column (width / 2, rounded down) starts the girl.
  void StartButtonClicked();
  void SettingsButtonClicked();

  BOOST_DESCRIBE_CLASS(MenuPanel, (UIPanel), (startButton, settingsButton, settingsPopup, themeText), (), ())

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace vowline::game
