/*
 * Checks how taps on the menu start a run and open the settings. A tap on the start button picks
 * the runner, from the tapped half of the screen or from a fixed one-player mode, and moves the
 * game to Gameplay; the tests read the choice from the recorded starts, where true means the girl.
 */
#include "game/screens/menu_panel.h"

#include <vector>

#include <gtest/gtest.h>

#include "tests/game/screens/screens_fixture.h"

namespace vowline::game::screenstest {
namespace {

using GameMode = GameManager::GameMode;

class MenuPanelTest : public ScreensTest {};

// The tap's pixel column against the middle of the screen, rounded down for an odd width.
TEST_F(MenuPanelTest, TheScreenHalfOfTheTapPicksTheRunnerWhenBothPlay) {
  struct Case {
    int width;
    float x;
    bool girl;
  };
  // For a width of 1081 the middle is 540, so a tap at 540.0 picks the girl and one at 539.9 does
  // not.
  const Case cases[] = {
      {1081, 540.0f, true},  {1081, 539.9f, false}, {1081, 0.0f, false},
      {1081, 1080.0f, true}, {1080, 540.0f, true},  {1080, 539.9f, false},
  };
  BuildScene();
  FinishLoading();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.x));
    engine::Screen::Set(c.width, 1920, engine::Screen::kFallbackDpi);
    // Cleared so that each case sees only its own tap.
    starts.clear();
    Tap({c.x, 400.0f});
    EXPECT_EQ(starts, std::vector<bool>{c.girl});
    EXPECT_EQ(game->CurrentGameState(), GameState::Gameplay);
    game->ChangeCurrentGameState(GameState::Menu);
  }
}

TEST_F(MenuPanelTest, TheOnePlayerModesFixTheRunnerWhereverTheTap) {
  BuildScene({.mode = GameMode::ManPlaying});
  FinishLoading();
  // This column lies in the right half, which would pick the girl if both played.
  Tap({700.0f, 640.0f});
  EXPECT_EQ(starts, std::vector<bool>{false});
}

TEST_F(MenuPanelTest, TheStartButtonDoesNothingBeforeLoadingHasEnded) {
  BuildScene();
  menu->StartButtonClicked();
  EXPECT_TRUE(starts.empty());
  EXPECT_EQ(game->CurrentGameState(), GameState::Loading);
}

TEST_F(MenuPanelTest, TheSettingsPopupStartsClosedAndTheSettingsButtonOpensIt) {
  BuildScene();
  const auto* group = popup->GetObject().GetComponent<engine::CanvasGroup>();
  EXPECT_FALSE(popup->IsShown());
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksRaycasts);

  FinishLoading();
  TapOn(*menu->settingsButton);
  EXPECT_TRUE(popup->IsShown());
  EXPECT_EQ(group->alpha, 1.0f);
  // The tap went to the settings button, not to the start button under it.
  EXPECT_TRUE(starts.empty());
  EXPECT_EQ(game->CurrentGameState(), GameState::Menu);
}

}  // namespace
}  // namespace vowline::game::screenstest
