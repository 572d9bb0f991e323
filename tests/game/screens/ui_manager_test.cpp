#include "game/screens/ui_manager.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/level_save_data.h"
#include "platform/engine/time.h"
#include "tests/game/screens/screens_fixture.h"

namespace vowline::game::screenstest {
namespace {

using Names = std::vector<std::string>;

class UIManagerTest : public ScreensTest {
 protected:
  // Every show and hide of every panel, in order, from the moment this is called.
  void RecordPanelSteps() {
    // Call this after BuildScene, which sets these pointers; they are null before it. The name is
    // captured by value because the local string ends with each pass while the subscription lives
    // on.
    for (UIPanel* p : std::initializer_list<UIPanel*>{loading, menu, gameplayPanel, success, fail}) {
      const std::string name = p->GetObject().Name();
      p->OnPanelShown.Subscribe([this, name] { panelSteps.push_back("show " + name); });
      p->OnPanelHidden.Subscribe([this, name] { panelSteps.push_back("hide " + name); });
    }
  }
  Names panelSteps;
};

TEST_F(UIManagerTest, CreationListsThePanelsHidesEachOnceAndTheStartShowsTheLoadingPanel) {
  BuildScene();
  ASSERT_EQ(ui->allPanels.size(), 5u);
  const std::vector<UIPanel*> expected{loading, menu, gameplayPanel, success, fail};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(ui->allPanels[i].Get(), expected[i]) << i;
  // The forced hide ran every panel's hide step before the game manager entered Loading.
  EXPECT_EQ(states, std::vector<GameState>{GameState::Loading});
  EXPECT_EQ(VisiblePanels(), Names{"LoadingPanel"});
  EXPECT_TRUE(loading->IsShown());
  // No panel has the game manager while loading.
  for (UIPanel* p : expected) EXPECT_EQ(p->GetGameManager(), nullptr);
}

TEST_F(UIManagerTest, TheVisiblePanelFollowsTheGameStateOneToOne) {
  struct Case {
    GameState state;
    Names visible;
  };
  // Seven states make 49 pairs, including each state followed by itself. 42 lies outside the named
  // states and must show nothing, as None does. No frame is stepped between changes, so the panels
  // have to switch within the call and no loading wait can end midway.
  const Case cases[] = {
      {GameState::Menu, {"MenuPanel"}},
      {GameState::Gameplay, {"GameplayPanel"}},
      {GameState::FinishSuccess, {"FinishSuccessPanel"}},
      {GameState::FinishFail, {"FinishFailPanel"}},
      {GameState::Loading, {"LoadingPanel"}},
      {GameState::None, {}},
      {static_cast<GameState>(42), {}},
  };
  BuildScene();
  for (const Case& c : cases) {
    // From every state to every other, so "hide the shown one first" is met from each panel.
    for (const Case& from : cases) {
      SCOPED_TRACE(std::to_string(static_cast<int>(from.state)) + " -> " +
                   std::to_string(static_cast<int>(c.state)));
      game->ChangeCurrentGameState(from.state);
      game->ChangeCurrentGameState(c.state);
      EXPECT_EQ(VisiblePanels(), c.visible);
    }
  }
}

TEST_F(UIManagerTest, APanelIsHiddenOnlyWhenShownAndShowingItAgainHidesAndShowsIt) {
  BuildScene();
  RecordPanelSteps();
  game->ChangeCurrentGameState(GameState::Gameplay);
  game->ChangeCurrentGameState(GameState::Gameplay);
  game->ChangeCurrentGameState(GameState::None);
  game->ChangeCurrentGameState(GameState::None);
  // The first Gameplay hides the loading panel and shows its own, the second hides and shows it
  // again, and the first None hides it. The second None finds nothing shown and adds no step,
  // which leaves five.
  EXPECT_EQ(panelSteps, (Names{"hide LoadingPanel", "show GameplayPanel", "hide GameplayPanel",
                               "show GameplayPanel", "hide GameplayPanel"}));
  EXPECT_TRUE(VisiblePanels().empty());
}

TEST_F(UIManagerTest, ThemeTextReachesTheMenuAndTheGameplayPanel) {
  // Stored before the scene is built, because the labels are read straight after building with no
  // theme call in between.
  LevelSaveData::SetThemeIndex(3);
  BuildScene();
  EXPECT_EQ(menu->themeText->text, "COMICBOOK");
  EXPECT_EQ(gameplayPanel->themeText->text, "COMICBOOK");
  game->UpdateTheme(GameManager::GameTheme::Beach);
  EXPECT_EQ(menu->themeText->text, "BEACH");
  EXPECT_EQ(gameplayPanel->themeText->text, "BEACH");
}

TEST_F(UIManagerTest, EveryStarUpdateSetsTheBarAndAddsTenWithTheAskedParticleCount) {
  struct Case {
    float total;  // the running character's total
    int particles;
    float bar;
  };
  // The bar is the total over the fixture's maxStarCount of 20: 7 / 20 = 0.35, while 30 / 20 = 1.5
  // is held at 1. Three and seven particles do not divide ten evenly, so the final amount also
  // shows that no remainder is lost.
  const Case cases[] = {{2.0f, 1, 0.1f}, {7.0f, 5, 0.35f}, {10.0f, 3, 0.5f}, {30.0f, 7, 1.0f}};
  BuildScene();
  FinishLoading();
  game->ChangeCurrentGameState(GameState::Gameplay);
  int expectedAmount = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    // The first argument is a running total and not an increment, yet each call adds the same ten
    // to the currency, whatever the total.
    game->UpdateStarCount(c.total, {0.0f, 0.0f, 5.0f}, c.particles);
    EXPECT_FLOAT_EQ(gameplayPanel->fillBar->fillAmount, c.bar);
    EXPECT_EQ(currency->ActiveParticleCount(), c.particles);
    expectedAmount += 10;
    // Let the flight land: every particle credits its share and the counter shows the whole 10.
    for (int i = 0; i < 600 && currency->ActiveParticleCount() > 0; ++i) Step();
    Step(60);
    // The loop above gives up after 600 frames, so a particle that never lands fails here instead
    // of hanging the test.
    EXPECT_EQ(currency->ActiveParticleCount(), 0);
    EXPECT_EQ(currency->CurrencyAmount(), expectedAmount);
  }
}

TEST_F(UIManagerTest, EnteringTheMenuResetsTheStarBarAfterTheMenuIsShown) {
  BuildScene();
  FinishLoading();
  game->ChangeCurrentGameState(GameState::Gameplay);
  game->UpdateStarCount(10.0f, {0.0f, 0.0f, 5.0f}, 1);
  std::vector<float> barWhenMenuShown;
  // Samples the bar at the moment the menu appears. It must still read 10 / 20 = 0.5 then, and 0
  // once the state change returns, which pins down the order of the two steps.
  menu->OnPanelShown.Subscribe([&] { barWhenMenuShown.push_back(gameplayPanel->fillBar->fillAmount); });

  game->ChangeCurrentGameState(GameState::Menu);
  EXPECT_EQ(barWhenMenuShown, std::vector<float>{0.5f});
  EXPECT_EQ(gameplayPanel->fillBar->fillAmount, 0.0f);
}

// When loading ends: remote values in time end it after the first wait; otherwise one extension
// ends it whatever the fetch state, and no remote configuration manager at all counts as not fetched.
struct LoadingCase {
  const char* name;
  bool withRemoteConfig;
  bool fetchedAtStart;
  double fetchedAfter;  // seconds after loading began; < 0: never
  // One entry for each wait that ended: false for the first wait, true for the extension.
  std::vector<bool> reports;
  double menuAfter;  // seconds of game time
  // googletest finds this when it prints a parameter, so a failure names the case instead of
  // dumping its bytes.
  friend void PrintTo(const LoadingCase& c, std::ostream* os) { *os << c.name; }
};

class UIManagerLoadingTest : public ScreensTest, public ::testing::WithParamInterface<LoadingCase> {};

TEST_P(UIManagerLoadingTest, LoadingWaitsForTheRemoteValuesAtMostOneExtension) {
  const LoadingCase& c = GetParam();
  BuildScene({.withRemoteConfig = c.withRemoteConfig, .remoteFetched = c.fetchedAtStart});
  // Loading is entered during the frame BuildScene runs, so the first recorded time is the start
  // of the wait. Its value need not be zero, hence the differences below.
  const double loadingStart = stateTimes.at(0);
  // The limit of 10 s lies well past the longest expected 6 s, so a load that never ends becomes a
  // failed check and not an endless loop.
  while (game->CurrentGameState() == GameState::Loading && engine::Time::time() < loadingStart + 10.0) {
    // The flag is set before the step, so that same frame already sees the fetched values.
    if (c.fetchedAfter >= 0.0 && engine::Time::time() - loadingStart >= c.fetchedAfter) remote.fetched = true;
    Step();
  }
  EXPECT_EQ(loadingReports, c.reports);
  ASSERT_EQ(states, (std::vector<GameState>{GameState::Loading, GameState::Menu}));
  // Each wait ends in the first frame at or after its deadline, so each may cost up to one frame.
  EXPECT_GE(stateTimes.at(1) - loadingStart, c.menuAfter - 1e-9);
  // With two reports the menu may come up to 2.01 frames after the 6 s. The extra hundredth of a
  // frame, like the 1e-9 above, leaves room for rounding.
  EXPECT_LE(stateTimes.at(1) - loadingStart,
            c.menuAfter + kStep * (static_cast<double>(c.reports.size()) + 0.01));
  EXPECT_EQ(VisiblePanels(), Names{"MenuPanel"});
  // Unlike during loading, all the panels hold the game manager now, the hidden ones included.
  for (UIPanel* p : std::initializer_list<UIPanel*>{loading, menu, gameplayPanel, success, fail})
    EXPECT_EQ(p->GetGameManager(), game);
  // Without a remote configuration manager the fake is not installed, so its flag would say
  // nothing.
  if (c.withRemoteConfig) {
    EXPECT_TRUE(remote.loadingCompleted);
  }
  // Nothing is left waiting: loading never ends twice.
  Step(600);
  EXPECT_EQ(states.size(), 2u);
}

// The first wait and the extension take 3 s each. Values arriving at 2 s do not shorten the first
// wait, and values arriving at 4 s come after its report of false, so the extension still runs its
// full length to 6 s.
INSTANTIATE_TEST_SUITE_P(
    RemoteValues, UIManagerLoadingTest,
    ::testing::Values(LoadingCase{"FetchedInTime", true, true, -1.0, {false}, 3.0},
                      LoadingCase{"FetchedDuringTheFirstWait", true, false, 2.0, {false}, 3.0},
                      LoadingCase{"FetchedDuringTheExtension", true, false, 4.0, {false, true}, 6.0},
                      LoadingCase{"NeverFetched", true, false, -1.0, {false, true}, 6.0},
                      LoadingCase{"OfflineStart", false, false, -1.0, {false, true}, 6.0}),
    [](const ::testing::TestParamInfo<LoadingCase>& info) { return std::string(info.param.name); });

TEST_F(UIManagerTest, TheLoadingTimerRunsOnGameTime) {
  BuildScene();
  // At scale zero the 600 frames add no game time, so the whole first wait is still ahead
  // afterwards. The 4 s allowed below cover that 3 s wait but not an extension.
  engine::Time::SetTimeScale(0.0f);
  Step(600);
  EXPECT_EQ(game->CurrentGameState(), GameState::Loading);
  engine::Time::SetTimeScale(1.0f);
  RunLoading(4.0);
  EXPECT_EQ(game->CurrentGameState(), GameState::Menu);
}

// The loading screen keeps moving for as long as it is shown, even with the game time held, while its
// timer still waits on game time.
TEST_F(UIManagerTest, TheLoadingDotsPulseInTurnWhileTheLoadingScreenIsShown) {
  std::vector<engine::Image*> dots;
  engine::Object& row = World().CreateObject("Dots");
  for (const char* name : {"Dot0", "Dot1", "Dot2"}) {
    dots.push_back(&MakeRect(row, name, {40.0f, 40.0f}).GetObject().AddComponent<engine::Image>());
  }
  BuildScene();
  for (engine::Image* dot : dots) loading->dots.push_back(dot);
  engine::Time::SetTimeScale(0.0f);
  const auto brightest = [&] {
    std::size_t best = 0;
    for (std::size_t i = 0; i < dots.size(); ++i) {
      const float a = dots[i]->Tint().a;
      EXPECT_GE(a, LoadingPanel::kDotRestAlpha - 1e-4f);
      EXPECT_LE(a, 1.0f + 1e-4f);
      if (a > dots[best]->Tint().a) best = i;
    }
    return best;
  };
  // A third of the wave apart, the light has moved on to the next dot.
  const int third = static_cast<int>(std::lround(loading->dotWaveSeconds / 3.0 / kStep));
  std::vector<std::size_t> order;
  for (int i = 0; i < 4; ++i) {
    Step(third);
    order.push_back(brightest());
  }
  for (std::size_t i = 1; i < order.size(); ++i) EXPECT_EQ(order[i], (order[i - 1] + 1) % dots.size());
  EXPECT_EQ(game->CurrentGameState(), GameState::Loading);
}

TEST_F(UIManagerTest, AMissingPanelIsReportedAndItsStateShowsNothing) {
  // Built by hand: the fixture wires every panel.
  engine::Object& scene = World().CreateObject("Scene");
  // Kept inactive while the fields are set, because the missing panels are reported on activation;
  // the warnings are checked before any frame is stepped.
  scene.SetActive(false);
  UIManager& manager = World().CreateObject("UI", &scene).AddComponent<UIManager>();
  GameManager& gameManager = World().CreateObject("Game", &scene).AddComponent<GameManager>();
  MenuPanel& menuPanel = MakePanel<MenuPanel>(scene, "MenuPanel");
  manager.gameManager = &gameManager;
  manager.menuPanel = &menuPanel;
  scene.SetActive(true);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning, "has no loadingPanel"));
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning, "has no finishFailPanel"));
  // Missing panels are left out of the list and do not take up null entries.
  ASSERT_EQ(manager.allPanels.size(), 1u);

  gameManager.ChangeCurrentGameState(GameState::Menu);
  EXPECT_TRUE(menuPanel.IsShown());
  // This state has no panel to show here, but the one on screen must still be hidden.
  gameManager.ChangeCurrentGameState(GameState::FinishFail);
  EXPECT_FALSE(menuPanel.IsShown());
}

}  // namespace
}  // namespace vowline::game::screenstest
