
/*
 * Checks the game's command line at two levels. The CommandLine tests call the parser directly and
 * look at the options it fills, the exact error texts and the usage text. The GameExecutable tests
 * start the built game through a shell with a temporary data folder, then judge it by its exit
 * status, its console output and the files it leaves there, such as the report or the sandbox's
 * event log. Settings and input scripts are written to disk before the run, and the logs are read
 * only after it has ended, so each test is a straight line from files to command to evidence.
 */
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "tests/support/test_world.h"

namespace vowline::app {
namespace {

TEST(CommandLine, ReadsEveryFlag) {
  // The values differ from one another (d, c, r.json, S), so a value stored in the wrong field
  // would show. The parse must succeed before the options are looked at, hence the ASSERT on the
  // error first.
  const auto r =
      ParseCommandLine({"--headless", "--frames", "120", "--step", "0.02", "--seed", "42", "--data", "d",
                        "--content", "c", "--report", "r.json", "--platform", "ios", "--scene", "S"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 120);
  EXPECT_DOUBLE_EQ(r.options.step, 0.02);
  EXPECT_EQ(r.options.seed, 42u);
  EXPECT_EQ(r.options.dataDir, "d");
  EXPECT_EQ(r.options.contentDir, "c");
  EXPECT_EQ(r.options.reportFile, "r.json");
  EXPECT_EQ(r.options.platform, engine::RuntimePlatform::IPhone);
  EXPECT_EQ(r.options.scene, "S");

  // The step has a usable value whether or not the flag was typed, so a separate marker tells the
  // two apart. The empty command line shows that marker unset.
  EXPECT_TRUE(r.options.stepGiven);
  EXPECT_FALSE(ParseCommandLine({}).options.stepGiven) << "a window keeps real time unless asked";

  // A second call, because these flags belong to a windowed run and the first one passed
  // --headless, which refuses both --size and --screenshot. The size splits at the x: 1080x1920
  // gives width 1080 and height 1920.
  const auto w = ParseCommandLine({"--size", "1080x1920", "--screenshot", "a.png", "--level", "4", "--mode",
                                   "girl", "--log-level", "debug"});
  ASSERT_EQ(w.error, "");
  EXPECT_EQ(w.options.windowWidth, 1080);
  EXPECT_EQ(w.options.windowHeight, 1920);
  EXPECT_EQ(w.options.screenshotFrame, 1) << "a screenshot without --at-frame takes the first frame";
  EXPECT_EQ(w.options.level, 4);
  EXPECT_EQ(w.options.mode, "girl");
  EXPECT_EQ(w.options.logLevel, engine::LogSeverity::Info) << "debug shows what info does";
  // No flag leaves the level empty instead of picking one, so a caller can tell "not asked" from
  // an explicit choice.
  EXPECT_EQ(ParseCommandLine({}).options.logLevel, std::nullopt);
  EXPECT_TRUE(ParseCommandLine({"--build-levels", "--report", "r.json"}).options.buildLevels);
  // With --at-time the capture moment is given in seconds and may be fractional. It needs
  // --screenshot beside it, and it cannot be combined with --at-frame.
  const auto t = ParseCommandLine({"--screenshot", "a.png", "--at-time", "7.5"});
  ASSERT_EQ(t.error, "");
  EXPECT_DOUBLE_EQ(t.options.screenshotTime, 7.5);

  // Each pair here is in order: resume 4 after pause 1.5, focus gain 4 after loss 1, and quit 6
  // after all of them. Any other order is refused, so the numbers cannot be changed independently.
  const auto l = ParseCommandLine({"--pause-at", "1.5", "--resume-at", "4", "--focus-loss-at", "1",
                                   "--focus-gain-at", "4", "--quit-at", "6"});
  ASSERT_EQ(l.error, "");
  EXPECT_DOUBLE_EQ(l.options.pauseAt, 1.5);
  EXPECT_DOUBLE_EQ(l.options.resumeAt, 4.0);
  EXPECT_DOUBLE_EQ(l.options.focusLossAt, 1.0);
  EXPECT_DOUBLE_EQ(l.options.focusGainAt, 4.0);
  EXPECT_DOUBLE_EQ(l.options.quitAt, 6.0);
  // A negative time means "not given". Zero could not serve for that, since --pause-at 0 is a
  // valid request, while a typed -1 is rejected and so cannot be mistaken for the default.
  EXPECT_LT(ParseCommandLine({}).options.pauseAt, 0.0);

  // --bot and --every-level are accepted only because --autoplay is present. --every-level also
  // goes through with no --mode at all; it is an explicit single mode such as man that makes it an
  // error.
  const auto b = ParseCommandLine({"--autoplay", "--bot", "bad", "--every-level"});
  ASSERT_EQ(b.error, "");
  EXPECT_EQ(b.options.bot, "bad");
  EXPECT_TRUE(b.options.everyLevel);
}

TEST(CommandLine, DebugLinesAreOffUnlessAskedForAndDocumented) {
  EXPECT_FALSE(ParseCommandLine({}).options.debugLines);
  const auto r = ParseCommandLine({"--debug-lines", "--screenshot", "a.png"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.debugLines);
  // Ties the flag to the help text, so that renaming it in one place alone fails here.
  EXPECT_NE(UsageText().find("--debug-lines"), std::string::npos);
}

TEST(CommandLine, RejectsBadInputWithAMessageNamingTheFlag) {
  // Each list begins with the flag that the error has to name, because the loop below searches the
  // message for the first element. Keep that order when adding a case: the --at-time rows put
  // --screenshot last for this reason. The rows cover a missing value, zero, a negative, trailing
  // text as in 12x or 2s, nan and inf, an empty folder name and a flag without its partner.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},
      {"--frames", "0"},
      {"--frames", "12x"},
      {"--step", "-1"},
      {"--step", "nan"},
      {"--seed", "-3"},
      {"--platform", "tv"},
      {"--report"},
      {"--unknown"},
      {"--data", ""},
      {"--size", "720"},
      {"--size", "10x10"},
      {"--size", "axb"},
      {"--at-frame", "0"},
      {"--at-frame", "5"},
      {"--screenshot"},
      {"--bot", "fair"},
      {"--bot"},
      {"--at-time", "-1", "--screenshot", "a.png"},
      {"--at-time", "soon", "--screenshot", "a.png"},
      {"--at-time", "2"},  // nothing to capture
      {"--at-frame", "5", "--at-time", "2", "--screenshot", "a.png"},
      {"--level", "0"},
      {"--level", "two"},
      {"--log-level", "verbose"},
      {"--log-level"},
      {"--pause-at"},
      {"--pause-at", "-1"},
      {"--resume-at", "inf"},
      {"--focus-loss-at", "soon"},
      {"--focus-gain-at", "nan"},
      {"--quit-at", "2s"},
  };
  for (const auto& args : bad) {
    const auto r = ParseCommandLine(args);
    EXPECT_NE(r.error, "") << args[0];
    // A message alone is not enough: it must contain the flag as typed, so the user can see which
    // argument to correct.
    EXPECT_NE(r.error.find(args[0]), std::string::npos) << r.error;
  }
}

// Flags that are each fine but make no sense together: one line, and the caller exits with 2.
TEST(CommandLine, RefusesCombinationsThatMeanNothing) {
  // Here the whole message is compared, not just the flag's name, so a reworded error in the
  // parser must be changed in this table too.
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  // Some rows put the conflicting flag last, as in --screenshot a.png --at-time 3 --headless, or
  // --resume-at before --pause-at. The verdict must not depend on the order typed, so it can only
  // be reached once all arguments are read. Resume must be strictly later than pause: 3 and 3 is
  // refused. Against --quit-at the limit is inclusive: pause 4 with quit 3 is refused, while pause
  // 2 with quit 2 is accepted further down.
  const Case cases[] = {
      {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a window; leave out --headless"},
      {{"--screenshot", "a.png", "--at-time", "3", "--headless"},
       "--screenshot needs a window; leave out --headless"},
      {{"--headless", "--debug-lines"}, "--debug-lines needs a window; leave out --headless"},
      {{"--headless", "--size", "800x600"}, "--size needs a window; leave out --headless"},
      {{"--bot", "bad"}, "--bot needs --autoplay"},
      {{"--bot", "good", "--headless"}, "--bot needs --autoplay"},
      {{"--levels", "3"}, "--levels needs --autoplay"},
      {{"--every-level"}, "--every-level needs --autoplay"},
      {{"--autoplay", "--every-level", "--mode", "man"},
       "--every-level needs both playing; it does nothing with --mode man"},
      {{"--build-levels", "--autoplay"},
       "--build-levels builds the levels and quits; it cannot take --autoplay"},
      {{"--build-levels", "--input-script", "s.json"},
       "--build-levels builds the levels and quits; it cannot take --input-script"},
      {{"--build-levels", "--screenshot", "a.png"},
       "--build-levels runs headless; it cannot take --screenshot"},
      {{"--build-levels", "--level", "2"}, "--build-levels builds every level; it cannot take --level"},
      {{"--build-levels", "--mode", "both"}, "--build-levels builds every level; it cannot take --mode"},
      {{"--build-levels", "--frames", "9"}, "--build-levels runs no frames; it cannot take --frames"},
      {{"--build-levels", "--quit-at", "1"}, "--build-levels runs no frames; it cannot take --quit-at"},
      {{"--resume-at", "2"}, "--resume-at needs --pause-at"},
      {{"--headless", "--resume-at", "2", "--pause-at", "3"}, "--resume-at must come after --pause-at"},
      {{"--pause-at", "3", "--resume-at", "3"}, "--resume-at must come after --pause-at"},
      {{"--focus-gain-at", "2"}, "--focus-gain-at needs --focus-loss-at"},
      {{"--focus-loss-at", "5", "--focus-gain-at", "1"}, "--focus-gain-at must come after --focus-loss-at"},
      {{"--quit-at", "3", "--pause-at", "4"}, "--pause-at comes after --quit-at; the run has ended by then"},
      {{"--pause-at", "1", "--resume-at", "5", "--quit-at", "3"},
       "--resume-at comes after --quit-at; the run has ended by then"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseCommandLine(c.args).error, c.line) << c.args[0] << ' ' << c.args[1];
  }
  // What the bot and scripts do in a window and headless alike is accepted in both.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--autoplay", "--bot", "bad", "--mode", "man", "--screenshot", "f.png", "--at-time", "40"},
           {"--autoplay", "--headless", "--levels", "3", "--every-level", "--mode", "both"},
           {"--input-script", "s.json", "--step", "0.02", "--report", "r.json"},
           {"--input-script", "s.json", "--headless", "--level", "3", "--mode", "girl"},
           {"--autoplay", "--input-script", "s.json"},
           // A pause with no resume (the system quits a game in the background), a focus loss alone,
           // everything at one moment, in a window and headless.
           {"--pause-at", "2", "--quit-at", "2", "--focus-loss-at", "2"},
           {"--headless", "--pause-at", "0", "--resume-at", "0.5", "--autoplay", "--frames", "100"}}) {
    EXPECT_EQ(ParseCommandLine(args).error, "") << args[0] << ' ' << args[1];
  }
}

// Names are matched exactly, in lower case: "Warning" and the empty string give no level rather
// than a fallback. "debug" is a name of its own but yields the same severity as "info".
TEST(CommandLine, LogLevelNames) {
  EXPECT_EQ(ParseLogLevel("error"), engine::LogSeverity::Error);
  EXPECT_EQ(ParseLogLevel("warning"), engine::LogSeverity::Warning);
  EXPECT_EQ(ParseLogLevel("info"), engine::LogSeverity::Info);
  EXPECT_EQ(ParseLogLevel("debug"), engine::LogSeverity::Info);
  EXPECT_EQ(ParseLogLevel("Warning"), std::nullopt);
  EXPECT_EQ(ParseLogLevel(""), std::nullopt);
}

using testing::RunCommand;

// The executable itself: a name on the command line that does not exist is one line on stderr and
// exit code 2, before anything is loaded.
TEST(GameExecutable, MissingFilesAndFoldersAreUsageErrors) {
  testing::TempDir data;
  const std::string game = VOWLINE_GAME_EXECUTABLE;
  // The path lies inside the fresh temporary folder and nothing creates it, so it is certain not
  // to exist wherever the test runs.
  const std::string missing = (data.Path() / "missing").string();
  struct Case {
    std::string args;
    std::string line;
  };
  // Bad combinations are followed by a second line pointing to --help, while a missing file, a
  // missing folder or a level out of range gives one line only. A folder passed as the input
  // script exists but is not readable as a file, so it gets a different message from a missing
  // one.
  const Case cases[] = {
      {"--headless --input-script " + missing + ".json",
       "vowline: --input-script " + missing + ".json: there is no such file"},
      {"--headless --input-script " + data.Path().string(),
       "vowline: --input-script " + data.Path().string() + ": the file cannot be read"},
      {"--headless --content " + missing, "vowline: --content " + missing + ": there is no such folder"},
      {"--headless --level 999 --frames 1", "vowline: --level 999: the level list has 20 levels"},
      {"--headless --screenshot a.png",
       "vowline: --screenshot needs a window; leave out --headless\nTry 'vowline --help' for the list of "
       "options."},
      {"--headless --pause-at 2 --resume-at 1",
       "vowline: --resume-at must come after --pause-at\nTry 'vowline --help' for the list of options."},
  };
  for (const Case& c : cases) {
    // The order of the redirections matters. Stderr is first pointed at the captured stream, and
    // only then is stdout sent to /dev/null, so the output holds stderr alone. Swapped, both would
    // be discarded and every comparison would fail.
    const std::string command =
        game + " --log-level error --data " + data.Path().string() + " " + c.args + " 2>&1 >/dev/null";
    const auto [status, output] = RunCommand(command);
    EXPECT_EQ(status, 2) << c.args;
    EXPECT_EQ(output, c.line + "\n") << c.args;
  }
}

// The game sent to the background for a second by the command line and quit by a script: it ends
// well, and its report counts the frames the game ran, not the paused ones.
TEST(GameExecutable, APausedRunThatQuitsStillWritesItsReport) {
  testing::TempDir data;
  const auto script = data.Path() / "quit.json";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the game is started to read it. The other tests write their settings the same way.
  std::ofstream(script)
      << R"({"events": [{"frame": 150, "app": "FocusLoss"}, {"frame": 180, "app": "Quit"}]})";
  const auto report = data.Path() / "report.json";
  const std::string command = std::string(VOWLINE_GAME_EXECUTABLE) +
                              " --headless --seed 1 --log-level error --data " + data.Path().string() +
                              " --pause-at 1 --resume-at 2 --input-script " + script.string() + " --report " +
                              report.string() + " 2>&1";
  const auto [status, output] = RunCommand(command);
  EXPECT_EQ(status, 0) << output;
  // Both streams are merged into the output here, so an empty string means the run printed nothing
  // at all.
  EXPECT_EQ(output, "");
  std::ifstream in(report);
  // With exceptions turned off, a missing or broken report parses to a discarded value, which is
  // not an object. The ASSERT below then stops the test with a clear message instead of a throw.
  const auto json = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(json.is_object()) << "no report";
  // Script frames go on counting during the pause: quit comes at frame 180, the pause from 1 s to
  // 2 s takes 60 frames at 60 a second, and 180 - 60 = 120 remain. Those 120 frames make the 2.0 s
  // of game time checked next.
  EXPECT_EQ(json.value("frames", 0), 120) << "180 frames of the run, 60 of them paused";
  EXPECT_NEAR(json.value("game_time_s", 0.0), 2.0, 1e-6);
}

// A start at log level info says the marketing layer is up, in the layer's own line form; at the
// release console's level it says nothing.
TEST(GameExecutable, AStartSaysTheMarketingLayerIsCreated) {
  testing::TempDir data;
  // The command ends just after the --log-level flag so that the same run can be repeated with a
  // different level appended.
  const std::string run = std::string(VOWLINE_GAME_EXECUTABLE) + " --headless --frames 600 --data " +
                          data.Path().string() + " --log-level ";
  const auto [status, output] = RunCommand(run + "info 2>&1");
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("[info] [Tidewell-INFO] [Fr:0] Marketing SDK created with Version 4.0.0. | "),
            std::string::npos)
      << output;
  EXPECT_EQ(output.find("[error]"), std::string::npos) << output;
  // Compares status and output together: the quieter run must also exit with 0, and print nothing
  // on either stream.
  EXPECT_EQ(RunCommand(run + "warning 2>&1"), std::make_pair(0, std::string()));
}

// A sandbox run of the whole game with the sandbox's settings: it plays a level, and none of the
// settings' keys and secrets shows in a console line at any level or in the sandbox's event log.
TEST(GameExecutable, ASandboxRunShowsNoSecretInItsLogs) {
  testing::TempDir data;
  const auto settingsFile = data.Path() / "sandbox.json";
  std::ofstream(settingsFile) << R"({"review": {"delay": 0.1}})";
  // Runs at debug, the most talkative level name, with stderr merged in, so the search below
  // covers as much console text as the game will give.
  const auto [status, output] =
      RunCommand(std::string(VOWLINE_GAME_EXECUTABLE) + " --headless --autoplay --seed 1 --log-level debug" +
                 " --data " + data.Path().string() + " --sandbox " + settingsFile.string() + " 2>&1");
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output.find("[error]"), std::string::npos) << output;
  // Shows that the marketing layer really started. Without it, the absence of keys in the output
  // would prove nothing.
  EXPECT_NE(output.find("Marketing SDK created"), std::string::npos);

