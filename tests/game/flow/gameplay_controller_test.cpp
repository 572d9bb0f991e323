/*
 * Plays whole levels through a scene built by the flow fixture and checks what the gameplay
 * controller leaves behind: analytics events, game state and mode, the stored level, haptic
 * patterns and the finished event. The stored level is set before BuildScene, and PlayToGameplay
 * then brings the game to the point where the start event has been sent. The end of a level falls
 * into two parts, a report sent at once and an ending that comes 2.5 s later, so many tests step
 * the frames just short of that delay and then past it.
 */
#include "game/flow/gameplay_controller.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/level_save_data.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/time.h"
#include "tests/game/flow/flow_fixture.h"

namespace vowline::game::flowtest {
namespace {

using haptics::HapticPattern;
using haptics::Haptics;
using marketing::LevelStatus;

class GameplayControllerTest : public FlowTest {
 protected:
  // Frames of 1/60 s: 2.45 s is before the 2.5 s end, 2.55 s after it.
  static constexpr int kJustBeforeEnd = 147;
  // Stepped on top of kJustBeforeEnd, so the two together make 153 frames, or 2.55 s; it is not a
  // frame number counted from the finish.
  static constexpr int kPastEnd = 6;

  // Compares the whole message, spelling and trailing blank included. The line written at once
  // when a level ends also holds "FinishGameplay", so a search for that word alone could not tell
  // the two apart.
  bool DelayedLineWritten() const {
    for (const auto& line : log.Lines()) {
      if (line.message == "FinishGameplay delayedd ") return true;
    }
    return false;
  }
};

TEST_F(GameplayControllerTest, StartReportsTheBareLevelNumberWithTimeZero) {
  LevelSaveData::SetLevel(7);
  BuildScene();
  // Half a second passes before the start, so the zero in the report has to be the time played and
  // not the reading of the game clock.
  Step(30);
  PlayToGameplay();
  ASSERT_EQ(analytics.events.size(), 1u);
  const LevelEvent& start = analytics.events[0];
  EXPECT_EQ(start.levelProgressIndex, 7);
  EXPECT_EQ(start.levelID, "100");  // level 7 of three entries is the first entry again
  EXPECT_EQ(start.status, LevelStatus::Start);
  ASSERT_TRUE(start.time.has_value());
  EXPECT_EQ(*start.time, 0.0f);
  EXPECT_FALSE(start.hasParameters);
  EXPECT_TRUE(gameplay->IsActive);
  EXPECT_DOUBLE_EQ(gameplay->LastStartTime(), engine::Time::time());
}

TEST_F(GameplayControllerTest, LevelEndReportsAtOnceAndEndsTheGameplayLater) {
  LevelSaveData::SetLevel(12);
  BuildScene({.levelEntries = 20, .mode = GameMode::ManPlaying});
  PlayToGameplay();
  Step(2550);  // 42.5 s of game time

  // The man ends the final road: the level manager finishes the level.
  levels->PlayerCompletedRoad(*man, RoadType::final);
  // The controller goes inactive in the same call that ends the level, while the game state stays
  // at Gameplay until the delay has run out.
  EXPECT_FALSE(gameplay->IsActive);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Info, "FinishGameplay"));
  ASSERT_EQ(analytics.events.size(), 2u);
  const LevelEvent& finish = analytics.events[1];
  EXPECT_EQ(finish.levelProgressIndex, 12);
  // Level 12 of 20 entries is index 11, and the first entry has ID 100, which gives 111. The
  // finish report adds the mode name that the start report leaves out.
  EXPECT_EQ(finish.levelID, "111 ManPlaying");
  EXPECT_EQ(finish.status, LevelStatus::Success);
  ASSERT_TRUE(finish.time.has_value());
  EXPECT_NEAR(*finish.time, 42.5f, 1e-3f);
  EXPECT_FALSE(finish.hasParameters);
  EXPECT_TRUE(finished.empty());
  EXPECT_EQ(game->CurrentGameState(), GameState::Gameplay);

  Step(kJustBeforeEnd);
  EXPECT_TRUE(finished.empty());
  Step(kPastEnd);
  EXPECT_EQ(finished, std::vector<bool>{true});
  EXPECT_TRUE(DelayedLineWritten());
  EXPECT_EQ(game->CurrentGameState(), GameState::FinishSuccess);
  // A success in ManPlaying hands the next round to the girl.
  EXPECT_EQ(game->gameMode, GameMode::GirlPlaying);
  EXPECT_EQ(Haptics::PlayCount(HapticPattern::Success), 1u);
}

