#pragma once
// The menu: the theme's name, the start button (the screen half of the tap picks the runner when
// both play) and the settings popup.
//
// The start prompt (`startHint`) is shown only while a tap would start the level: the game manager
// refuses a start while the camera still moves to the start view, and a prompt that invites taps
// which are then ignored reads as a broken button. It fades in, in real time, once taps are taken.

#include <string>

#include <boost/describe.hpp>

#include "game/screens/settings_popup.h"
#include "game/screens/ui_panel.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/text.h"

namespace vowline::game {

class MenuPanel : public UIPanel {
 public:
  engine::Ref<engine::Button> startButton;
  engine::Ref<engine::Button> settingsButton;
  engine::Ref<SettingsPopup> settingsPopup;
  engine::Ref<engine::Text> themeText;
  engine::Ref<engine::CanvasGroup> startHint;
  float startHintFadeSeconds = 0.25f;

  void UpdateThemeText(const std::string& theme);
  // A tap at or right of the middle pixel column (width / 2, rounded down) starts the girl.
  void StartButtonClicked();
  void SettingsButtonClicked();

  // Whether the start prompt is showing (fully or fading in).
  bool IsStartHintShown() const { return _startHintShown; }

  BOOST_DESCRIBE_CLASS(MenuPanel, (UIPanel),
                       (startButton, settingsButton, settingsPopup, themeText, startHint,
                        startHintFadeSeconds),
                       (), ())

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnShowPanel() override;

 private:
  void UpdateStartHint(float deltaTime);

  bool _startHintShown = false;
};

}  // namespace vowline::game
