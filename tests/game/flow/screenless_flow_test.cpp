/*
 * Runs the game flow with no screens, with ScreenlessFlow moving the game from state to state by
 * time and taps. The tests add the flow, build the scene, set off a state and step past the wait
 * before checking where the game went.
 */
#include <gtest/gtest.h>

#include "game/flow/screenless_flow.h"
#include "tests/game/flow/flow_fixture.h"

namespace vowline::game {
namespace {

class ScreenlessFlowTest : public flowtest::FlowTest {
 protected:
  void Tap(float x) {
    const engine::Touch down{0, {x, 300.0f}, {0, 0}, engine::TouchPhase::Began};
    // The touch lasts for one step and is then cleared, so later steps do not see a finger.
    engine::Input::SetTouches({&down, 1});
    Step();
    engine::Input::Reset();
  }
};

TEST_F(ScreenlessFlowTest, EndsLoadingAndStartsFromATapWhoseHalfPicksTheRunner) {
  World().CreateObject("Flow").AddComponent<ScreenlessFlow>();
  BuildScene();
  ASSERT_EQ(game->CurrentGameState(), GameState::Loading);
  Step(40);
  EXPECT_EQ(game->CurrentGameState(), GameState::Menu) << "half a second of loading";
  GiveLevelCharacters();
  Tap(static_cast<float>(engine::Screen::width()) * 0.75f);
  EXPECT_EQ(game->CurrentGameState(), GameState::Gameplay);
  EXPECT_TRUE(levels->isGirlStartLevel) << "a tap on the right half starts the girl";
}

TEST_F(ScreenlessFlowTest, RetriesAfterAFailAndGoesOnAfterASuccess) {
  auto& flow = World().CreateObject("Flow").AddComponent<ScreenlessFlow>();
  // Shortened so that the forty steps below outlast the wait.
  flow.finishSeconds = 0.5f;
  BuildScene();
  const auto interstitials = [this] {
    // rfind with position 0 matches only at the start, so this counts the calls that begin with
    // "interstitial".
    return std::count_if(ads.calls.begin(), ads.calls.end(),
                         [](const std::string& c) { return c.rfind("interstitial", 0) == 0; });
  };
  // The end state is set directly; no level has to be played.
  game->ChangeCurrentGameState(GameState::FinishFail);
  Step(40);
  EXPECT_EQ(game->CurrentGameState(), GameState::Menu) << "a failure retries";
  EXPECT_EQ(interstitials(), 0);
  game->ChangeCurrentGameState(GameState::FinishSuccess);
  Step(40);
  EXPECT_EQ(interstitials(), 1) << "going on after a success is the done button's path";
}

}  // namespace
}  // namespace vowline::game