TEST_F(GameplayControllerTest, LostLevelReportsFailAndPlaysTheFailurePattern) {
  BuildScene({.mode = GameMode::GirlPlaying});
  PlayToGameplay();
  // Nine stars miss the ten needed, so the end of the junction road loses the level instead of
  // leading on.
  game->passStarCount = 10.0f;
  girl->stars = 9.0f;
  levels->PlayerCompletedRoad(*girl, RoadType::junction);
  ASSERT_EQ(analytics.events.size(), 2u);
  EXPECT_EQ(analytics.events[1].status, LevelStatus::Fail);
  EXPECT_EQ(analytics.events[1].levelID, "100 GirlPlaying");
  Step(kJustBeforeEnd + kPastEnd);
  EXPECT_EQ(finished, std::vector<bool>{false});
  EXPECT_EQ(Haptics::PlayCount(HapticPattern::Failure), 1u);
  EXPECT_EQ(Haptics::PlayCount(HapticPattern::Success), 0u);
  EXPECT_EQ(game->CurrentGameState(), GameState::FinishFail);
}

TEST_F(GameplayControllerTest, GirlFinishCarriesTheLevelPlayedNotTheNextOne) {
  LevelSaveData::SetLevel(7);
  BuildScene({.mode = GameMode::GirlPlaying});
  PlayToGameplay();
  levels->FinishLevel(true);
  // The event already exists before any frame is stepped, while the stored level moves on to 8
  // only with the girl's win. Reporting after that change would give 8 here.
  EXPECT_EQ(analytics.events[1].levelProgressIndex, 7);
  Step(kJustBeforeEnd + kPastEnd);
  EXPECT_EQ(LevelSaveData::GetLevel(), 8);
}

TEST_F(GameplayControllerTest, DelayedEndRunsOnRealTimeWhileGameTimeStandsStill) {
  BuildScene();
  PlayToGameplay();
  // Step still advances real time at a scale of zero, so only a delay counted in real time can run
  // out in this test.
  engine::Time::SetTimeScale(0.0f);
  std::vector<std::string> order;
  gameplay->OnGameplayFinished.Subscribe([&](bool) {
    // Records how many patterns had played when the event was raised. Together with the callback's
    // entry this fixes the order of the delayed ending: callback, event, then haptics.
    order.push_back("event, haptics played " + std::to_string(Haptics::PlayCount(HapticPattern::Success)));
  });
  gameplay->FinishGameplay(true, GameplayController::kFinishDelaySeconds,
                           [&] { order.push_back("onFinished"); });
  // Game time stood still since the start, so the report says so.
  EXPECT_EQ(*analytics.events.back().time, 0.0f);

  Step(kJustBeforeEnd);
  // Rebuilding the level meanwhile does not cancel the end.
  gameplay->CreateCurrentLevel();
  EXPECT_TRUE(order.empty());
  EXPECT_FALSE(DelayedLineWritten());
  Step(kPastEnd);
  EXPECT_EQ(order, (std::vector<std::string>{"onFinished", "event, haptics played 0"}));
  EXPECT_EQ(Haptics::PlayCount(HapticPattern::Success), 1u);
  EXPECT_TRUE(DelayedLineWritten());
  // Five more seconds show that the ending does not repeat.
  Step(300);
  EXPECT_EQ(finished.size(), 1u);
}

TEST_F(GameplayControllerTest, DelayedEndArrivesWithoutATweenRunner) {
  // Removing the runner before the scene is built means the delay has to elapse without any tween
  // to drive it.
  runner.reset();
  BuildScene();
  PlayToGameplay();
  engine::Time::SetTimeScale(0.0f);
  // An empty callback is a valid argument; the event and the log line still come.
  gameplay->FinishGameplay(false, GameplayController::kFinishDelaySeconds, {});
  Step(kJustBeforeEnd);
  EXPECT_TRUE(finished.empty());
  Step(kPastEnd);
  EXPECT_EQ(finished, std::vector<bool>{false});
  EXPECT_TRUE(DelayedLineWritten());
}

TEST_F(GameplayControllerTest, DestroyedControllerIsNeverCalledBack) {
  BuildScene();
  PlayToGameplay();
  bool ran = false;
  gameplay->FinishGameplay(true, GameplayController::kFinishDelaySeconds, [&] { ran = true; });
  // Destroyed while the ending is still pending. The callback, the log line and the state change
  // must all be dropped with the controller.
  World().Destroy(*gameplay);
  Step(kJustBeforeEnd + kPastEnd);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(DelayedLineWritten());
  EXPECT_EQ(game->CurrentGameState(), GameState::Gameplay);
}

TEST_F(GameplayControllerTest, ImmediateFinishPlaysThePatternThenRaises) {
  BuildScene();
  PlayToGameplay();
  // Without a delay the order is the reverse of the delayed ending: the pattern has already played
  // once when the event is raised. No frame is stepped, so everything happens inside the call.
  std::size_t failuresWhenRaised = 0;
  gameplay->OnGameplayFinished.Subscribe(
      [&](bool) { failuresWhenRaised = Haptics::PlayCount(HapticPattern::Failure); });
  gameplay->FinishGameplay(false);
  EXPECT_FALSE(gameplay->IsActive);
  EXPECT_EQ(finished, std::vector<bool>{false});
  EXPECT_EQ(failuresWhenRaised, 1u);
  EXPECT_EQ(analytics.events.back().status, LevelStatus::Fail);
  EXPECT_FALSE(log.Contains(engine::LogSeverity::Info, "FinishGameplay"));
}

