/*
 * Drives LevelManager from the arithmetic on the stored level number up to whole levels built from
 * small JSON content. The index tests use a bare manager with a list of blank entries and the
 * level kept in engine::Preferences. The other tests instantiate the LevelSystem template with
 * recording characters, build a level by list index, then call the manager or raise the level's
 * events. Results are read from the manager's state, the lists filled by its events, the calls
 * each character recorded and the log. The wedding road starts only at the end of a frame, so
 * those checks come after Step.
 */
#include "game/flow/level_manager.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/game_manager.h"
#include "game/flow/level.h"
#include "game/flow/level_save_data.h"
#include "game/flow/runtime_level_creator.h"
#include "platform/engine/preferences.h"
#include "platform/engine/reflection.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_runner.h"
#include "tests/game/flow/level_test_support.h"
#include "tests/support/test_world.h"

namespace vowline::game::leveltest {
namespace {

using GameMode = GameManager::GameMode;
using FinalAction = GameManager::FinalAction;
using LevelState = LevelManager::LevelState;

// A class of its own lets a test tell by dynamic_cast which template a character came from, even
// when its controller type has been changed.
class GirlSlot : public RecordingSlot {
 public:
  GirlSlot() { type = ControllerType::girl; }
};
class ManSlot : public RecordingSlot {};

// The level list on its own, for the level number arithmetic.
class LevelIndexTest : public testing::WorldTest {
 protected:
  // The entries are blank, as only the length of the list matters here. The index is not worked
  // out yet: that takes CalculateCurrentLevelIndex, a change of level or the first Step.
  LevelManager& Manager(int entries) {
    auto& manager = World().CreateObject("Levels").AddComponent<LevelManager>();
    for (int i = 0; i < entries; ++i) manager.levelData.push_back({"", std::make_shared<LevelData>()});
    return manager;
  }
};

TEST_F(LevelIndexTest, TheStoredLevelLoopsOverTheList) {
  struct Case {
    int stored;  // 0: nothing stored
    int index;
  };
  // The index is (stored - 1) modulo 20, so 45 gives 44 modulo 20 = 4, and nothing stored counts
  // as level 1. levelCount is not wrapped and stays 45.
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{20, 19}, Case{21, 0}, Case{45, 4}}) {
    engine::Preferences::DeleteAll();
    if (c.stored > 0) LevelSaveData::SetLevel(c.stored);
    LevelManager& manager = Manager(20);
    manager.CalculateCurrentLevelIndex();
    EXPECT_EQ(manager.currentLevelIndex, c.index) << "stored " << c.stored;
    EXPECT_EQ(manager.levelCount, c.stored > 0 ? c.stored : 1);
  }
  // It runs by itself before the first frame.
  LevelSaveData::SetLevel(3);
  LevelManager& manager = Manager(2);
  Step();
  EXPECT_EQ(manager.currentLevelIndex, 0);
}

TEST_F(LevelIndexTest, StepsTheStoredLevelButNeverBelowOne) {
  LevelManager& manager = Manager(20);
  LevelSaveData::SetLevel(1);
  manager.DecreaseLevel();
  EXPECT_EQ(LevelSaveData::GetLevel(), 1);
  EXPECT_EQ(manager.levelCount, 1);
  EXPECT_EQ(manager.currentLevelIndex, 0);

  LevelSaveData::SetLevel(20);
  // The stored number runs on past the list and only the index wraps: 21 gives 20 modulo 20 = 0,
  // and stepping back to 20 gives 19.
  manager.IncreaseLevel();
  EXPECT_EQ(LevelSaveData::GetLevel(), 21);
  EXPECT_EQ(manager.levelCount, 21);
  EXPECT_EQ(manager.currentLevelIndex, 0);
  manager.DecreaseLevel();
  EXPECT_EQ(manager.currentLevelIndex, 19);
}

