// The game's analytics over the service sandbox, played by the bot: five levels reach each analytics
// service once each, start and end, only once the player has answered the consent panel, and the
// first session is reported once; "vowline-tool sandbox-log --service" lists each service's share;
// and no mode sends an event or a property that a service would refuse.

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "app/composition.h"
#include "app/sandbox_run.h"
#include "app/tool_sandbox_log.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_save_data.h"
#include "marketing/core/time_manager.h"
#include "platform/backends/headless/headless_loop.h"
#include "platform/engine/application.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "tests/support/test_world.h"

namespace vowline::app {
namespace {

using Mode = game::GameManager::GameMode;
using Json = nlohmann::json;

// Each test plays the real game scene once through Play(), which leaves a log file of one JSON
// object per line, and then judges the run from what Lines() reads back. The helpers below the
// class sort those lines into analytics calls, level events and first sessions.
class SandboxAnalytics : public testing::WorldTest {
 protected:
  SandboxAnalytics() {
    RegisterAllTypes();
    marketing::TimeManager::ResetForTests();
  }
  // The order matters: the bot was given a reference to the input, so it goes first, and
  // everything built on World() goes before the base class tears down.
  void TearDown() override {
    bot.reset();
    sandbox.reset();
    input.reset();
    services.reset();
    WorldTest::TearDown();
    engine::Application::ResetForTests();
  }

  // Plays `play` from level 1 over the sandbox on `sandboxSettings` until the bot is done.
  void Play(const AutoplaySettings& play, std::string_view sandboxSettings = "{}") {
    const auto settingsFile = data.Path() / "sandbox.json";
    std::ofstream(settingsFile) << sandboxSettings;
    sandbox = std::make_unique<SandboxRun>(World(), settingsFile, data.Path());
    bot = std::make_unique<Autoplay>(World(), *input, play);
    game::LevelSaveData::SetLevel(1);
    services->BeforeFirstSceneLoad();
    auto scene = engine::Resources::LoadTemplate("Scenes/Game");
    // A failed ASSERT here returns only from Play(), not from the test that called it, so callers
    // check HasFatalFailure() before they read the log.
    ASSERT_TRUE(scene);
    ASSERT_NE(World().Instantiate(*scene), nullptr);
    backends::HeadlessLoopSettings settings;
    settings.step = 1.0 / 30.0;
    // An upper bound of three minutes of game time per level at 30 steps a second: five levels
    // give 27000 frames. A run that gets stuck ends here, and the check on Done() below reports
    // how many levels it managed.
    settings.maxFrames = play.levels * 30 * 60 * 3;
    backends::RunHeadless(World(), settings);
    ASSERT_TRUE(bot->Done()) << bot->Played().size() << " levels played";
    sandbox.reset();  // the log's last lines are written
  }
  std::filesystem::path LogFile() const { return data.Path() / "sandbox-events.jsonl"; }
  // A missing file gives an empty list, while a line that is not valid JSON makes parse throw and
  // fails the test.
  std::vector<Json> Lines() const {
    std::vector<Json> lines;
    std::ifstream in(LogFile());
    for (std::string text; std::getline(in, text);) lines.push_back(Json::parse(text));
    return lines;
  }

  // Declared before the services because members are initialised in declaration order and the
  // services' initialiser takes this panel.
  options::OptionsPanel panel;
  std::unique_ptr<WorldServices> services = std::make_unique<WorldServices>(World(), panel);
  std::unique_ptr<backends::HeadlessInput> input = std::make_unique<backends::HeadlessInput>(World());
  std::unique_ptr<SandboxRun> sandbox;
  std::unique_ptr<Autoplay> bot;
};

bool IsAnalytics(const Json& line) {
  const std::string service = line.value("service", "");
  return service == "firebaseAnalytics" || service == "facebook" || service == "gameAnalytics";
}

// The level event a call line carries, as "Start" or "End", or "" for any other line.
std::string LevelEvent(const Json& line) {
  // Lines with a result report an answer rather than a call, so they are left out before "args" is
  // read. On a const Json, operator[] must find its key, so every other line passed in needs
  // "args" and "service".
  if (line.contains("result")) return "";
  const Json& args = line["args"];
  const std::string service = line["service"];
  // Any status other than Start counts as End, so a lost level ends the same way as a won one.
  if (service == "gameAnalytics" && line["op"] == "NewProgressionEvent") {
    return args["status"] == "Start" ? "Start" : "End";
  }
  if ((service == "firebaseAnalytics" || service == "facebook") && args.value("name", "") == "LevelEvent") {
    // Comparing a JSON string with 2, or a number with "Start", is simply false, so one expression
    // serves both encodings.
    const Json& status = args["parameters"]["LevelStatus"];
    // Firebase sends the status's name, Facebook its value (Start is 2).
    return status == "Start" || status == 2 ? "Start" : "End";
  }
  return "";
}

// The event's name may stand under "name" or "eventId", depending on the call, so either one
// counts.
bool IsFirstSession(const Json& line) {
  if (line.contains("result")) return false;
  const Json& args = line["args"];
  return args.value("name", "") == "FirstSession" || args.value("eventId", "") == "FirstSession";
}

TEST_F(SandboxAnalytics, FiveLevelsReachEachServiceOnceAfterConsentAndTheFirstSessionOnce) {
  AutoplaySettings play;
  play.levels = 5;
  play.mode = Mode::BothPlaying;
  play.everyLevel = true;
  Play(play);
  if (HasFatalFailure()) return;
  ASSERT_EQ(bot->Played().size(), 5u);

  const std::vector<Json> lines = Lines();
  std::size_t consent = lines.size();
  std::size_t firstAnalytics = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (consent == lines.size() && lines[i]["service"] == "consent" && lines[i].contains("result"))
      consent = i;
    if (firstAnalytics == lines.size() && IsAnalytics(lines[i])) firstAnalytics = i;
  }
  ASSERT_LT(consent, lines.size()) << "the consent service answered";
  ASSERT_LT(firstAnalytics, lines.size());
  EXPECT_GT(firstAnalytics, consent) << "no analytics before the consent answer";

