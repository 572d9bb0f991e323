/*
 * Steps a frame-rate test through chosen frame counts and game times, then checks the verdict it
 * sends to listeners, logs and writes to Preferences. The usual path is Initialize with a minimum,
 * StartTest, some frames, and then StopTest or the end of a set duration. Initialize may itself
 * send a verdict, when Preferences hold one for the same minimum, and StartTest then does nothing.
 * Preferences, the log and the verdict list outlive one pass of a case loop, so the loops clear
 * what would disturb the next case.
 */
#include "utilities/dynamic_settings.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/object.h"
#include "platform/engine/preferences.h"
#include "platform/engine/time.h"
#include "tests/support/test_world.h"

namespace vowline::utilities {
namespace {

using engine::Preferences;
using Result = DynamicSettings::TestResult;

class DynamicSettingsTest : public testing::WorldTest {
 protected:
  // The listener is added before the first Initialize, because Initialize can send a stored
  // verdict at once and a later listener would miss it.
  DynamicSettingsTest() : settings(World().CreateObject("Settings").AddComponent<DynamicSettings>()) {
    settings.OnTestFinished.Subscribe([this](bool passed) { verdicts.push_back(passed); });
  }

  static void Store(Result result, int fps) {
    // The keys are written directly, so a case can plant a value such as 7 that is no named
    // result. Both strings must match the ones DynamicSettings reads.
    Preferences::SetInt("DynamicSettingsSavedTestResult", static_cast<int>(result));
    Preferences::SetInt("DynamicSettingsSavedTestMinRequiredFPS", fps);
  }

  // Steps `frames` frames that end exactly `seconds` of game time after now: all but the last take
  // `seconds / frames`, the last takes what is left, so the sum has no rounding in it.
  void StepExactly(int frames, double seconds) {
    const double end = engine::Time::time() + seconds;
    Step(frames - 1, seconds / frames);
    Step(1, end - engine::Time::time());
    // The comparison is exact because the cases sit on the threshold: 120 frames in slightly less
    // than 3 s would average above 40 and turn the expected failure into a pass.
    ASSERT_EQ(engine::Time::time(), end);
  }

  DynamicSettings& settings;
  std::vector<bool> verdicts;
};

TEST_F(DynamicSettingsTest, AStoredVerdictForTheSameMinimumIsHandedOverAtInitialize) {
  struct Case {
    const char* name;
    bool store;
    Result stored;
    int storedFps;
    int minimum;
    std::vector<bool> heard;
    bool testStarts;
  };
  // A stored verdict is used only if it is a pass or a failure and was measured for the same
  // minimum. A failure at 40 does not settle 30, so that case measures again.
  const std::vector<Case> cases = {
      {"first launch", false, Result::None, 0, 40, {}, true},
      {"stored failure", true, Result::Failed, 40, 40, {false}, false},
      {"stored pass", true, Result::Passed, 40, 40, {true}, false},
      {"another minimum", true, Result::Failed, 40, 30, {}, true},
      {"no verdict stored", true, Result::None, 40, 40, {}, true},
      {"damaged entry", true, static_cast<Result>(7), 40, 40, {}, true},
  };
  for (const Case& c : cases) {
    Preferences::DeleteAll();
    if (c.store) Store(c.stored, c.storedFps);
    verdicts.clear();
    // An earlier case may have left its test running, as this loop does not call StopTest, so the
    // flag is cleared by hand.
    settings.IsTestActive = false;
    settings.Initialize(c.minimum, 0.0f);
    EXPECT_EQ(verdicts, c.heard) << c.name;
    EXPECT_EQ(settings.IsTestNotRequired(), !c.testStarts) << c.name;
    EXPECT_FALSE(settings.IsTestActive) << c.name << ": Initialize never starts a test";
    settings.StartTest();
    EXPECT_EQ(settings.IsTestActive, c.testStarts) << c.name;
  }
  // The log is not cleared between cases, so the warning from the damaged entry can still be found
  // after the loop.
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning, "stored test result 7"));
}