TEST_F(LevelIndexTest, ATempLevelPlaysItsEntryAndLeavesTheStoreAlone) {
  for (const int stored : {0, 7}) {
    engine::Preferences::DeleteAll();
    if (stored > 0) LevelSaveData::SetLevel(stored);
    LevelManager& manager = Manager(20);
    EXPECT_FALSE(manager.CreateTempLevel(0));
    EXPECT_FALSE(manager.CreateTempLevel(21));
    ASSERT_TRUE(manager.CreateTempLevel(20));
    Step();  // the index is read again before the first frame
    EXPECT_EQ(manager.currentLevelIndex, 19);
    EXPECT_EQ(manager.levelCount, 20);
    manager.IncreaseLevel();
    EXPECT_EQ(manager.currentLevelIndex, 0) << "moves on round the list";
    // A temp level wraps its own number, unlike the stored one: after 20 comes entry 1, so two
    // steps down stay at index 0 instead of going back to 19 and 18.
    manager.DecreaseLevel();
    manager.DecreaseLevel();
    EXPECT_EQ(manager.currentLevelIndex, 0) << "never below the first entry";
    if (stored > 0) {
      EXPECT_EQ(engine::Preferences::GetInt(LevelSaveData::Level, 0), stored);
    } else {
      EXPECT_FALSE(engine::Preferences::HasKey(LevelSaveData::Level)) << "not even level 1 is stored";
    }
    manager.DeleteTempLevel();
    // The index follows the store again at once, without a Step: 7 gives 6, and nothing stored
    // gives 0.
    EXPECT_EQ(manager.currentLevelIndex, stored > 0 ? stored - 1 : 0);
  }
}

TEST_F(LevelIndexTest, AnEmptyListIsReportedRatherThanDividedBy) {
  LevelManager& manager = Manager(0);
  // A remainder by a list length of zero is undefined in C++, so the empty list must be caught
  // first; the index then stays 0.
  manager.CalculateCurrentLevelIndex();
  EXPECT_EQ(manager.currentLevelIndex, 0);
  manager.CreateLevelRuntime();
  EXPECT_FALSE(manager.activeLevel);
  EXPECT_GE(log.Count(engine::LogSeverity::Error), 2u);
}

// A built level with two recording characters, on the small test content.
class LevelManagerTest : public testing::WorldTest {
 protected:
  // The order matters: component types are registered and the JSON files written before the
  // LevelSystem template is instantiated, since components are created from type names in those
  // files.
  LevelManagerTest()
      : content(data.Path() / "content"), runner(std::make_unique<tween::TweenRunner>(World())) {
    RegisterTypes();
    engine::ReflectionRegistry::RegisterComponent<GirlSlot>("GirlSlot");
    engine::ReflectionRegistry::RegisterComponent<ManSlot>("ManSlot");
    const auto root = data.Path() / "content";
    // Tests pick these by list index: 0 is One, with a multiplier of 1.5, 1 is Two, with two
    // pieces on the man's road, and 2 is Broken, whose Q has no piece.
    WriteMiniContent(root, {{"One", LevelJson(41, "A", "A", "W", 1.5f)},
                            {"Two", LevelJson(42, "A, B", "A", "W")},
                            {"Broken", LevelJson(43, "A, Q", "A", "W")}});
    WriteJson(root, "Characters/Girl", {{"name", "Girl"}, {"components", {{{"type", "GirlSlot"}}}}});
    WriteJson(root, "Characters/Man", {{"name", "Man"}, {"components", {{{"type", "ManSlot"}}}}});
    WriteJson(root, "PlayerInfos",
              {{"stageSaveInfos",
                {{{"id", "0"}, {"path", "Characters/Girl"}}, {{"id", "1"}, {"path", "Characters/Man"}}}}});

    game = &World().CreateObject("Game").AddComponent<GameManager>();
    // Each entry pairs the girl's action with the man's, in that order. With one entry in each
    // list the outcome is certain: a lost level gives Cry to her and Slap to him.
    game->successFinalActions = {{FinalAction::Kiss, FinalAction::GetHit}};
    game->failFinalActions = {{FinalAction::Cry, FinalAction::Slap}};
    auto system = engine::Resources::LoadTemplate("Templates/LevelSystem");
    manager = World().Instantiate(*system)->GetComponent<LevelManager>();
    manager->OnLevelStarted.Subscribe([this](Level& l) { started.push_back(&l); });
    manager->OnLevelFinished.Subscribe(
        [this](Level& l, bool success) { finished.emplace_back(&l, success); });
    manager->OnPlayerCompletedRoad.Subscribe([this](LevelState s) { phases.push_back(s); });
  }
  void TearDown() override {
    // The runner was built on the world, so it goes before the base class tears down.
    runner.reset();
    WorldTest::TearDown();
  }