  std::ifstream eventsFile(data.Path() / "sandbox-events.jsonl");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration. The whole log is read as one string because the search needs no line structure.
  const std::string events((std::istreambuf_iterator<char>(eventsFile)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(events.empty()) << "the sandbox wrote no event log";

  std::ifstream settingsAsset(std::string(VOWLINE_CONTENT_ROOT) + "/MarketingSettingsSandbox.json");
  const auto sandboxSettings = nlohmann::json::parse(settingsAsset, nullptr, false);
  ASSERT_TRUE(sandboxSettings.is_object());
  int secrets = 0;
  for (const auto& [name, value] : sandboxSettings["SDKConfigs"].items()) {
    // Secrets are chosen by setting name, so a new entry whose name contains Key or Token is
    // covered without touching the test.
    const bool secret = name.find("Key") != std::string::npos || name.find("Token") != std::string::npos;
    // Empty values have to be skipped: searching for an empty string succeeds at position 0 of any
    // text, which would be reported as a leak.
    if (!secret || !value.is_string() || value.get<std::string>().empty()) continue;
    ++secrets;
    const std::string text = value.get<std::string>();
    EXPECT_EQ(output.find(text), std::string::npos) << name << " shows in the console";
    EXPECT_EQ(events.find(text), std::string::npos) << name << " shows in the sandbox log";
  }
  // Guards against a loop that checked nothing, for instance after the settings were renamed.
  EXPECT_GE(secrets, 3) << "the sandbox settings carry made-up keys to look for";
  // Nor does the attribution service's id of this installation, though the adapter reads it.
  EXPECT_NE(output.find("_appTrackingConversionData : "), std::string::npos) << "no conversion data arrived";
  EXPECT_EQ(output.find("sandbox-appsflyer-id"), std::string::npos) << "the install id shows in the console";
  EXPECT_EQ(events.find("sandbox-appsflyer-id"), std::string::npos)
      << "the install id shows in the sandbox log";
}

// Two levels played by the bot against a sandbox that fills every ad request: the game's
// interstitials go through the mediation adapter to the sandbox's client, which shows them, and the
// run ends well with no error line.
TEST(GameExecutable, ASandboxRunShowsInterstitialsThroughTheMediationAdapter) {
  testing::TempDir data;
  const auto settingsFile = data.Path() / "sandbox.json";
  // A fill rate of 1 for all three formats takes chance out of the ad requests, so the counts
  // below can be compared exactly.
  std::ofstream(settingsFile) << R"({"applovinMax": {"banner": {"fillRate": 1},
      "interstitial": {"fillRate": 1}, "rewarded": {"fillRate": 1}}})";
  const auto [status, output] =
      RunCommand(std::string(VOWLINE_GAME_EXECUTABLE) +
                 " --headless --autoplay --levels 2 --seed 1 --log-level info --data " +
                 data.Path().string() + " --sandbox " + settingsFile.string() + " 2>&1");
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output.find("[error]"), std::string::npos) << output;
  EXPECT_NE(output.find("Applovin Max, SDK initialized."), std::string::npos) << output;

  std::ifstream eventsFile(data.Path() / "sandbox-events.jsonl");
  int shows = 0, displayed = 0, hidden = 0, attributed = 0, refused = 0;
  // The log holds one JSON object per line. A line that does not parse becomes a discarded value,
  // fails both is_object checks and is passed over.
  for (std::string text; std::getline(eventsFile, text);) {
    const auto line = nlohmann::json::parse(text, nullptr, false);
    if (line.is_object() && line.value("service", "") == "appsflyer" && line.value("op", "") == "SendEvent") {
      // For this service a record carrying a result counts as a refusal. Plain calls are counted
      // only if they are the interstitial impression event; the comparison adds 0 or 1.
      if (line.contains("result")) {
        ++refused;
      } else {
        attributed += line["args"].value("eventName", "") == "tw_inter_imp";
      }
    }
    if (!line.is_object() || line.value("service", "") != "applovinMax" ||
        line.value("op", "") != "ShowInterstitial")
      continue;
    // One interstitial leaves several records under the same operation: the request, which has no
    // result, and later ones whose result names an event. A single completed ad therefore gives
    // shows 1, displayed 1 and hidden 1.
    if (!line.contains("result")) {
      ++shows;
      continue;
    }
    const std::string event = line["result"].value("event", "");
    displayed += event == "Displayed";
    hidden += event == "Hidden";
  }
  // Needed beside the equalities below, which would also hold if all the counts were zero.
  EXPECT_GE(shows, 1) << "no interstitial was asked of the sandbox";
  EXPECT_EQ(displayed, shows);
  EXPECT_EQ(hidden, shows);
  // Each shown interstitial also reaches the attribution service, as an event it takes.
  EXPECT_EQ(attributed, displayed);
  EXPECT_EQ(refused, 0);
}

