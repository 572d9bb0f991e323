#include "utilities/dynamic_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/mathf.h"
#include "platform/engine/preferences.h"
#include "platform/engine/time.h"

namespace vowline::utilities {

bool DynamicSettings::IsSelfFinishedTest() const {
  return TestDuration > 0.0f && !engine::Approximately(TestDuration, 0.0f);
}

bool DynamicSettings::IsTestNotRequired() const {
  return MinRequiredFPS == SavedTestMinRequiredFPS() && SavedTestResult() != TestResult::None;
}

DynamicSettings::TestResult DynamicSettings::SavedTestResult() {
  const int stored = engine::Preferences::GetInt(kSavedTestResultKey, static_cast<int>(TestResult::None));
  switch (stored) {
    case static_cast<int>(TestResult::None):
    case static_cast<int>(TestResult::Failed):
    case static_cast<int>(TestResult::Passed):
      return static_cast<TestResult>(stored);
    default:
      engine::Log::Warning("DynamicSettings: stored test result " + std::to_string(stored) +
                           " is not a verdict; a new test is required");
      return TestResult::None;
  }
}

void DynamicSettings::SetSavedTestResult(TestResult result) {
  engine::Preferences::SetInt(kSavedTestResultKey, static_cast<int>(result));
}

int DynamicSettings::SavedTestMinRequiredFPS() {
  return engine::Preferences::GetInt(kSavedTestMinRequiredFPSKey, 0);
}

void DynamicSettings::SetSavedTestMinRequiredFPS(int fps) {
  engine::Preferences::SetInt(kSavedTestMinRequiredFPSKey, fps);
}

void DynamicSettings::Initialize(int minRequiredFPS, float testDuration) {
  MinRequiredFPS = minRequiredFPS;
  TestDuration = testDuration;
  if (IsTestNotRequired()) OnTestFinished.Raise(SavedTestResult() == TestResult::Passed);
}

void DynamicSettings::StartTest() {
  if (IsTestNotRequired()) return;
  _frameCountAvg = 0;
  _testStartTime = engine::Time::time();
  IsTestActive = true;
}

void DynamicSettings::Update() {
  if (!IsTestActive) return;
  ++_frameCountAvg;
  if (IsSelfFinishedTest() && engine::Time::time() - _testStartTime >= TestDuration) StopTest();
}

void DynamicSettings::StopTest() {
  if (!IsTestActive) return;
  const double elapsed = engine::Time::time() - _testStartTime;
  // Written as a negation so that a NaN is caught as well as zero, before the division below.
  if (!(elapsed > 0.0)) {
    IsTestActive = false;
    engine::Log::Warning(
        "DynamicSettings: the frame-rate test ended before any game time passed; no verdict");
    return;
  }
  const float average = static_cast<float>(_frameCountAvg / elapsed);
  // Clamped before the cast: a tiny elapsed time must not overflow the integer.
  const auto shown = static_cast<std::int64_t>(std::min(average, 1e9f));
  engine::Log::Info("AverageFPS:" + std::to_string(shown));
  // 151 frames in 5 seconds average 30.2 and pass a minimum of 30; the unclamped average is
  // compared, not the logged whole number.
  const bool passed = average > static_cast<float>(MinRequiredFPS);
  // Both entries are written before the raise, so a listener that calls Initialize or StartTest
  // with the same minimum already meets this verdict.
  SetSavedTestResult(passed ? TestResult::Passed : TestResult::Failed);
  SetSavedTestMinRequiredFPS(MinRequiredFPS);
  // Ended before the raise, so a listener that starts another test is not undone afterwards.
  IsTestActive = false;
  OnTestFinished.Raise(passed);
}

}  // namespace vowline::utilities