TEST_F(DynamicSettingsTest, VerdictIsAnAverageStrictlyAboveTheMinimum) {
  struct Case {
    int frames;
    double seconds;
    int minimum;
    const char* logged;
    bool passed;
  };
  // 119 frames in 3 s average 39.67 and are logged as 39, which shows truncation, not rounding. 30
  // frames in 2 s give 15, just above the minimum of 14.
  const std::vector<Case> cases = {
      {120, 3.0, 40, "AverageFPS:40", false},  // equal fails
      {121, 3.0, 40, "AverageFPS:40", true},   // 40.33 passes, logged truncated
      {119, 3.0, 40, "AverageFPS:39", false},
      {30, 2.0, 14, "AverageFPS:15", true},
  };
  for (const Case& c : cases) {
    // Without this, the verdict the first case stored for 40 would be handed to the second, whose
    // test would then not start.
    Preferences::DeleteAll();
    verdicts.clear();
    log.Clear();
    settings.Initialize(c.minimum, 0.0f);
    settings.StartTest();
    StepExactly(c.frames, c.seconds);
    EXPECT_TRUE(settings.IsTestActive) << "a zero duration runs until stopped";
    settings.StopTest();
    EXPECT_FALSE(settings.IsTestActive);
    EXPECT_TRUE(log.Contains(engine::LogSeverity::Info, c.logged)) << c.frames << " frames";
    EXPECT_EQ(verdicts, std::vector<bool>{c.passed}) << c.frames << " frames";
    EXPECT_EQ(DynamicSettings::SavedTestResult(), c.passed ? Result::Passed : Result::Failed);
    EXPECT_EQ(DynamicSettings::SavedTestMinRequiredFPS(), c.minimum);
  }
  // The stored verdict now stands for that minimum.
  verdicts.clear();
  // The last case stored a pass for 14, so Initialize alone sends true, with no frame stepped.
  settings.Initialize(14, 0.0f);
  EXPECT_EQ(verdicts, std::vector<bool>{true});
}

TEST_F(DynamicSettingsTest, ATimedTestStopsInTheFirstFrameItsDurationHasPassed) {
  settings.Initialize(1, 5.0f);
  EXPECT_TRUE(settings.IsSelfFinishedTest());
  settings.StartTest();
  // 0.25 is exact in binary, so twenty steps add up to 5 s without rounding and the twentieth
  // frame is the one that ends the test.
  Step(19, 0.25);  // 4.75 s
  EXPECT_TRUE(settings.IsTestActive);
  EXPECT_TRUE(verdicts.empty());
  Step(1, 0.25);
  EXPECT_FALSE(settings.IsTestActive);
  EXPECT_EQ(verdicts, std::vector<bool>{true});  // 20 frames in 5 s: 4 fps
  EXPECT_TRUE(log.Contains("AverageFPS:4"));
  EXPECT_EQ(DynamicSettings::SavedTestResult(), Result::Passed);
  EXPECT_EQ(DynamicSettings::SavedTestMinRequiredFPS(), 1);

  // Even the smallest positive float counts as no duration, like zero and negative values.
  for (float duration : {0.0f, std::numeric_limits<float>::denorm_min(), -3.0f}) {
    settings.TestDuration = duration;
    EXPECT_FALSE(settings.IsSelfFinishedTest()) << duration;
  }
}

TEST_F(DynamicSettingsTest, StoppingWithoutAnActiveTestOrWithoutElapsedTimeGivesNoVerdict) {
  settings.Initialize(40, 0.0f);
  settings.StopTest();
  EXPECT_TRUE(verdicts.empty());
  EXPECT_FALSE(Preferences::HasKey("DynamicSettingsSavedTestResult"));

  // A time scale of 0 stops the test's clock while frames are still counted.
  engine::Time::SetTimeScale(0.0f);
  // No game time passes here, so frames divided by seconds has no usable result. The test still
  // ends, but sends and stores nothing.
  settings.StartTest();
  Step(10);
  settings.StopTest();
  EXPECT_FALSE(settings.IsTestActive);
  EXPECT_TRUE(verdicts.empty());
  EXPECT_FALSE(Preferences::HasKey("DynamicSettingsSavedTestResult"));
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning, "no verdict"));
  EXPECT_FALSE(log.Contains("AverageFPS:"));
}

TEST_F(DynamicSettingsTest, AListenerMayStartTheNextTestFromTheVerdict) {
  // The minimum goes from 40 to 50 because a stored verdict for an unchanged minimum would be sent
  // again by Initialize, straight back into this listener.
  settings.OnTestFinished.Subscribe([this](bool) {
    settings.Initialize(settings.MinRequiredFPS + 10, 0.0f);
    settings.StartTest();
  });
  settings.Initialize(40, 0.0f);
  settings.StartTest();
  Step(60);
  // The listener runs inside this call, so StopTest must have finished its own state changes
  // before it notifies; otherwise it would end the test the listener has just started.
  settings.StopTest();
  EXPECT_TRUE(settings.IsTestActive) << "the new test is not ended by the one that just finished";
  EXPECT_EQ(settings.MinRequiredFPS, 50);
}

}  // namespace
}  // namespace vowline::utilities
