/*
 * Plays the success and fail screens step by step and compares the emoji's pose with the expected
 * animation at chosen times. Changing the game state shows or hides a panel, stepping the world
 * moves its sequence on, and the pose is read from the emoji's local transform. The other tests
 * cover the buttons, which lead back to the menu, and heap use while a screen loops. Times count
 * from the state change, so the order of steps within a test matters.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "game/screens/finish_fail_panel.h"
#include "game/screens/finish_success_panel.h"
#include "platform/engine/alloc_stats.h"
#include "tests/game/screens/screens_fixture.h"

namespace vowline::game::screenstest {
namespace {

struct Pose {
  glm::vec3 position;
  float zDegrees;  // the rotation's angle about z
  // True when no axis is turned, which the angle about z alone can't tell.
  bool unrotated;
  float scale;
};

class FinishPanelsTest : public ScreensTest {
 protected:
  // Past loading, so its end does not hide the screen under test.
  void BuildAndLoad() {
    BuildScene();
    FinishLoading();
  }
  static Pose PoseOf(const engine::Image& emoji) {
    const engine::Transform& t = emoji.GetTransform();
    // A quaternion and its negative stand for the same rotation, so w may be near 1 or -1 when
    // nothing is turned; hence the absolute value of w below.
    const glm::quat r = t.LocalRotation();
    return {t.LocalPosition(), glm::degrees(glm::roll(r)), std::abs(std::abs(r.w) - 1.0f) < 1e-5f,
            t.LocalScale().x};
  }
  // `seconds` of game time after the sequence's first step.
  void StepSeconds(double seconds) { Step(static_cast<int>(std::lround(seconds / kStep))); }

  static void ExpectStartPose(const engine::Image& emoji, glm::vec2 start) {
    const Pose pose = PoseOf(emoji);
    EXPECT_NEAR(pose.position.x, start.x, 1e-3f);
    EXPECT_NEAR(pose.position.y, start.y, 1e-3f);
    EXPECT_TRUE(pose.unrotated) << pose.zDegrees;
    EXPECT_NEAR(pose.scale, 1.0f, 1e-4f);
    // Pose carries only the x scale, so this covers the other axes too and asks for exactly one,
    // not just a value near it.
    EXPECT_EQ(emoji.GetTransform().LocalScale(), glm::vec3(1.0f));
  }
};

// The loading is left unfinished here on purpose of the check: the poses are read right after the
// scene is built, and half a second of the success sequence must then rise the full 100 from the
// layout position.
TEST_F(FinishPanelsTest, TheEmojisStartFromTheirLayoutPoseThoughTheScreenManagerHidesThemFirst) {
  BuildScene();
  ExpectStartPose(*success->emojiImage, kSuccessEmojiPosition);
  ExpectStartPose(*fail->emojiImage, kFailEmojiPosition);
  game->ChangeCurrentGameState(GameState::FinishSuccess);
  StepSeconds(0.5);
  EXPECT_NEAR(PoseOf(*success->emojiImage).position.y, kSuccessEmojiPosition.y + 100.0f, 1.0f);
}

// One loop lasts two seconds. The emoji rises 100 in the first half second, swells to 1.3 by the
// end of the first second, shakes during the next half second and is back at its start when the
// loop ends.
TEST_F(FinishPanelsTest, TheSuccessEmojiRisesShakesSwellsAndIsBackAtItsStartAfterALoop) {
  BuildAndLoad();
  const engine::Image& emoji = *success->emojiImage;
  const float y0 = kSuccessEmojiPosition.y;
  game->ChangeCurrentGameState(GameState::FinishSuccess);
  EXPECT_TRUE(confetti->IsPlayActive());

  StepSeconds(0.25);
  EXPECT_NEAR(PoseOf(emoji).position.y, y0 + 50.0f, 2.0f);  // half way up, in-out quadratic
  StepSeconds(0.25);
  EXPECT_NEAR(PoseOf(emoji).position.y, y0 + 100.0f, 1.0f);
  EXPECT_NEAR(PoseOf(emoji).scale, 1.0f, 0.02f);
  StepSeconds(0.5);
  EXPECT_NEAR(PoseOf(emoji).scale, 1.3f, 0.02f);
  EXPECT_NEAR(PoseOf(emoji).position.y, y0 + 100.0f, 1e-3f);
  std::vector<float> angles;
  // Thirty steps make up the half second from 1.0 to 1.5, during which the shake runs.
  for (int i = 0; i < 30; ++i) {
    Step();
    angles.push_back(PoseOf(emoji).zDegrees);
  }
  // Shaking about z only, both ways, within the punch strength.
  EXPECT_LT(*std::min_element(angles.begin(), angles.end()), -1.0f);
  EXPECT_GT(*std::max_element(angles.begin(), angles.end()), 1.0f);
  for (float a : angles) EXPECT_LE(std::abs(a), 30.0f + 1e-3f);
  EXPECT_NEAR(PoseOf(emoji).position.x, kSuccessEmojiPosition.x, 1e-3f);

  StepSeconds(0.5);  // 2 s: the end of the first loop
  const Pose end = PoseOf(emoji);
  EXPECT_NEAR(end.position.y, y0, 0.5f);
  EXPECT_NEAR(end.scale, 1.0f, 1e-3f);
  EXPECT_NEAR(end.zDegrees, 0.0f, 0.1f);
  // The loop goes on from the same pose.
  StepSeconds(0.5);
  EXPECT_NEAR(PoseOf(emoji).position.y, y0 + 100.0f, 1.0f);
}

TEST_F(FinishPanelsTest, HidingInTheMiddleOfALoopPutsTheEmojiBackAndTheNextShowingStartsAfresh) {
  BuildAndLoad();
  struct Case {
    UIPanel* panel;
    GameState state;
    const engine::Image* emoji;
    glm::vec2 start;
    // The values stop the sequences in different phases: 0.8 during the success emoji's swelling,
    // 1.2 during its shaking, and 2.0 while the fail emoji is on its way down.
    double hideAfter;
  };
  const Case cases[] = {
      {success, GameState::FinishSuccess, &*success->emojiImage, kSuccessEmojiPosition, 0.8},
      {success, GameState::FinishSuccess, &*success->emojiImage, kSuccessEmojiPosition, 1.2},
      {fail, GameState::FinishFail, &*fail->emojiImage, kFailEmojiPosition, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel->GetObject().Name() + " hidden after " + std::to_string(c.hideAfter));
    game->ChangeCurrentGameState(c.state);
    StepSeconds(c.hideAfter);
    game->ChangeCurrentGameState(GameState::Menu);
    ExpectStartPose(*c.emoji, c.start);
    // Nothing keeps moving it while hidden, layouts included.
    StepSeconds(1.0);
    ExpectStartPose(*c.emoji, c.start);
    // The next showing rises from the start again, not from where the last one stopped.
    game->ChangeCurrentGameState(c.state);
    StepSeconds(0.5);
    // A third of the way up the fail panel's rise, in-out quadratic: 2 (1/3)^2.
    const float expectedRise = c.state == GameState::FinishSuccess ? 100.0f : 100.0f * 2.0f / 9.0f;
    // After half a second the success emoji has finished its rise, while the fail emoji, which
    // takes 1.5 seconds, has covered about 22 of its 100.
    EXPECT_NEAR(PoseOf(*c.emoji).position.y, c.start.y + expectedRise, 2.0f);
    game->ChangeCurrentGameState(GameState::Menu);
  }
  EXPECT_FALSE(confetti->IsPlayActive());
}

TEST_F(FinishPanelsTest, TheFailEmojiBobsUpAndDownInThreeSeconds) {
  BuildAndLoad();
  const engine::Image& emoji = *fail->emojiImage;
  const float y0 = kFailEmojiPosition.y;
  game->ChangeCurrentGameState(GameState::FinishFail);
  StepSeconds(1.5);
  EXPECT_NEAR(PoseOf(emoji).position.y, y0 + 100.0f, 1.0f);
  EXPECT_NEAR(PoseOf(emoji).position.x, kFailEmojiPosition.x, 1e-3f);
  StepSeconds(1.5);
  EXPECT_NEAR(PoseOf(emoji).position.y, y0, 1.0f);
  // At 4.5 seconds the second bob is at its top, which shows that the sequence repeats.
  StepSeconds(1.5);
  EXPECT_NEAR(PoseOf(emoji).position.y, y0 + 100.0f, 1.0f);
}

TEST_F(FinishPanelsTest, TheButtonsLeaveTheFinishScreensForTheMenu) {
  BuildScene();
  // Before loading has ended the panels have no game manager to ask.
  success->DoneButtonClicked();
  fail->RetryButtonClicked();
  // The recorded states still hold only Loading, so neither click has changed the state.
  EXPECT_EQ(states, std::vector<GameState>{GameState::Loading});

  FinishLoading();
  int builds = 0;
  // Counts how often gameplay reports ready. Each return from a finish screen to the menu must add
  // exactly one.
  gameplay->OnGameplayReady.Subscribe([&] { ++builds; });
  game->ChangeCurrentGameState(GameState::FinishSuccess);
  TapOn(*success->doneButton);
  EXPECT_EQ(game->CurrentGameState(), GameState::Menu);
  EXPECT_EQ(builds, 1);
  game->ChangeCurrentGameState(GameState::FinishFail);
  TapOn(*fail->retryButton);
  EXPECT_EQ(game->CurrentGameState(), GameState::Menu);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(VisiblePanels(), std::vector<std::string>{"MenuPanel"});
}

TEST_F(FinishPanelsTest, ALoopingFinishScreenAllocatesNothingFrameToFrame) {
  BuildAndLoad();
  for (GameState state : {GameState::FinishSuccess, GameState::FinishFail}) {
    SCOPED_TRACE(static_cast<int>(state));
    game->ChangeCurrentGameState(state);
    StepSeconds(3.5);  // past a loop's end, so the restart has run once
    const auto before = engine::HeapAllocationCount();
    // Four more seconds from 3.5 to 7.5 cross loop ends again, at 4 and 6 for the two-second
    // success loop and at 6 for the three-second fail loop, so restarts are measured as well as
    // plain frames.
    StepSeconds(4.0);
    EXPECT_EQ(engine::HeapAllocationCount() - before, 0u);
    game->ChangeCurrentGameState(GameState::Menu);
  }
}

}  // namespace
}  // namespace vowline::game::screenstest
