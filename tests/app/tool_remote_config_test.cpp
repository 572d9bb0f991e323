// "vowline-tool remote-config" through its entry point with string streams, over the definition
// classes the game registers: the shipped defaults flag nothing, a sandbox file's server values are
// shown with what the game would make of them, and refused or unreadable texts are flagged.

#include "app/tool_remote_config.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/composition.h"
#include "marketing/core/marketing_sdk_remote_configs.h"
#include "tests/support/test_world.h"

namespace vowline::app {
namespace {

struct ToolRun {
  int status = 0;
  std::string out;
  std::string err;
};

class ToolRemoteConfig : public ::testing::Test {
 protected:
  // Neither call touches a fixture member: they set up the definitions that the command looks up,
  // so each test starts from the same defaults whatever ran before it.
  ToolRemoteConfig() {
    marketing::MarketingSDKRemoteConfigs::ResetToDefaults();
    RegisterAllTypes();
  }
  // The io object refers to the two streams, so both live until the command has returned and their
  // text has been copied out.
  ToolRun Tool(std::vector<std::string> args) {
    std::ostringstream out, err;
    RemoteConfigIo io{out, err};
    ToolRun run;
    run.status = RunRemoteConfigCommand(args, io);
    run.out = out.str();
    run.err = err.str();
    return run;
  }
  // Every call writes the same sandbox.json, so a second text in one test replaces the first. The
  // stream is closed before the path is returned.
  std::string Sandbox(const std::string& text) {
    const auto file = data.Path() / "sandbox.json";
    std::ofstream(file) << text;
    return file.string();
  }
  // The printed row of `key`, spaces squeezed to one.
  static std::string Row(const std::string& out, const std::string& key) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      // The space after the key keeps a key from matching a longer one that begins with it. The
      // row must start in the first column.
      if (!line.starts_with(key + " ")) continue;
      std::string squeezed;
      for (const char c : line) {
        // A space is kept only when the last kept character is not one, so "A   1" becomes "A 1"
        // and the tests do not depend on column widths.
        if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed.push_back(c);
      }
      return squeezed;
    }
    // No row gives an empty string, which the tests read as a missing key.
    return "";
  }

  testing::TempDir data;
};

TEST_F(ToolRemoteConfig, TheShippedDefaultsFlagNothing) {
  const ToolRun run = Tool({});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.find("!"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("11 keys, 0 flagged"), std::string::npos) << run.out;
  // These are the eleven keys of the summary line, so adding a definition means changing both the
  // count and this list.
  for (const char* key : {"TargetFrameRate", "PerformanceMinFPS", "InterstitialCooldown", "ExperimentID",
                          "BannerConversionValueFactors", "InterstitialConversionValueFactors",
                          "RewardedConversionValueFactors", "NotificationEndTime", "NotificationStartTime",
                          "NotificationAddTime", "MaxDelayedNotificationCount"}) {
    EXPECT_FALSE(Row(run.out, key).empty()) << key;
  }
  // After the key come the default, the sandbox's value and the value in use; a dash marks a key
  // the sandbox does not set.
  EXPECT_EQ(Row(run.out, "TargetFrameRate"), "TargetFrameRate 60 - 60");
  EXPECT_TRUE(
      Row(run.out, "BannerConversionValueFactors").starts_with("BannerConversionValueFactors 0.2_0.15_"));
}

TEST_F(ToolRemoteConfig, SandboxTextsAreShownWithWhatTheGameWouldUse) {
  // Three of the seven values are taken: 45, "exp-b" and 1.5. The other four are flagged, which
  // makes the status 1.
  const ToolRun run = Tool({"--sandbox", Sandbox(R"({"firebaseRemoteConfig": {"values": {
      "InterstitialCooldown": 45, "ExperimentID": "exp-b", "TargetFrameRate": 1000, "PerformanceMinFPS": "fast",
      "NotificationEndTime": "2500", "NotificationAddTime": 1.5, "BannerConversionValueFactors": "0.5_0.4"}}})")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Row(run.out, "InterstitialCooldown"), "InterstitialCooldown 30 45 45");
  // Only two values are left after the key, because a blank default cell disappears when the
  // spaces are squeezed.
  EXPECT_EQ(Row(run.out, "ExperimentID"), "ExperimentID exp-b exp-b");
  EXPECT_EQ(Row(run.out, "NotificationAddTime"), "NotificationAddTime 2 1.5 1.5");
  // 1000 reads as an integer but lies above 240, so the default 60 stays in use.
  EXPECT_EQ(Row(run.out, "TargetFrameRate"),
            "TargetFrameRate 60 1000 60 ! refused: must be an integer from 15 to 240");
  // "Unreadable" means the text does not convert to the key's type at all, while "refused" means
  // it converts but breaks the key's rule.
  EXPECT_EQ(Row(run.out, "PerformanceMinFPS"),
            "PerformanceMinFPS 40 fast 40 ! unreadable: \"fast\" is not a 64-bit integer");
  // "2500" has four digits but would be hour 25.
  EXPECT_TRUE(Row(run.out, "NotificationEndTime").ends_with("! refused: must be a time of day as HHmm"));
  // Two numbers are given where 22 are needed.
  EXPECT_TRUE(Row(run.out, "BannerConversionValueFactors").ends_with("! refused: must be 22 finite numbers"));
  EXPECT_NE(run.out.find("4 flagged"), std::string::npos) << run.out;
}

TEST_F(ToolRemoteConfig, AFailingFetchReadsTheCachedValuesAndTheExampleFileFlagsNothing) {
  // Both sets hold the key, so the row shows which one is read: 40 from the cache, not 45. The
  // failed fetch is not itself a flag, hence status 0.
  const ToolRun cached = Tool({"--sandbox", Sandbox(R"({"firebaseRemoteConfig": {"fetch": "Failure",
      "values": {"InterstitialCooldown": 45}, "cachedValues": {"InterstitialCooldown": 40}}})")});
  EXPECT_EQ(cached.status, 0);
  EXPECT_EQ(Row(cached.out, "InterstitialCooldown"), "InterstitialCooldown 30 40 40");

  const ToolRun example = Tool({"--sandbox", VOWLINE_SANDBOX_EXAMPLE_FILE});
  EXPECT_EQ(example.status, 0) << example.out;
}

TEST_F(ToolRemoteConfig, WrongUseIsReported) {
  EXPECT_EQ(Tool({"--sandbox"}).status, 2);
  EXPECT_EQ(Tool({"--bogus"}).status, 2);
  // A sandbox file that does not exist counts as wrong use with status 2, which leaves status 1
  // for flagged values.
  const ToolRun missing = Tool({"--sandbox", (data.Path() / "none.json").string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("no such file"), std::string::npos);
  const ToolRun help = Tool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: vowline-tool remote-config"), std::string::npos);
}

}  // namespace
}  // namespace vowline::app