// The sandbox's consent service says the GDPR applies: the panel asks, a scripted tap on its accept
// button answers, and only then do the managers that wait for consent start; the ad client hears
// the answer at once.
TEST(GameExecutable, ASandboxRunAsksForConsentAndStartsTheWaitingManagersAfterTheAnswer) {
  testing::TempDir data;
  const auto settingsFile = data.Path() / "sandbox.json";
  std::ofstream(settingsFile) << R"({"consent": {"gdprApplies": true, "delay": 0.3}})";
  const auto scriptFile = data.Path() / "accept.json";
  // The accept button's centre on the default 720x1280 screen (origin bottom-left).
  std::ofstream(scriptFile) << R"({"events": [{"frame": 120, "tap": {"fx": 0.5, "fy": 0.3125}}]})";
  const auto [status, output] =
      RunCommand(std::string(VOWLINE_GAME_EXECUTABLE) + " --headless --frames 240 --log-level info --data " +
                 data.Path().string() + " --sandbox " + settingsFile.string() + " --input-script " +
                 scriptFile.string() + " 2>&1");
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output.find("[error]"), std::string::npos) << output;
  // Positions in the output stand in for time: an earlier offset means an earlier line. The lambda
  // refers to the output instead of copying it.
  const auto at = [&output](const char* text) { return output.find(text); };
  const std::size_t asked = at("GDPR panel created by request to ask user for consent.");
  const std::size_t answered = at("GDPR panel closed with result True");
  ASSERT_NE(asked, std::string::npos) << output;
  ASSERT_NE(answered, std::string::npos) << output;
  EXPECT_LT(asked, answered);
  for (const char* waiting : {"Initializing Analytics Manager.", "Initializing Notification Manager."}) {
    EXPECT_GT(at(waiting), answered) << waiting << "\n" << output;
    // The comparison above cannot catch a missing line by itself, because npos is the largest
    // value of its type and so counts as greater than any position.
    EXPECT_NE(at(waiting), std::string::npos) << waiting;
  }

  // The sandbox's record: the consent service asked and answered, the ad client told after the answer.
  std::int64_t repliedAt = -1;
  // Starts at -1 so that "not seen" differs from frame 0. If several records match, the last one
  // decides.
  std::int64_t consentGivenAt = -1;
  std::ifstream eventsFile(data.Path() / "sandbox-events.jsonl");
  for (std::string text; std::getline(eventsFile, text);) {
    const auto line = nlohmann::json::parse(text, nullptr, false);
    if (!line.is_object()) continue;
    if (line.value("service", "") == "consent" && line.contains("result"))
      repliedAt = line.value("frame", std::int64_t{-1});
    // Only a call that passes true counts as the answer; an earlier one reporting no consent
    // leaves the frame number alone.
    if (line.value("op", "") == "SetHasUserConsent" && line["args"].value("hasUserConsent", false))
      consentGivenAt = line.value("frame", std::int64_t{-1});
  }
  EXPECT_GE(repliedAt, 0);
  // The tap is scripted for frame 120, so an earlier number would mean that the ad client was told
  // of consent before the user gave it.
  EXPECT_GE(consentGivenAt, 120);
}

