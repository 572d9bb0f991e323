/*
 * Drives the game manager through start-up, menu, gameplay, outcome and the way back, and compares
 * the resulting states, stored values and recorded calls. Most tests store their preferences,
 * build the scene, call the manager's methods as the loading screen or the buttons would, and then
 * read the fixture's lists. Order matters in many of them, so state changes and level-ready events
 * are written into one shared sequence. Tests that loop over cases destroy the game object and run
 * one frame before the next scene, because a second live manager would remove itself.
 */
#include "game/flow/game_manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/level_save_data.h"
#include "platform/engine/alloc_stats.h"
#include "platform/engine/application.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/preferences.h"
#include "platform/engine/time.h"
#include "platform/options/options_panel.h"
#include "tests/game/flow/flow_fixture.h"

namespace vowline::game::flowtest {
namespace {

using engine::Preferences;
using FinalAction = GameManager::FinalAction;

class GameManagerTest : public FlowTest {
 protected:
  // One line per step of the flow that the order rules talk about.
  void RecordSequence() {
    // Needs the scene to exist, since it subscribes to its components. Called after BuildScene, it
    // therefore does not see the change to Loading.
    game->OnGameStateChanged.Subscribe([this](GameState, GameState to) {
      sequence.push_back("state:" + std::string(engine::EnumName(to)));
    });
    gameplay->OnGameplayReady.Subscribe([this] { sequence.push_back("ready"); });
  }
  std::vector<std::string> sequence;
};

TEST_F(GameManagerTest, StartUpAsksForTheBannerEntersLoadingAndShowsTheTheme) {
  // Stored before the scene is built, because the theme is read during start-up. Index 3 is
  // ComicBook.
  LevelSaveData::SetThemeIndex(3);
  BuildScene();
  EXPECT_EQ(GameManager::Instance(), game);
  EXPECT_EQ(ads.calls, std::vector<std::string>{"banner"});
  EXPECT_EQ(states, (std::vector<std::pair<GameState, GameState>>{{GameState::None, GameState::Loading}}));
  EXPECT_EQ(themeTexts, std::vector<std::string>{"COMICBOOK"});
  EXPECT_EQ(game->gameTheme, GameTheme::ComicBook);
  EXPECT_FALSE(game->IsLoadingFinished());
}

TEST_F(GameManagerTest, StartUpWorksWithoutAMarketingLayer) {
  // Takes out the fakes that the fixture installed. The empty call list at the end shows that
  // start-up went on without reaching them.
  marketing::MarketingSDK::ResetForTests();
  BuildScene();
  game->InitializeAfterLoading();
  EXPECT_EQ(game->CurrentGameState(), GameState::Menu);
  EXPECT_TRUE(ads.calls.empty());
}

TEST_F(GameManagerTest, InitializeAfterLoadingAppliesRemoteValuesThenEntersMenuAndBuilds) {
  struct Case {
    utilities::DynamicSettings::TestResult stored;
    engine::ShadowQuality expectedShadows;
  };
  for (const Case c : {Case{utilities::DynamicSettings::TestResult::Failed, engine::ShadowQuality::Disable},
                       Case{utilities::DynamicSettings::TestResult::Passed, engine::ShadowQuality::All}}) {
    SCOPED_TRACE(static_cast<int>(c.stored));
    // Starting from All makes both cases meaningful: a failed verdict has to turn shadows off, and
    // a passed one has to leave them on.
    engine::Application::SetShadowQuality(engine::ShadowQuality::All);
    utilities::DynamicSettings::SetSavedTestResult(c.stored);
    // The stored minimum and the remote minimum are both 35, so the stored verdict is the one
    // expected back.
    utilities::DynamicSettings::SetSavedTestMinRequiredFPS(35);
    RemoteConfigs::TargetFrameRate = 30;
    RemoteConfigs::PerformanceMinFPS = 35;
    // The fake outlives the scene, so the flag from the first case would otherwise make the second
    // pass by itself.
    remote.loadingCompleted = false;
    BuildScene();
    RecordSequence();
    settings->OnTestFinished.Subscribe(
        [this](bool passed) { sequence.push_back(passed ? "test:pass" : "test:fail"); });

    // No frame runs between this call and the checks, so the verdict, the menu and the finished
    // build must all come from inside the call, in that order.
    game->InitializeAfterLoading();
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    EXPECT_TRUE(remote.loadingCompleted);
    EXPECT_EQ(settings->MinRequiredFPS, 35);
    EXPECT_EQ(engine::Application::shadowQuality(), c.expectedShadows);
    const std::string verdict =
        c.stored == utilities::DynamicSettings::TestResult::Passed ? "test:pass" : "test:fail";
    EXPECT_EQ(sequence, (std::vector<std::string>{verdict, "state:Menu", "ready"}));
    EXPECT_TRUE(game->IsLoadingFinished());
    // Destruction takes effect with the next frame. Without the Step the following scene's manager
    // would find this one still registered.
    World().Destroy(game->GetObject());
    Step();
    sequence.clear();
  }
}

TEST_F(GameManagerTest, ThemeIsTheStoredIndexModuloTheThemeCount) {
  struct Case {
    int stored;
    GameTheme theme;
    const char* text;
  };
  BuildScene();
  // There are six themes, so 6 gives 0, Classic, and 7 gives 1, Rustic. For -1 the expected result
  // is 5, Colorful; the plain C++ remainder would be -1, so a negative index has to be wrapped
  // upwards.
  for (const Case c : {Case{0, GameTheme::Classic, "CLASSIC"}, Case{2, GameTheme::Beach, "BEACH"},
                       Case{4, GameTheme::Christmas, "CHRISTMAS"}, Case{5, GameTheme::Colorful, "COLORFUL"},
                       Case{6, GameTheme::Classic, "CLASSIC"}, Case{7, GameTheme::Rustic, "RUSTIC"},
                       Case{-1, GameTheme::Colorful, "COLORFUL"}}) {
    LevelSaveData::SetThemeIndex(c.stored);
    game->CalculateGameTheme();
    EXPECT_EQ(game->gameTheme, c.theme) << c.stored;
    EXPECT_EQ(themeTexts.back(), c.text) << c.stored;
    EXPECT_EQ(LevelSaveData::GetThemeIndex(), c.stored) << "the stored index is not rewritten";
  }
  LevelSaveData::SetThemeIndex(7);
  // Moving on does rewrite the stored index, already reduced: (7 + 1) mod 6 is 2, Beach.
  game->GoNextTheme();
  EXPECT_EQ(LevelSaveData::GetThemeIndex(), 2);
  EXPECT_EQ(game->gameTheme, GameTheme::Beach);
}

TEST_F(GameManagerTest, OutcomeAdvancesModeLevelAndThemeOnlyAsTheModeSays) {
  // A round in the one-player modes is a man's turn followed by a girl's turn on the same level.
  // The man's success just hands over to the girl; her success closes the round, taking the level
  // from 4 to 5 and the theme from 5 to 0. A failure, or any result with both playing, leaves
  // mode, level and theme as they were.
  struct Case {
    GameMode mode;
    bool success;
    GameMode nextMode;
    int storedLevel;
    int storedTheme;
    GameState state;
  };
  // Stored level 4 and theme index 5 before each gameplay.
  const Case cases[] = {
      {GameMode::ManPlaying, true, GameMode::GirlPlaying, 4, 5, GameState::FinishSuccess},
      {GameMode::GirlPlaying, true, GameMode::ManPlaying, 5, 0, GameState::FinishSuccess},
      {GameMode::BothPlaying, true, GameMode::BothPlaying, 4, 5, GameState::FinishSuccess},
      {GameMode::ManPlaying, false, GameMode::ManPlaying, 4, 5, GameState::FinishFail},
      {GameMode::GirlPlaying, false, GameMode::GirlPlaying, 4, 5, GameState::FinishFail},
      {GameMode::BothPlaying, false, GameMode::BothPlaying, 4, 5, GameState::FinishFail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::EnumName(c.mode)) + (c.success ? " success" : " fail"));
    LevelSaveData::SetLevel(4);
    LevelSaveData::SetThemeIndex(5);
    BuildScene({.mode = c.mode});
    PlayToGameplay();
    // Drops the text shown at start-up, so what remains was caused by the outcome.
    themeTexts.clear();
    gameplay->FinishGameplay(c.success);

    EXPECT_EQ(game->CurrentGameState(), c.state);
    EXPECT_EQ(game->gameMode, c.nextMode);
    EXPECT_EQ(LevelSaveData::GetLevel(), c.storedLevel);
    EXPECT_EQ(levels->levelCount, c.storedLevel);
    EXPECT_EQ(LevelSaveData::GetThemeIndex(), c.storedTheme);
    // The theme is shown again only when it moved on: index 5 wraps to 0, CLASSIC.
    EXPECT_EQ(themeTexts,
              c.storedTheme == 0 ? std::vector<std::string>{"CLASSIC"} : std::vector<std::string>{});
    World().Destroy(game->GetObject());
    Step();
  }
}

TEST_F(GameManagerTest, OnePlayerGameAlternatesAndLoopsOverTheLevelList) {
  BuildScene({.levelEntries = 2, .mode = GameMode::ManPlaying});
  // Called once for all six turns; each later build is started by FullyFinishGameplay.
  game->InitializeAfterLoading();
  struct Played {
    GameMode mode;
    int storedLevel;
    int levelIndex;
    GameTheme theme;
    bool operator==(const Played&) const = default;
  };
  std::vector<Played> played;
  for (int i = 0; i < 6; ++i) {
    GiveLevelCharacters();
    // The tap is on the girl's side each time, and the mode has to override it on the man's turns.
    game->StartGameplay(true);
    // Taken before the finish, which may already change the mode, the stored level and the theme
    // for the next turn.
    played.push_back({game->gameMode, LevelSaveData::GetLevel(), levels->currentLevelIndex, game->gameTheme});
    gameplay->FinishGameplay(true);
    game->FullyFinishGameplay();
    ASSERT_EQ(game->CurrentGameState(), GameState::Menu);
  }
  // The list index is the stored level minus one, modulo the two entries: level 3 gives 2 mod 2,
  // which is 0. The theme moves on after each pair of turns, together with the level.
  const std::vector<Played> expected = {
      {GameMode::ManPlaying, 1, 0, GameTheme::Classic}, {GameMode::GirlPlaying, 1, 0, GameTheme::Classic},
      {GameMode::ManPlaying, 2, 1, GameTheme::Rustic},  {GameMode::GirlPlaying, 2, 1, GameTheme::Rustic},
      {GameMode::ManPlaying, 3, 0, GameTheme::Beach},   {GameMode::GirlPlaying, 3, 0, GameTheme::Beach},
  };
  EXPECT_EQ(played, expected);
  // Level 3 of a two-entry list plays the first entry again.
  ASSERT_EQ(analytics.events.size(), 12u);
  // Twelve events over six turns are two per turn, so index 8 is the first event of the fifth
  // turn, the man's turn on level 3.
  EXPECT_EQ(analytics.events[8].levelID, "100");
  EXPECT_EQ(ads.calls.size(), 7u);  // the banner, then one interstitial per done button
}

TEST_F(GameManagerTest, DoneButtonShowsTheInterstitialThenMenuThenBuilds) {
  BuildScene();
  PlayToGameplay();
  gameplay->FinishGameplay(true);
  RecordSequence();
  // Removes the banner request made at start-up.
  ads.calls.clear();
  game->FullyFinishGameplay();
  // The recorded text has no "+callback", so the return to the menu does not hang on the
  // advertisement being closed.
  EXPECT_EQ(ads.calls, std::vector<std::string>{"interstitial"});
  // The menu state is announced before the new level is ready; a retry does it the other way
  // round.
  EXPECT_EQ(sequence, (std::vector<std::string>{"state:Menu", "ready"}));
  EXPECT_EQ(levels->currentState, LevelState::ReadyToStart);
}

TEST_F(GameManagerTest, RetryBuildsTheSameLevelBeforeMenuWithoutAnAd) {
  LevelSaveData::SetLevel(2);
  BuildScene({.mode = GameMode::GirlPlaying});
  PlayToGameplay();
  // A failure keeps stored level 2, which is index 1 in the three-entry list. The build must land
  // on that index again.
  gameplay->FinishGameplay(false);
  RecordSequence();
  ads.calls.clear();
  game->RetryGameplay();
  EXPECT_TRUE(ads.calls.empty());
  // Listeners to the menu state can count on the level being there already after a retry.
  EXPECT_EQ(sequence, (std::vector<std::string>{"ready", "state:Menu"}));
  EXPECT_EQ(levels->currentLevelIndex, 1);
  EXPECT_EQ(game->gameMode, GameMode::GirlPlaying);
}

TEST_F(GameManagerTest, StartingSideFollowsTheMode) {
  struct Case {
    GameMode mode;
    bool tappedGirlSide;
    bool girlStarts;
  };
  // In the one-player modes the mode alone decides who starts, so both taps are tried for each.
  // With both playing, the tapped side starts.
  for (const Case c : {Case{GameMode::ManPlaying, true, false}, Case{GameMode::ManPlaying, false, false},
                       Case{GameMode::GirlPlaying, false, true}, Case{GameMode::GirlPlaying, true, true},
                       Case{GameMode::BothPlaying, true, true}, Case{GameMode::BothPlaying, false, false}}) {
    SCOPED_TRACE(std::string(engine::EnumName(c.mode)) + (c.tappedGirlSide ? " tap right" : " tap left"));
    BuildScene({.mode = c.mode});
    // The callback holds a reference to this local. The scene is destroyed at the end of the same
    // pass, before the vector goes out of scope.
    std::vector<bool> started;
    gameplay->OnGameplayStarted.Subscribe([&](bool isGirl) { started.push_back(isGirl); });
    PlayToGameplay(c.tappedGirlSide);
    EXPECT_EQ(started, std::vector<bool>{c.girlStarts});
    EXPECT_EQ(levels->isGirlStartLevel, c.girlStarts);
    EXPECT_EQ(levels->currentState, c.girlStarts ? LevelState::GirlPlaying : LevelState::MenPlaying);
    // The starting character gets exactly one start call and the other one hears nothing.
    EXPECT_EQ((c.girlStarts ? girl : man)->calls, std::vector<std::string>{"StartConrol"});
    EXPECT_TRUE((c.girlStarts ? man : girl)->calls.empty());
    World().Destroy(game->GetObject());
    Step();
  }
}

TEST_F(GameManagerTest, StartIsDroppedUntilTheCameraIsReady) {
  BuildScene({.cameraReady = false});
  game->InitializeAfterLoading();
  game->StartGameplay(false);
  EXPECT_EQ(game->CurrentGameState(), GameState::Menu);
  EXPECT_FALSE(gameplay->IsActive);
  // A dropped start must not be logged, or analytics would show a level that was not played.
  EXPECT_TRUE(analytics.events.empty());

  // Readiness alone starts nothing, since the earlier tap was not queued. It takes a second call.
  camera->isReady = true;
  game->StartGameplay(false);
  EXPECT_EQ(game->CurrentGameState(), GameState::Gameplay);
  EXPECT_TRUE(gameplay->IsActive);
}

// A level whose build failed is never offered: the menu stays, a tap says so in one line and tries
// the build again, and once a build succeeds the next tap plays.
TEST_F(GameManagerTest, AFailedBuildStaysInTheMenuAndIsTriedAgainOnTheNextStart) {
  // The build counter tells the story: 1 after loading, 2 after a tap whose rebuild fails, 3 after
  // a tap whose rebuild succeeds. A tap either builds or plays, not both.
  BuildScene({.levelsBuild = false});
  RecordSequence();
  game->InitializeAfterLoading();
  EXPECT_EQ(sequence, std::vector<std::string>{"state:Menu"});
  EXPECT_FALSE(levels->activeLevel);
  EXPECT_EQ(creator->builds, 1);

  // Clears the error from the first failed build, so the count of two below belongs to this tap
  // alone.
  log.Clear();
  game->StartGameplay(false);
  EXPECT_EQ(game->CurrentGameState(), GameState::Menu);
  EXPECT_FALSE(gameplay->IsActive);
  EXPECT_TRUE(analytics.events.empty());
  EXPECT_EQ(creator->builds, 2);
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 2u);  // the build's own line and the start's
  EXPECT_TRUE(log.Contains("GameManager: there is no level to start; building it again."));