  // Sets the index directly, past the stored level. The ASSERT macros need a void function, so the
  // characters come back through man and girl, which point to the latest build only.
  void Build(int index) {
    manager->currentLevelIndex = index;
    manager->PrepareCurrentLevel();
    ASSERT_TRUE(manager->activeLevel);
    man = dynamic_cast<RecordingSlot*>(manager->manManager.Get());
    girl = dynamic_cast<RecordingSlot*>(manager->girlManager.Get());
    ASSERT_NE(man, nullptr);
    ASSERT_NE(girl, nullptr);
  }
  // A character reaching the end of a road, as its controller reports it through the level.
  void Finish(RecordingSlot& slot, RoadType road) { manager->activeLevel->Fire_OnPlayerFinished(slot, road); }

  ContentRoot content;
  std::unique_ptr<tween::TweenRunner> runner;
  GameManager* game = nullptr;
  LevelManager* manager = nullptr;
  RecordingSlot* man = nullptr;
  RecordingSlot* girl = nullptr;
  std::vector<Level*> started;
  std::vector<std::pair<Level*, bool>> finished;
  std::vector<LevelState> phases;
};

TEST_F(LevelManagerTest, BuildsTheLevelAndHandsBothCharactersTheirRoads) {
  Build(1);
  Level* level = manager->activeLevel.Get();
  EXPECT_EQ(manager->currentLevelID, 42);
  EXPECT_EQ(manager->activeLevelData->levelID, 42);
  EXPECT_FALSE(manager->isLevelCompleted);
  EXPECT_EQ(manager->currentState, LevelState::ReadyToStart);
  EXPECT_EQ(level->ManManager(), man);
  EXPECT_EQ(level->GirlManager(), girl);
  EXPECT_EQ(man->junctionGiven, level->junctionData->Junction(0));
  EXPECT_EQ(girl->junctionGiven, level->junctionData->Junction(1));
  EXPECT_EQ(man->selfCount, 2u);
  EXPECT_EQ(girl->selfCount, 1u);
  EXPECT_EQ(man->weddingCount, 1u);
  EXPECT_EQ(man->finishGiven, level->finishController.Get());
}

TEST_F(LevelManagerTest, ACharacterTemplateWithNothingToDriveLeavesItsSlotEmpty) {
  WriteJson(data.Path() / "content", "Characters/Man",
            {{"name", "ManStandIn"}, {"children", {{{"name", "Body"}}}}});
  PlayerSaveHandler::InitializePlayers();
  manager->currentLevelIndex = 0;
  manager->PrepareCurrentLevel();
  ASSERT_TRUE(manager->activeLevel);
  EXPECT_FALSE(manager->manManager);
  EXPECT_TRUE(manager->girlManager);
  // The object made from a template without a slot must not stay behind in the world, so the roots
  // are searched before any Step.
  std::vector<engine::Object*> roots;
  World().GetRootObjects(roots);
  for (engine::Object* o : roots) EXPECT_NE(o->Name(), "ManStandIn");
  // Steps that need the man are skipped.
  manager->StartLevel(false);
  EXPECT_EQ(manager->currentState, LevelState::MenPlaying);
  manager->FinishLevel(true);
  EXPECT_EQ(finished.size(), 1u);
}

