#include <gtest/gtest.h>

#include "app/command_line.h"

namespace vowline::app {
namespace {

TEST(CommandLine, ReadsEveryFlag) {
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

  const auto w = ParseCommandLine({"--size", "1080x1920", "--screenshot", "a.png", "--build-levels"});
  ASSERT_EQ(w.error, "");
  EXPECT_EQ(w.options.windowWidth, 1080);
  EXPECT_EQ(w.options.windowHeight, 1920);
  EXPECT_EQ(w.options.screenshotFrame, 1) << "a screenshot without --at-frame takes the first frame";
  EXPECT_TRUE(w.options.buildLevels);
  const auto t = ParseCommandLine({"--screenshot", "a.png", "--at-time", "7.5"});
  ASSERT_EQ(t.error, "");
  EXPECT_DOUBLE_EQ(t.options.screenshotTime, 7.5);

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
  EXPECT_NE(UsageText().find("--debug-lines"), std::string::npos);
}

TEST(CommandLine, RejectsBadInputWithAMessageNamingTheFlag) {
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
  };
  for (const auto& args : bad) {
    const auto r = ParseCommandLine(args);
    EXPECT_NE(r.error, "") << args[0];
    EXPECT_NE(r.error.find(args[0]), std::string::npos) << r.error;
  }
}

TEST(CommandLine, HelpMentionsEveryFlag) {
  const std::string usage = UsageText();
  for (const char* flag :
       {"--headless",   "--frames",   "--step",         "--seed",         "--data",     "--content",
        "--report",     "--platform", "--scene",        "--help",         "--version",  "--size",
        "--screenshot", "--at-frame", "--input-script", "--build-levels", "--autoplay", "--levels",
        "--mode",       "--bot",      "--every-level",  "--at-time"}) {
    EXPECT_NE(usage.find(flag), std::string::npos) << flag;
  }
  // Every key a headless report carries.
  for (const char* key :
       {"frames", "game_time_s", "wall_time_s", "frame_ms_mean", "frame_ms_max", "frame_ms_p99",
        "allocations_per_frame", "play_allocations_per_frame", "allocating_play_frames", "play_frames",
        "first_level_build_ms", "level_build_ms_max", "peak_rss_mb", "seed", "draw_calls", "triangles",
        "draw_calls_max", "levels_built", "levels"}) {
    EXPECT_NE(usage.find(key), std::string::npos) << key;
  }
}

}  // namespace
}  // namespace vowline::app
