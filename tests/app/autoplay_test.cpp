// Levels in a row played by the bot through the real flow: no error line, every level reported, the
// outcomes the rules give, and the very results stored beside the test. With both playing every level
// of the list ends in success; with one player the runner's star total at the junction decides, so a
// good player passes and one who takes only bad items fails.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "app/composition.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_save_data.h"
#include "marketing/core/marketing_sdk.h"
#include "marketing/core/time_manager.h"
#include "platform/backends/headless/headless_loop.h"
#include "platform/engine/application.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/engine/time.h"
#include "tests/support/test_world.h"

namespace vowline::app {
namespace {

using Mode = game::GameManager::GameMode;

struct BotCase {
  const char* name;
  Mode mode;
  BotStyle style;
  int levels;
  int firstLevel = 1;
};
void PrintTo(const BotCase& c, std::ostream* os) { *os << c.name; }

// Each run's levels as the current rules play them, kept beside this test: any change to how the game
// plays moves them, and a change meant to leave the game alone (speed, memory, rendering) must not.
// A deliberate rule change refreshes them with VOWLINE_UPDATE_AUTOPLAY_REPORTS=1.
std::filesystem::path StoredLevelsFile(const BotCase& c) {
  return std::filesystem::path(VOWLINE_APP_TEST_DATA) / "autoplay" / (std::string(c.name) + ".json");
}

void ExpectTheStoredLevels(const BotCase& c, const nlohmann::json& played) {
  const std::filesystem::path file = StoredLevelsFile(c);
  const char* update = std::getenv("VOWLINE_UPDATE_AUTOPLAY_REPORTS");
  if (update && std::string(update) == "1") {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << nlohmann::json{{"levels", played}}.dump(2) << '\n';
    ASSERT_TRUE(out.good()) << "cannot write " << file;
    return;
  }
  const std::string howToRefresh =
      "\nIf a deliberate change to the game's rules moved the bot's results, refresh "
      "the stored levels with\n  VOWLINE_UPDATE_AUTOPLAY_REPORTS=1 ctest -R AutoplayRun\n"
      "and commit " +
      file.parent_path().string() + "; otherwise the change altered how the game plays.";
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << "no stored levels at " << file << howToRefresh;
  const nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(stored.is_object() && stored.contains("levels") && stored["levels"].is_array())
      << file << " is not a stored report" << howToRefresh;
  const nlohmann::json& expected = stored["levels"];
  ASSERT_EQ(played.size(), expected.size()) << "levels played" << howToRefresh;
  for (std::size_t i = 0; i < played.size(); ++i) {
    const nlohmann::json& now = played[i];
    const nlohmann::json& then = expected[i];
    SCOPED_TRACE("level " + std::to_string(i + 1) + " of the run: stored " + then.dump() + ", played " +
                 now.dump());
    for (const char* key :
         {"levelID", "mode", "success", "stars", "frames", "items_collected", "gates_passed"}) {
      EXPECT_EQ(now.value(key, nlohmann::json()), then.value(key, nlohmann::json())) << key << howToRefresh;
    }
    // Game time is a sum of fixed steps; only its last digits may differ between compilers' rounding.
    EXPECT_NEAR(now.value("seconds", -1.0), then.value("seconds", -2.0), 1e-6) << "seconds" << howToRefresh;
  }
}

class AutoplayRun : public testing::WorldTest, public ::testing::WithParamInterface<BotCase> {
 protected:
  AutoplayRun() {
    RegisterAllTypes();
    marketing::TimeManager::ResetForTests();
  }
  void TearDown() override {
    bot.reset();
    input.reset();
    services.reset();
    WorldTest::TearDown();
    engine::Application::ResetForTests();
  }

  // The game scene at a stored level, with the bot in place.
  void StartGame(const AutoplaySettings& play, int storedLevel) {
    bot = std::make_unique<Autoplay>(World(), *input, play);
    game::LevelSaveData::SetLevel(storedLevel);
    services->BeforeFirstSceneLoad();
    auto scene = engine::Resources::LoadTemplate("Scenes/Game");
    ASSERT_TRUE(scene);
    ASSERT_NE(World().Instantiate(*scene), nullptr);
  }