TEST_F(LevelManagerTest, TheColorfulThemeMakesBothCharactersFromOneTemplate) {
  game->gameTheme = GameManager::GameTheme::Colorful;
  for (const GameMode mode : {GameMode::GirlPlaying, GameMode::ManPlaying}) {
    game->gameMode = mode;
    Build(0);
    const bool girls = mode == GameMode::GirlPlaying;
    // The mode decides whose template serves for both: with GirlPlaying even the man is a
    // GirlSlot, with ManPlaying neither is.
    EXPECT_EQ(dynamic_cast<GirlSlot*>(man) != nullptr, girls);
    EXPECT_EQ(dynamic_cast<GirlSlot*>(girl) != nullptr, girls);
    // One of the two plays the other kind.
    EXPECT_EQ(man->GetControllerType(), ControllerType::man);
    EXPECT_EQ(girl->GetControllerType(), ControllerType::girl);
    EXPECT_FLOAT_EQ(man->junctionOffset, -0.45f);
    EXPECT_FLOAT_EQ(girl->junctionOffset, 0.45f);
  }
}

TEST_F(LevelManagerTest, DestroyLevelRemovesTheLevelAndBothCharacters) {
  Build(0);
  // A Ref tests false once its object is gone, which a raw pointer could not show. The camera
  // target is held separately, to prove that it goes with the level.
  engine::Ref<Level> level = manager->activeLevel;
  engine::Ref<engine::Object> camTarget = level->weddingCamTarget;
  ASSERT_TRUE(camTarget);
  manager->DestroyLevel();
  Step();
  EXPECT_FALSE(level);
  EXPECT_FALSE(manager->manManager);
  EXPECT_FALSE(manager->girlManager);
  EXPECT_FALSE(camTarget);
}

TEST_F(LevelManagerTest, AFailedBuildLeavesNoActiveLevel) {
  Build(0);
  manager->currentLevelIndex = 2;
  manager->PrepareCurrentLevel();
  EXPECT_FALSE(manager->activeLevel);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "stage id \"Q\""));
  manager->StartLevel(true);  // nothing to start, nothing raised
  EXPECT_TRUE(started.empty());
}

TEST_F(LevelManagerTest, ThePiecesOfTheComingLevelAreLoadedAheadAndTheRestLetGo) {
  const auto loaded = [](const char* piece) {
    return engine::Resources::FindLoadedTemplate(piece) != nullptr;
  };
  // Level 2 is index 1, entry Two, which needs B. The junction piece CS is loaded as well although
  // the level does not list it.
  LevelSaveData::SetLevel(2);
  Step();  // Start, under the loading screen
  EXPECT_TRUE(loaded("Stages/B"));
  EXPECT_TRUE(loaded("Stages/CS"));
  Build(1);
  manager->IncreaseLevel();  // on to "Broken": A and an unknown Q
  manager->DestroyLevel();
  Step();
  // Two was the level that used B, and Broken names only A and Q, so B is free to unload and A
  // stays.
  engine::Resources::UnloadUnusedAssets();
  EXPECT_TRUE(loaded("Stages/A"));
  EXPECT_FALSE(loaded("Stages/B"));
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u) << "an unknown ID is the build's to report";
  manager->CreateLevelRuntime();
  EXPECT_FALSE(manager->activeLevel);
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 1u);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "stage id \"Q\""));
}

TEST_F(LevelManagerTest, StartLevelStartsTheFirstRunnerWithoutAPhaseEvent) {
  Build(0);
  manager->StartLevel(true);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], manager->activeLevel.Get());
  EXPECT_TRUE(manager->isGirlStartLevel);
  EXPECT_EQ(girl->calls.back(), "StartConrol");
  EXPECT_TRUE(man->calls.empty() || man->calls.back() != "StartConrol");
  EXPECT_EQ(manager->currentState, LevelState::GirlPlaying);
  // The phase event belongs to a completed road, so a start changes the state silently.
  EXPECT_TRUE(phases.empty());
}

TEST_F(LevelManagerTest, FinishLevelEndsTheLevelOnce) {
  Build(0);
  manager->FinishLevel(false);
  // Ignored: the first result, a loss, and its final actions stand.
  manager->FinishLevel(true);
  EXPECT_TRUE(manager->isLevelCompleted);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0], std::make_pair(manager->activeLevel.Get(), false));
  EXPECT_EQ(girl->finalActions, std::vector<FinalAction>{FinalAction::Cry});
  EXPECT_EQ(man->finalActions, std::vector<FinalAction>{FinalAction::Slap});
  // The final camera's target starts its turn.
  EXPECT_TRUE(manager->activeLevel->finishController->turnTween.IsActive());
  // A new level can end again.
  Build(0);
  manager->FinishLevel(true);
  EXPECT_EQ(finished.size(), 2u);
}