  creator->fail = false;
  game->StartGameplay(false);
  EXPECT_EQ(creator->builds, 3);
  EXPECT_EQ(sequence, (std::vector<std::string>{"state:Menu", "ready"}));
  EXPECT_EQ(game->CurrentGameState(), GameState::Menu);  // that tap built the level
  game->StartGameplay(false);
  EXPECT_EQ(game->CurrentGameState(), GameState::Gameplay);
  EXPECT_TRUE(gameplay->IsActive);
}

// A missing camera controller counts as nothing to wait for, unlike one that is present but not
// ready.
TEST_F(GameManagerTest, SceneWithoutCameraControllerStartsAtOnce) {
  BuildScene({.withCamera = false});
  game->InitializeAfterLoading();
  game->StartGameplay(false);
  EXPECT_EQ(game->CurrentGameState(), GameState::Gameplay);
}

TEST_F(GameManagerTest, VibrationSettingReadsOneAsOnAndAnythingElseAsOff) {
  struct Case {
    int stored;  // -1: nothing stored
    bool enabled;
  };
  for (const Case c : {Case{-1, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
    // Preferences survive from one case to the next, so the key is removed first; the -1 case then
    // really has no stored value.
    Preferences::DeleteKey("IsVibrationEnabled");
    if (c.stored >= 0) Preferences::SetInt("IsVibrationEnabled", c.stored);
    // Resetting the switch before the scene is built makes its final value the work of start-up.
    haptics::Haptics::ResetForTests();
    BuildScene();
    EXPECT_EQ(game->IsVibrationEnabled(), c.enabled) << c.stored;
    // The haptics switch follows the stored setting from the start.
    EXPECT_EQ(haptics::Haptics::IsEnabled(), c.enabled) << c.stored;
    World().Destroy(game->GetObject());
    Step();
  }
}

TEST_F(GameManagerTest, WritingVibrationStoresAndSwitchesOnlyOnAChange) {
  BuildScene();
  // A value equal to the current one stores nothing and leaves the switch alone.
  haptics::Haptics::SetEnabled(false);
  // With no stored key the setting reads as on, so this is no change. The switch was turned off
  // beforehand to expose an unwanted write, which would turn it on.
  game->SetIsVibrationEnabled(true);
  EXPECT_FALSE(Preferences::HasKey("IsVibrationEnabled"));
  EXPECT_FALSE(haptics::Haptics::IsEnabled());

  game->SetIsVibrationEnabled(false);
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(Preferences::GetInt("IsVibrationEnabled", -1), 0);
  EXPECT_FALSE(haptics::Haptics::IsEnabled());
  game->SetIsVibrationEnabled(true);
  EXPECT_EQ(Preferences::GetInt("IsVibrationEnabled", -1), 1);
  EXPECT_TRUE(haptics::Haptics::IsEnabled());

  // A stored 2 reads as off, so writing off is no change.
  Preferences::SetInt("IsVibrationEnabled", 2);
  game->SetIsVibrationEnabled(false);
  // The comparison uses the on or off meaning, not the raw number, so the 2 is not tidied up to 0.
  EXPECT_EQ(Preferences::GetInt("IsVibrationEnabled", -1), 2);
}

TEST_F(GameManagerTest, SecondGameManagerRemovesItself) {
  BuildScene();
  engine::Object& other = World().CreateObject("OtherGame");
  // The object is active, so the new component notices the first manager at once and the warning
  // is there before any frame runs. The component itself is gone after the Step.
  other.AddComponent<GameManager>();
  EXPECT_EQ(GameManager::Instance(), game);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning, "removing the one on 'OtherGame'"));
  Step();
  EXPECT_EQ(other.GetComponent<GameManager>(), nullptr);
  EXPECT_EQ(GameManager::Instance(), game);
  // Only the first one heard the start: one banner request, one Loading.
  EXPECT_EQ(ads.calls.size(), 1u);

  World().Destroy(game->GetObject());
  Step();
  // The instance is cleared when its owner goes, which lets a later scene register its own
  // manager.
  EXPECT_EQ(GameManager::Instance(), nullptr);
}