TEST_F(GameplayControllerTest, PrevLevelStepsBackAndCountsAsASuccess) {
  // One row gives the mode and stored level before the call and both after it. BothPlaying goes
  // from 3 to 2 and stays at 1 when already there; ManPlaying also goes from 3 to 2 but passes the
  // turn to the girl.
  struct Case {
    GameMode mode;
    int stored;
    int storedAfter;
    GameMode modeAfter;
  };
  // In GirlPlaying the success that follows advances the level again, as any girl success does.
  for (const Case c : {Case{GameMode::BothPlaying, 1, 1, GameMode::BothPlaying},
                       Case{GameMode::BothPlaying, 3, 2, GameMode::BothPlaying},
                       Case{GameMode::ManPlaying, 3, 2, GameMode::GirlPlaying},
                       Case{GameMode::GirlPlaying, 3, 3, GameMode::ManPlaying}}) {
    SCOPED_TRACE(std::string(engine::EnumName(c.mode)) + " at " + std::to_string(c.stored));
    LevelSaveData::SetLevel(c.stored);
    // Play counts are static and would carry over from one case to the next.
    Haptics::ResetForTests();
    finished.clear();
    BuildScene({.mode = c.mode});
    game->InitializeAfterLoading();
    gameplay->PrevLevel();
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(LevelSaveData::GetLevel(), c.storedAfter);
    EXPECT_EQ(game->gameMode, c.modeAfter);
    EXPECT_EQ(game->CurrentGameState(), GameState::FinishSuccess);
    EXPECT_EQ(Haptics::PlayCount(HapticPattern::Success), 1u);
    // The next case builds a scene of its own, so the old game object has to go first; the step
    // lets the destruction take effect.
    World().Destroy(game->GetObject());
    Step();
  }
}

TEST_F(GameplayControllerTest, LevelPhasesSwitchTheCameraWithTheDefaultBlend) {
  struct Case {
    LevelState state;
    // Empty when the phase must leave the camera as it is.
    std::optional<CameraType> camera;
  };
  BuildScene();
  for (const Case c :
       {Case{LevelState::ReadyToStart, std::nullopt}, Case{LevelState::GirlPlaying, CameraType::GirlCamera},
        Case{LevelState::MenPlaying, CameraType::ManCamera}, Case{LevelState::Wedding, CameraType::Wedding},
        Case{LevelState::Final, CameraType::Final}}) {
    camera->activations.clear();
    levels->OnPlayerCompletedRoad.Raise(c.state);
    if (!c.camera) {
      EXPECT_TRUE(camera->activations.empty()) << engine::EnumName(c.state);
      continue;
    }
    ASSERT_EQ(camera->activations.size(), 1u) << engine::EnumName(c.state);
    EXPECT_EQ(camera->activations[0].first, *c.camera);
    // A blend time of -1 asks for the default blend.
    EXPECT_EQ(camera->activations[0].second, -1.0f);
  }
}

TEST_F(GameplayControllerTest, BuildingLeavesTheLevelReadyAndRemovesTheOldOne) {
  BuildScene();
  GiveLevelCharacters();
  // Any state but ReadyToStart will do here, so that the check below proves the build resets it.
  levels->currentState = LevelState::Final;
  int ready = 0;
  gameplay->OnGameplayReady.Subscribe([&] { ++ready; });
  // The reference does not keep the level alive; it turns false once the object is destroyed,
  // which takes until the next frame.
  engine::Ref<Level> oldLevel = level;
  gameplay->CreateCurrentLevel();
  EXPECT_EQ(levels->currentState, LevelState::ReadyToStart);
  EXPECT_EQ(ready, 1);
  Step();
  EXPECT_FALSE(oldLevel);
}

TEST_F(GameplayControllerTest, GameplayRunsWithoutMarketingOrCamera) {
  // Has to come before BuildScene, so that gameplay starts with no marketing set up. The ending
  // must still arrive, and the wedding phase must pass with no camera to switch.
  marketing::MarketingSDK::ResetForTests();
  BuildScene({.withCamera = false});
  PlayToGameplay();
  levels->OnPlayerCompletedRoad.Raise(LevelState::Wedding);
  levels->FinishLevel(true);
  Step(kJustBeforeEnd + kPastEnd);
  EXPECT_EQ(finished, std::vector<bool>{true});
  EXPECT_TRUE(analytics.events.empty());
}

}  // namespace
}  // namespace vowline::game::flowtest