TEST(CommandLine, HelpMentionsEveryFlag) {
  const std::string usage = UsageText();
  // A new flag has to be added to this list by hand; the test cannot discover flags that the
  // parser knows. The list also holds VOWLINE_LOG_LEVEL, which is not a flag but must be
  // documented alongside them.
  for (const char* flag :
       {"--headless",     "--frames",    "--step",          "--seed",          "--data",
        "--content",      "--report",    "--platform",      "--scene",         "--help",
        "--version",      "--size",      "--screenshot",    "--at-frame",      "--input-script",
        "--build-levels", "--autoplay",  "--levels",        "--mode",          "--bot",
        "--every-level",  "--at-time",   "--level",         "--log-level",     "VOWLINE_LOG_LEVEL",
        "--pause-at",     "--resume-at", "--focus-loss-at", "--focus-gain-at", "--quit-at",
        "--sandbox"}) {
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
  }
  // Every key a headless report carries.
  for (const char* key : {"frames",
                          "game_time_s",
                          "wall_time_s",
                          "frame_ms_mean",
                          "frame_ms_max",
                          "frame_ms_p99",
                          "allocations_per_frame",
                          "play_allocations_per_frame",
                          "allocating_play_frames",
                          "play_frames",
                          "first_level_build_ms",
                          "first_frame_ms",
                          "level_build_ms_max",
                          "peak_rss_mb",
                          "seed",
                          "draw_calls",
                          "triangles",
                          "draw_calls_max",
                          "levels_built",
                          "levels"}) {
    EXPECT_NE(usage.find(key), std::string::npos) << key;
  }
}

}  // namespace
}  // namespace vowline::app