TEST_F(GameManagerTest, ChangingToTheCurrentStateStillNotifies) {
  BuildScene();
  game->ChangeCurrentGameState(GameState::Menu);
  game->ChangeCurrentGameState(GameState::Menu);
  EXPECT_EQ(states.back(), std::make_pair(GameState::Menu, GameState::Menu));
  // Three changes in all: None to Loading at start-up, Loading to Menu, then Menu to Menu.
  EXPECT_EQ(states.size(), 3u);
}

TEST_F(GameManagerTest, StarRatioIsNotClampedAndNeedsAPositiveMaximum) {
  BuildScene();
  std::vector<float> ratios;
  glm::vec3 where{0.0f};
  int count = 0;
  game->OnStarRatioUpdated.Subscribe([&](float ratio, glm::vec3 position, int stars) {
    ratios.push_back(ratio);
    where = position;
    count = stars;
  });
  game->maxStarCount = 20.0f;
  // 30 stars against a maximum of 20 give 1.5, so listeners must cope with ratios above 1.
  game->UpdateStarCount(30.0f, {1.0f, 2.0f, 3.0f}, 4);
  EXPECT_FLOAT_EQ(ratios.back(), 1.5f);
  EXPECT_EQ(where, glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(count, 4);

  // A maximum of zero cannot be divided by. Listeners are still notified, with ratio 0, and the
  // error is logged once over the two calls so that repeated updates do not flood the log.
  game->maxStarCount = 0.0f;
  game->UpdateStarCount(30.0f, {}, 1);
  game->UpdateStarCount(31.0f, {}, 1);
  EXPECT_EQ(ratios, (std::vector<float>{1.5f, 0.0f, 0.0f}));
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 1u);
}