  options::OptionsPanel panel;
  std::unique_ptr<WorldServices> services = std::make_unique<WorldServices>(World(), panel);
  std::unique_ptr<backends::HeadlessInput> input = std::make_unique<backends::HeadlessInput>(World());
  std::unique_ptr<Autoplay> bot;
};

TEST_P(AutoplayRun, LevelsEndAsTheRulesSayWithoutAnErrorLine) {
  const BotCase& c = GetParam();
  AutoplaySettings play;
  play.levels = c.levels;
  play.mode = c.mode;
  play.style = c.style;
  play.everyLevel = true;
  StartGame(play, c.firstLevel);
  if (HasFatalFailure()) return;
  backends::HeadlessLoopSettings settings;
  // A coarser step than the game's default keeps these long runs affordable under the sanitizers;
  // items and gates stand far enough apart that no contact is skipped at this speed.
  settings.step = 1.0 / 30.0;
  settings.maxFrames = c.levels * 30 * 60 * 3;
  backends::RunHeadless(World(), settings);

  ASSERT_TRUE(bot->Done()) << bot->Played().size() << " levels played";
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
  EXPECT_EQ(log.Count(engine::LogSeverity::Exception), 0u);
  const auto* game = game::GameManager::Instance();
  ASSERT_NE(game, nullptr);
  std::set<int> levelIDs;
  for (const LevelPlayed& level : bot->Played()) {
    SCOPED_TRACE("level " + std::to_string(level.levelID) + " " + level.mode);
    levelIDs.insert(level.levelID);
    EXPECT_GT(level.frames, 0);
    EXPECT_GT(level.seconds, 20.0) << "a road takes half a minute or more";
    EXPECT_GT(level.items_collected, 0);
    if (level.mode == "BothPlaying") {
      EXPECT_TRUE(level.success);
      EXPECT_GT(level.gates_passed, 0) << "the man's road has gates";
      continue;
    }
    EXPECT_EQ(level.success, game->IsLevelPassed(level.stars)) << level.stars << " stars";
    EXPECT_EQ(level.success, c.style == BotStyle::Good)
        << "a good player passes the junction, one who takes only bad items does not";
  }
  if (c.mode == Mode::BothPlaying) {
    // Two runs of ten cover the whole list of twenty.
    EXPECT_EQ(static_cast<int>(levelIDs.size()), c.levels) << "the bot walks the level list";
    EXPECT_EQ(*levelIDs.begin(), c.firstLevel);
  }
  ExpectTheStoredLevels(c, bot->Report());
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, AutoplayRun,
    ::testing::Values(BotCase{"BothPlayingLevels1To10", Mode::BothPlaying, BotStyle::Good, 10, 1},
                      BotCase{"BothPlayingLevels11To20", Mode::BothPlaying, BotStyle::Good, 10, 11},
                      BotCase{"ManPlayingWell", Mode::ManPlaying, BotStyle::Good, 8},
                      BotCase{"GirlPlayingWell", Mode::GirlPlaying, BotStyle::Good, 8},
                      BotCase{"ManTakingBadItems", Mode::ManPlaying, BotStyle::Bad, 3},
                      BotCase{"GirlTakingBadItems", Mode::GirlPlaying, BotStyle::Bad, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The scene starts the marketing layer on its offline adapters: every manager is there for the game,
// the remote values arrive and activate the clock, and the offline ad adapter's showings (the
// interstitial between the two levels) reach neither attribution nor analytics.
TEST_F(AutoplayRun, TheMarketingLayerRunsOfflineAndReportsNoOfflineAdEvent) {
  AutoplaySettings play;
  play.levels = 2;
  play.mode = Mode::BothPlaying;
  StartGame(play, 1);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(log.Contains("[Tidewell-INFO] [Fr:0] Marketing SDK created with Version 4.0.0. | Awake"));
  ASSERT_NE(World().FindObjectOfType<marketing::TimeManager>(), nullptr);
  backends::HeadlessLoopSettings settings;
  settings.step = 1.0 / 30.0;
  settings.maxFrames = 2 * 30 * 60 * 3;
  backends::RunHeadless(World(), settings);

  ASSERT_TRUE(bot->Done());
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
  EXPECT_NE(marketing::MarketingSDK::Ads(), nullptr);
  EXPECT_NE(marketing::MarketingSDK::Native(), nullptr);
  EXPECT_TRUE(marketing::TimeManager::IsActivated());
  EXPECT_TRUE(log.Contains("] Showing interstitial ad. | ShowInterstitial"));
  for (const char* reported :
       {"Tracking interstitial impression event.", "Sending interstitial ad shown event.",
        "Tracking banner impression event.", "Sending banner ad shown event."}) {
    EXPECT_FALSE(log.Contains(reported)) << reported;
  }
}

// A bot in a window leaves the game on its last finish screen once its levels are played: no tap on
// retry, no quit, so the screen can be looked at and photographed.
TEST_F(AutoplayRun, ABotThatStaysLeavesTheLastFinishScreenOnShow) {
  AutoplaySettings play;
  play.mode = Mode::ManPlaying;
  play.style = BotStyle::Bad;
  play.quitWhenDone = false;
  StartGame(play, 1);
  if (HasFatalFailure()) return;
  backends::HeadlessLoopSettings settings;
  settings.step = 1.0 / 30.0;
  settings.maxFrames = 30 * 60 * 3;
  const auto* game = game::GameManager::Instance();
  std::int64_t doneAt = -1;
  backends::RunHeadless(World(), settings, [&] {
    if (doneAt < 0 && bot->Done()) doneAt = engine::Time::frameCount();
    // Ten seconds on the finish screen are plenty for a tap that should not come.
    return doneAt >= 0 && engine::Time::frameCount() > doneAt + 300;
  });
  ASSERT_TRUE(bot->Done());
  EXPECT_FALSE(engine::Application::quitRequested());
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->CurrentGameState(), game::GameState::FinishFail);
  EXPECT_EQ(bot->Played().size(), 1u);
}

}  // namespace
}  // namespace vowline::app
