// Twenty levels in a row in each mode, played by the bot through the real flow: no error line, every
// level reported, and the outcomes the rules give. In the two-player mode the level always ends in
// success and nothing advances; in the one-player modes the star total at the junction decides.

#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/composition.h"
#include "game/flow/game_manager.h"
#include "platform/backends/headless/headless_loop.h"
#include "platform/engine/application.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "tests/support/test_world.h"

namespace vowline::app {
namespace {

using Mode = game::GameManager::GameMode;

class AutoplayRun : public testing::WorldTest, public ::testing::WithParamInterface<Mode> {
 protected:
  AutoplayRun() { RegisterAllTypes(); }
  void TearDown() override {
    bot.reset();
    input.reset();
    services.reset();
    WorldTest::TearDown();
    engine::Application::ResetForTests();
  }

  options::OptionsPanel panel;
  std::unique_ptr<WorldServices> services = std::make_unique<WorldServices>(World(), panel);
  std::unique_ptr<backends::HeadlessInput> input = std::make_unique<backends::HeadlessInput>(World());
  std::unique_ptr<Autoplay> bot;
};

TEST_P(AutoplayRun, TwentyLevelsEndAsTheRulesSayWithoutAnErrorLine) {
  constexpr int kLevels = 20;
  bot = std::make_unique<Autoplay>(World(), *input, kLevels, GetParam());
  auto scene = engine::Resources::LoadTemplate("Scenes/Game");
  ASSERT_TRUE(scene);
  ASSERT_NE(World().Instantiate(*scene), nullptr);
  backends::HeadlessLoopSettings settings;
  settings.maxFrames = kLevels * 60 * 60 * 3;
  backends::RunHeadless(World(), settings);

  ASSERT_TRUE(bot->Done()) << bot->Played().size() << " levels played";
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
  EXPECT_EQ(log.Count(engine::LogSeverity::Exception), 0u);
  const auto* game = game::GameManager::Instance();
  ASSERT_NE(game, nullptr);
  for (const LevelPlayed& level : bot->Played()) {
    EXPECT_GT(level.frames, 0);
    EXPECT_GT(level.seconds, 20.0) << "a road takes half a minute or more";
    if (GetParam() == Mode::BothPlaying) {
      EXPECT_TRUE(level.success);
      EXPECT_EQ(level.levelID, bot->Played().front().levelID) << "nothing advances with both playing";
    } else {
      EXPECT_EQ(level.success, game->IsLevelPassed(level.stars));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, AutoplayRun,
                         ::testing::Values(Mode::BothPlaying, Mode::ManPlaying, Mode::GirlPlaying),
                         [](const auto& info) { return std::string(engine::EnumName(info.param)); });

}  // namespace
}  // namespace vowline::app
