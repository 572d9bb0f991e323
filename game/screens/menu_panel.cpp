/*
 * Closes the settings popup at start, connects the menu's buttons and hands the start tap to the
 * game manager along with the side of the screen it fell on.
 */
#include "game/screens/menu_panel.h"

#include "platform/engine/input/input.h"

namespace vowline::game {

void MenuPanel::Awake() {
  // The game starts with the popup closed whatever the layout left it as.
  if (SettingsPopup* popup = settingsPopup.Get()) popup->Hide();
  if (engine::Button* button = startButton.Get())
    button->onClick.Subscribe(this, &MenuPanel::StartButtonClicked);
  if (engine::Button* button = settingsButton.Get())
    button->onClick.Subscribe(this, &MenuPanel::SettingsButtonClicked);
}

void MenuPanel::OnDestroy() {
  if (engine::Button* button = startButton.Get()) button->onClick.UnsubscribeOwner(this);
  if (engine::Button* button = settingsButton.Get()) button->onClick.UnsubscribeOwner(this);
}

void MenuPanel::UpdateThemeText(const std::string& theme) {
  if (engine::Text* text = themeText.Get()) text->text = theme;
}

void MenuPanel::StartButtonClicked() {
  GameManager* manager = GetGameManager();
  if (!manager) return;  // still loading
  // Integer division: a width of 1081 gives 540, so a tap at x = 540 starts the girl and one at
  // 539 does not.
  const int half = engine::Screen::width() / 2;
  // The click event carries no position, so the pointer is read while the click is being handled.
  const bool isGirlStart = engine::Input::mousePosition().x >= static_cast<float>(half);
  manager->StartGameplay(isGirlStart);
}

void MenuPanel::SettingsButtonClicked() {
  if (SettingsPopup* popup = settingsPopup.Get()) popup->Show();
}

}  // namespace vowline::game
