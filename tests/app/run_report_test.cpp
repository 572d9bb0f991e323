// The run report's own figures, from a game flow driven frame by frame: which frames count as play,
// what a level build costs, and the slow tail of frame times.

#include "app/run_report.h"

#include <gtest/gtest.h>

#include "tests/game/flow/flow_fixture.h"

namespace vowline::app {
namespace {

using game::flowtest::FlowTest;

class RunReportTest : public FlowTest {};

TEST_F(RunReportTest, PlayFramesAreThoseInGameplayThatBuildNoLevel) {
  BuildScene();
  RunRecorder recorder(World());
  recorder.AfterFrame(1.0, 40, 2);  // loading: not play, and the level manager is found
  game->InitializeAfterLoading();   // builds the first level
  recorder.AfterFrame(1.0, 900, 2);
  game::flowtest::FlowTest::GiveLevelCharacters();
  game->StartGameplay(false);
  recorder.AfterFrame(1.0, 7, 5);  // the frame the start came in began in the menu
  for (int i = 0; i < 8; ++i) recorder.AfterFrame(1.0, 0, 5);
  recorder.AfterFrame(1.0, 3, 9);  // one play frame allocates
  gameplay->CreateCurrentLevel();  // a rebuild in play: that frame is not a play frame
  recorder.AfterFrame(1.0, 500, 5);

  nlohmann::json report;
  recorder.AddTo(report);
  EXPECT_EQ(report["play_frames"], 9);
  EXPECT_EQ(report["allocating_play_frames"], 1);
  EXPECT_DOUBLE_EQ(report["play_allocations_per_frame"].get<double>(), 3.0 / 9.0);
  EXPECT_GE(report["first_level_build_ms"].get<double>(), 0.0);
  EXPECT_GE(report["level_build_ms_max"].get<double>(), report["first_level_build_ms"].get<double>());
  EXPECT_EQ(report["draw_calls_max"], 9);
  EXPECT_GT(report["peak_rss_mb"].get<double>(), 0.0);
}

TEST_F(RunReportTest, WithoutALevelBuildTheFirstBuildIsNull) {
  BuildScene({.levelsBuild = false});
  RunRecorder recorder(World());
  recorder.AfterFrame(1.0, 0, 0);
  game->InitializeAfterLoading();
  recorder.AfterFrame(1.0, 0, 0);
  nlohmann::json report;
  recorder.AddTo(report);
  EXPECT_TRUE(report["first_level_build_ms"].is_null());
  EXPECT_EQ(report["level_build_ms_max"], 0.0);
  EXPECT_EQ(report["play_frames"], 0);
}

TEST_F(RunReportTest, TheFirstFrameIsTimedFromTheStartToTheFirstFrameDrawn) {
  BuildScene();
  nlohmann::json report;
  {
    RunRecorder recorder(World());
    recorder.AddTo(report);
    EXPECT_TRUE(report["first_frame_ms"].is_null());
  }
  const auto startedAt = RunRecorder::Clock::now() - std::chrono::milliseconds(250);
  RunRecorder recorder(World(), startedAt);
  recorder.AfterFrame(1.0, 0, 0, false);  // stepped, not drawn: not the first frame shown
  recorder.AddTo(report);
  EXPECT_TRUE(report["first_frame_ms"].is_null());
  recorder.AfterFrame(1.0, 0, 3);
  recorder.AddTo(report);
  const double first = report["first_frame_ms"].get<double>();
  EXPECT_GE(first, 250.0);
  recorder.AfterFrame(1.0, 0, 3);
  recorder.AddTo(report);
  EXPECT_EQ(report["first_frame_ms"].get<double>(), first);
}

TEST_F(RunReportTest, TheNinetyNinthPercentileSkipsTheRareSlowFrame) {
  BuildScene();
  RunRecorder recorder(World());
  EXPECT_EQ(recorder.FrameMsPercentile(0.99), 0.0);
  for (int i = 0; i < 199; ++i) recorder.AfterFrame(2.0, 0, 0);
  recorder.AfterFrame(80.0, 0, 0);
  EXPECT_NEAR(recorder.FrameMsPercentile(0.99), 2.0, 0.05 + 1e-9);
  EXPECT_NEAR(recorder.FrameMsPercentile(1.0), 80.0, 0.05 + 1e-9);
  recorder.AfterFrame(5000.0, 0, 0);  // past the last bucket: the maximum still bounds it
  EXPECT_DOUBLE_EQ(recorder.FrameMsPercentile(1.0), 5000.0);
}

}  // namespace
}  // namespace vowline::app
