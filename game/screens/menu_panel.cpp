/*
 * Runs the menu: it wires the buttons, opens the settings popup and turns a tap on start into a
 * level start for one runner. While shown, it asks the game manager every frame whether a start is
 * accepted and sets the prompt's alpha from the answer; no manager counts as no.
 */
#include "game/screens/menu_panel.h"

#include <algorithm>

#include "platform/engine/input/input.h"
#include "platform/engine/time.h"

namespace vowline::game {

void MenuPanel::Awake() {
  // The game starts with the popup closed whatever the layout left it as.
  if (SettingsPopup* popup = settingsPopup.Get()) popup->Hide();
  if (engine::Button* button = startButton.Get())
    button->onClick.Subscribe(this, &MenuPanel::StartButtonClicked);
  if (engine::Button* button = settingsButton.Get())
    button->onClick.Subscribe(this, &MenuPanel::SettingsButtonClicked);
}

void MenuPanel::OnShowPanel() {
  UIPanel::OnShowPanel();
  // A fresh menu waits for its level's start view before it invites a tap.
  _startHintShown = false;
  // UpdateStartHint only adds to the alpha while starts are accepted, so a leftover 1 would skip
  // the fade.
  if (engine::CanvasGroup* hint = startHint.Get()) hint->alpha = 0.0f;
  UpdateStartHint(0.0f);
}

void MenuPanel::Update() {
  if (IsShown()) UpdateStartHint(engine::Time::unscaledDeltaTime());
}

void MenuPanel::UpdateStartHint(float deltaTime) {
  const GameManager* manager = GetGameManager();
  _startHintShown = manager && manager->AcceptsStart();
  engine::CanvasGroup* hint = startHint.Get();
  if (!hint) return;
  if (!_startHintShown) {
    hint->alpha = 0.0f;
  } else if (startHintFadeSeconds > 0.0f) {
    // With a fade of 0.25 seconds, a frame of 0.05 adds 0.2, so the prompt is full after about
    // five frames.
    hint->alpha = std::min(hint->alpha + deltaTime / startHintFadeSeconds, 1.0f);
  } else {
    hint->alpha = 1.0f;
  }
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
  const int half = engine::Screen::width() / 2;
  // At a width of 1081 half is 540: x 540 gives true, x 539 false.
  const bool isGirlStart = engine::Input::mousePosition().x >= static_cast<float>(half);
  manager->StartGameplay(isGirlStart);
}

void MenuPanel::SettingsButtonClicked() {
  if (SettingsPopup* popup = settingsPopup.Get()) popup->Show();
}

}  // namespace vowline::game