// One road end in a level with two runners: who finished which road and who started, followed by
// all that should come of it.
struct TwoRunnerCase {
  ControllerType finishing;
  RoadType road;
  bool girlFirst;
  // Expected:
  const char* startsRunning;  // "man", "girl" or ""
  LevelState state;
  std::vector<LevelState> phases;
  // An empty text means that no Info line may be logged at all.
  const char* line;
  bool together;
  bool won;
};

// The first runner's own road hands over to the other, and the second's opens the wedding phase.
// At the junction only the second runner sets both off together. The man's final road ends the
// level; the girl's does nothing, and neither does a wedding road.
TEST_F(LevelManagerTest, TwoRunnerRules) {
  const LevelState R = LevelState::ReadyToStart, G = LevelState::GirlPlaying, M = LevelState::MenPlaying,
                   W = LevelState::Wedding;
  const ControllerType man_ = ControllerType::man, girl_ = ControllerType::girl;
  const std::vector<TwoRunnerCase> cases = {
      {man_, RoadType::self, false, "girl", G, {G}, "", false, false},
      {man_, RoadType::self, true, "", W, {W}, "Update Camera", false, false},
      {man_, RoadType::junction, true, "", R, {}, "start Together", true, false},
      {man_, RoadType::junction, false, "", R, {}, "", false, false},
      {man_, RoadType::wedding, true, "", R, {}, "", false, false},
      {man_, RoadType::final, false, "", R, {}, "", false, true},
      {girl_, RoadType::self, true, "man", M, {M}, "", false, false},
      {girl_, RoadType::self, false, "", W, {W}, "Update Camera", false, false},
      {girl_, RoadType::junction, false, "", R, {}, "start Together2", true, false},
      {girl_, RoadType::junction, true, "", R, {}, "", false, false},
      {girl_, RoadType::wedding, false, "", R, {}, "", false, false},
      {girl_, RoadType::final, true, "", R, {}, "", false, false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const TwoRunnerCase& c = cases[i];
    // Each case needs a fresh build: R is then the untouched state, and the recorded calls hold
    // nothing from the case before.
    Build(0);
    // Set by hand because StartLevel would also move the state and record a start.
    manager->isGirlStartLevel = c.girlFirst;
    phases.clear();
    finished.clear();
    log.Clear();
    Finish(c.finishing == ControllerType::man ? *man : *girl, c.road);
    EXPECT_EQ(manager->currentState, c.state) << "case " << i;
    EXPECT_EQ(phases, c.phases) << "case " << i;
    const std::string starts = !man->calls.empty() && man->calls.back() == "StartConrol"     ? "man"
                               : !girl->calls.empty() && girl->calls.back() == "StartConrol" ? "girl"
                                                                                             : "";
    EXPECT_EQ(starts, c.startsRunning) << "case " << i;
    if (*c.line) {
      EXPECT_TRUE(log.Contains(engine::LogSeverity::Info, c.line)) << "case " << i;
    } else {
      EXPECT_EQ(log.Count(engine::LogSeverity::Info), 0u) << "case " << i;
    }
    EXPECT_EQ(finished.size(), c.won ? 1u : 0u) << "case " << i;
    Step();  // the wedding road starts at the end of the frame
    const bool together = !man->calls.empty() && man->calls.back() == "StartWeddingControl";
    EXPECT_EQ(together, c.together) << "case " << i;
  }
}

TEST_F(LevelManagerTest, BothStartTheWeddingRoadAtTheEndOfTheFrameGirlFirst) {
  Build(0);
  std::vector<std::string> order;
  manager->isGirlStartLevel = true;
  // This only schedules the start; the characters get their call of the same name during Step.
  manager->StartWeddingControl();
  EXPECT_TRUE(girl->calls.empty() || girl->calls.back() != "StartWeddingControl");
  Step();
  ASSERT_FALSE(girl->calls.empty());
  EXPECT_EQ(girl->calls.back(), "StartWeddingControl");
  EXPECT_EQ(man->calls.back(), "StartWeddingControl");
}

TEST_F(LevelManagerTest, OneRunnerPassesTheJunctionWithEnoughStars) {
  struct Case {
    float stars;
    bool together;
  };
  game->gameMode = GameMode::ManPlaying;
  // Stars times the level's multiplier must reach this: 7 x 1.5 = 10.5 passes and 6 x 1.5 = 9
  // loses the level.
  game->passStarCount = 10.0f;
  for (const Case c : {Case{7.0f, true}, Case{6.0f, false}}) {
    Build(0);  // multiplier 1.5
    finished.clear();
    man->stars = c.stars;
    Finish(*man, RoadType::junction);
    EXPECT_EQ(finished.empty(), c.together) << c.stars;
    if (!c.together) {
      EXPECT_FALSE(finished[0].second);
      EXPECT_EQ(man->finalActions, std::vector<FinalAction>{FinalAction::Slap});
    }
    Step();
    EXPECT_EQ(!man->calls.empty() && man->calls.back() == "StartWeddingControl", c.together) << c.stars;
  }
  // The other roads of a one-runner level.
  Build(0);
  phases.clear();
  finished.clear();
  Finish(*man, RoadType::self);
  EXPECT_EQ(phases, std::vector<LevelState>{LevelState::Wedding});
  // The girl's end on the final road does not count; the single finish recorded comes from the
  // man's.
  Finish(*girl, RoadType::final);
  Finish(*man, RoadType::final);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_TRUE(finished.back().second);
}

TEST_F(LevelManagerTest, TheMansStartOnTheFinalRoadBeginsTheFinalPhase) {
  Build(0);
  // Neither event opens the final phase: it takes the man and the final road together. That one
  // event then sends both characters onto it.
  manager->activeLevel->Fire_OnPlayerStarted(*girl, RoadType::final);
  manager->activeLevel->Fire_OnPlayerStarted(*man, RoadType::wedding);
  EXPECT_TRUE(phases.empty());
  manager->activeLevel->Fire_OnPlayerStarted(*man, RoadType::final);
  EXPECT_EQ(phases, std::vector<LevelState>{LevelState::Final});
  EXPECT_EQ(manager->currentState, LevelState::Final);
  EXPECT_EQ(girl->calls.back(), "StartFinalRoad");
  EXPECT_EQ(man->calls.back(), "StartFinalRoad");
}

TEST_F(LevelManagerTest, TheStarBarShowsTheLastCollectorsTotalTimesTheMultiplier) {
  std::vector<float> ratios;
  game->maxStarCount = 20.0f;
  game->OnStarRatioUpdated.Subscribe([&](float ratio, glm::vec3, int) { ratios.push_back(ratio); });
  Build(0);  // multiplier 1.5
  // The ratio is the first argument times 1.5, divided by maxStarCount: 4 x 1.5 / 20 = 0.3, then 2
  // x 1.5 / 20 = 0.15. The second value ignores the man's 4, so totals are not added up.
  man->OnItemCollected.Raise(4, *man, glm::vec3(0), 2);
  girl->OnItemCollected.Raise(2, *girl, glm::vec3(0), 1);
  EXPECT_EQ(ratios, (std::vector<float>{0.3f, 0.15f}));
}

TEST_F(LevelManagerTest, DebugKeysReachOnlyActiveCharactersOnTheirOwnRoads) {
  Build(0);
  man->active = true;
  girl->active = true;
  // On the wedding road she misses the upgrade and downgrade, which need a character on its own
  // road, but still gets the smell and the footprints.
  girl->road = RoadType::wedding;
  manager->UpgradePlayer();
  manager->DownGradePlayer();
  manager->StartBadSmell();
  manager->StartBadFootPrint();
  EXPECT_EQ(man->calls, (std::vector<std::string>{"SetRoads", "Upgrade", "DownGrade", "StartBadSmell",
                                                  "StartBadFootPrint"}));
  EXPECT_EQ(girl->calls, (std::vector<std::string>{"SetRoads", "StartBadSmell", "StartBadFootPrint"}));
}

}  // namespace
}  // namespace vowline::game::leveltest