  for (const char* service : {"firebaseAnalytics", "facebook", "gameAnalytics"}) {
    SCOPED_TRACE(service);
    std::vector<std::string> levels;
    int firstSessions = 0;
    for (const Json& line : lines) {
      if (line["service"] != service) continue;
      // Collecting the events in log order lets the single comparison below catch a duplicate, a
      // missing event and a wrong order alike.
      if (const std::string event = LevelEvent(line); !event.empty()) levels.push_back(event);
      firstSessions += IsFirstSession(line);
    }
    EXPECT_EQ(levels, (std::vector<std::string>{"Start", "End", "Start", "End", "Start", "End", "Start",
                                                "End", "Start", "End"}));
    EXPECT_EQ(firstSessions, 1);
  }
  // Each level's own number and id, in the order played: the bot walks the list.
  std::vector<std::string> ids;
  for (const Json& line : lines) {
    // One service is enough for the ids, since the loop above has already shown that all three get
    // the same sequence of starts and ends.
    if (line["service"] == "firebaseAnalytics" && LevelEvent(line) == "Start") {
      ids.push_back(line["args"]["parameters"]["LevelID"].get<std::string>());
    }
  }
  std::vector<std::string> played;
  for (const LevelPlayed& level : bot->Played()) played.push_back(std::to_string(level.levelID));
  EXPECT_EQ(ids, played);

  // The developer's tool lists each service's share of the same log.
  for (const auto& [service, marker] :
       {std::pair{"firebaseAnalytics", "LevelEvent"}, std::pair{"facebook", "LevelEvent"},
        std::pair{"gameAnalytics", "NewProgressionEvent"}}) {
    SCOPED_TRACE(service);
    std::ostringstream out, err;
    SandboxLogIo io{out, err, data.Path(), {}};
    const std::vector<std::string> args{"--service", service, LogFile().string()};
    ASSERT_EQ(RunSandboxLogCommand(args, io), 0) << err.str();
    int rows = 0;
    std::istringstream table(out.str());
    std::string header;
    // The header is read off first so that only data rows are checked.
    std::getline(table, header);
    for (std::string row; std::getline(table, row);) {
      for (const char* other : {"firebaseAnalytics", "facebook", "gameAnalytics", "applovinMax", "consent"}) {
        // string_view compares the text, where two plain char pointers would compare addresses.
        // The spaces around the name below make it match a whole column, not part of a longer
        // word.
        if (std::string_view(other) != service) {
          EXPECT_EQ(row.find(std::string(" ") + other + " "), std::string::npos) << row;
        }
      }
      rows += row.find(marker) != std::string::npos;
    }
    // Five levels with a start and an end each make ten rows.
    EXPECT_EQ(rows, 10) << out.str();
  }
}

// The name becomes the end of the test's name, so it must be unique and made of letters and
// digits.
struct ModeCase {
  const char* name;
  Mode mode;
  BotStyle style;
};

// The fixture already derives from a gtest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SandboxAnalyticsModes : public SandboxAnalytics, public ::testing::WithParamInterface<ModeCase> {};

// With every ad format filling, so that ad events of each kind are sent as well.
TEST_P(SandboxAnalyticsModes, NothingTheGameSendsWouldBeRefused) {
  AutoplaySettings play;
  play.levels = 2;
  play.mode = GetParam().mode;
  play.style = GetParam().style;
  Play(play, R"({"applovinMax": {"banner": {"fillRate": 1}, "interstitial": {"fillRate": 1},
                 "rewarded": {"fillRate": 1}}})");
  if (HasFatalFailure()) return;
  // Counted because the loop would also pass on an empty log; the floor of 20 proves that the run
  // really sent events.
  int analytics = 0;
  for (const Json& line : Lines()) {
    analytics += IsAnalytics(line);
    if (line.contains("result")) {
      // This looks for a "refused" key, whatever its value; a result that is not an object has no
      // keys and passes.
      EXPECT_FALSE(line["result"].contains("refused")) << line.dump();
    }
  }
  EXPECT_GT(analytics, 20);
  // The captured engine log is a second source, separate from the event file read above.
  EXPECT_FALSE(log.Contains("would refuse"));
}

INSTANTIATE_TEST_SUITE_P(EveryMode, SandboxAnalyticsModes,
                         ::testing::Values(ModeCase{"BothPlaying", Mode::BothPlaying, BotStyle::Good},
                                           ModeCase{"ManPlaying", Mode::ManPlaying, BotStyle::Good},
                                           ModeCase{"GirlPlayingBadly", Mode::GirlPlaying, BotStyle::Bad}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vowline::app