TEST_F(GameManagerTest, PassRuleIsAtLeastTheThreshold) {
  BuildScene();
  game->passStarCount = 10.0f;
  EXPECT_TRUE(game->IsLevelPassed(10.0f));
  EXPECT_TRUE(game->IsLevelPassed(10.5f));
  // The limit itself passes, so 10 of 10 is enough while 9.99 is not; there is no rounding.
  EXPECT_FALSE(game->IsLevelPassed(9.99f));
}

TEST_F(GameManagerTest, FinalActionIsDrawnFromTheOutcomesPool) {
  BuildScene();
  game->successFinalActions = {{FinalAction::Kiss, FinalAction::Kiss},
                               {FinalAction::Kiss, FinalAction::GetHit},
                               {FinalAction::Slap, FinalAction::Sad}};
  std::vector<int> seen(3, 0);
  for (int i = 0; i < 300; ++i) {
    const FinalActionSet pick = game->GetFinalAction(true);
    // The three sets differ, so a pick can match one of them at most. A total of 300 then proves
    // that nothing outside the list was drawn.
    for (std::size_t k = 0; k < 3; ++k) seen[k] += pick == game->successFinalActions[k] ? 1 : 0;
  }
  // An even draw gives about 100 each. The bound of 60 lies nearly five standard deviations below
  // that, so chance failures are very rare, yet a badly skewed draw still shows.
  for (int n : seen) EXPECT_GT(n, 60);
  EXPECT_EQ(seen[0] + seen[1] + seen[2], 300);
  EXPECT_EQ(game->GetFinalAction(false), (FinalActionSet{FinalAction::Cry, FinalAction::Slap}));

  // With an empty pool the manager has nothing to draw from and answers with a fixed Argue pair
  // plus an error, so callers still get a usable set.
  game->failFinalActions.clear();
  const FinalActionSet fallback = game->GetFinalAction(false);
  EXPECT_EQ(fallback, (FinalActionSet{FinalAction::Argue, FinalAction::Argue}));
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "no fail final actions"));
}

