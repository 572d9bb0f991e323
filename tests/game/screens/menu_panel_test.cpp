#include "game/screens/menu_panel.h"

#include <vector>

#include <gtest/gtest.h>

#include "tests/game/screens/screens_fixture.h"

namespace vowline::game::screenstest {
namespace {

using GameMode = GameManager::GameMode;

class MenuPanelTest : public ScreensTest {};

// A camera whose start view settles when the test says so.
class StillCamera : public CameraControllerBase {
 public:
  void ActivateCamera(CameraType, float) override {}
};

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

// The prompt invites a tap only while the game manager would take it: hidden while the camera still
// moves to the start view (a tap then is refused), fading in once it is ready.
TEST_F(MenuPanelTest, TheTapPromptShowsOnlyOnceTheStartViewIsReady) {
  BuildScene();
  StillCamera& view = World().CreateObject("Camera Rig").AddComponent<StillCamera>();
  gameplay->cameraController = &view;
  engine::CanvasGroup& hint =
      MakeRect(menu->GetObject(), "Hint", {600.0f, 120.0f}).GetObject().AddComponent<engine::CanvasGroup>();
  menu->startHint = &hint;
  FinishLoading();

  Step(60);
  EXPECT_FALSE(menu->IsStartHintShown());
  EXPECT_EQ(hint.alpha, 0.0f);
  Tap({100.0f, 400.0f});
  EXPECT_TRUE(starts.empty());
  EXPECT_EQ(hint.alpha, 0.0f);

  view.isReady = true;
  Step();
  EXPECT_TRUE(menu->IsStartHintShown());
  EXPECT_GT(hint.alpha, 0.0f);
  Step(30);
  EXPECT_EQ(hint.alpha, 1.0f);
  Tap({100.0f, 400.0f});
  EXPECT_EQ(starts, std::vector<bool>{false});

  // Back in the menu with the next level's camera on its way: the prompt is gone from the first frame.
  view.isReady = false;
  game->ChangeCurrentGameState(GameState::Menu);
  EXPECT_EQ(hint.alpha, 0.0f);
  Step(30);
  EXPECT_FALSE(menu->IsStartHintShown());
  EXPECT_EQ(hint.alpha, 0.0f);
}

}  // namespace
}  // namespace vowline::game::screenstest