TEST_F(GameManagerTest, DebugKeysReachTheLevelManagerInOrder) {
  struct Case {
    bool gradeSystem;
    std::vector<std::string> calls;
  };
  for (const Case& c : {Case{true, {"Upgrade", "DownGrade", "StartBadSmell", "StartBadFootPrint"}},
                        Case{false, {"StartBadSmell", "StartBadFootPrint"}}}) {
    SCOPED_TRACE(c.gradeSystem);
    BuildScene();
    GiveLevelCharacters();
    game->isGradeSystem = c.gradeSystem;
    game->upGradeKey = engine::Key::Up;
    game->downGradeKey = engine::Key::Down;
    game->badSmellParticle = engine::Key::S;
    game->badFootPrintParticle = engine::Key::F1;
    // All four keys go down in the same frame, so the recorded calls also show the order in which
    // they are handled. Without the grade system the two grade keys are ignored and the other two
    // still work.
    for (engine::Key k : {engine::Key::Up, engine::Key::Down, engine::Key::S, engine::Key::F1}) {
      engine::Input::SetKey(k, true);
    }
    Step();
    EXPECT_EQ(man->calls, c.calls);
    // Key state is global and would otherwise carry over into the next scene.
    engine::Input::Reset();
    World().Destroy(game->GetObject());
    Step();
  }
}

TEST_F(GameManagerTest, RunningGameplayFramesAllocateNothing) {
  BuildScene();
  PlayToGameplay();
  game->isGradeSystem = true;
  // Keys are assigned but not pressed, so the measured frames include the polling of the debug
  // keys.
  game->upGradeKey = engine::Key::Up;
  game->badSmellParticle = engine::Key::S;
  // Ten frames run first, so that allocations made once at the beginning stay out of the
  // measurement.
  Step(10);
  const std::uint64_t before = engine::HeapAllocationCount();
  Step(120);
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u);
}

TEST_F(GameManagerTest, OptionsPanelStopsGameTimeWhileVisible) {
  options::OptionsPanel panel;
  World().SetService(&panel);
  BuildScene();
  panel.Show();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  panel.Hide();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // The manager has to drop its subscription when it is destroyed, as the panel here outlives it.
  World().Destroy(game->GetObject());
  Step();
  EXPECT_EQ(panel.OnVisibilityChanged.SubscriberCount(), 0u);
  // The panel is a local and dies at the end of this test, before the world does, so the world
  // must let go of it.
  World().SetService<options::OptionsPanel>(nullptr);
}

}  // namespace
}  // namespace vowline::game::flowtest
