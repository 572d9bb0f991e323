#pragma once
// The frame-rate test: counts frames over a stretch of game time, decides whether the device reaches
// a required minimum frame rate, remembers the verdict across launches in the preference store and
// tells its listeners. It changes no setting itself; a listener decides what to lower.
//
// A stored verdict stands for as long as the required minimum stays the same: Initialize with that
// minimum hands the stored verdict to the listeners at once and no new test is needed. A different
// minimum makes a test required again; the old verdict stays stored until a new test replaces it.

#include <functional>
#include <string_view>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace vowline::utilities {

class DynamicSettings : public engine::Component {
 public:
  enum class TestResult { None = 0, Failed = 1, Passed = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(TestResult, None, Failed, Passed)

  using TestFinishedHandler = std::function<void(bool testPassed)>;

  static constexpr std::string_view kSavedTestResultKey = "DynamicSettingsSavedTestResult";
  static constexpr std::string_view kSavedTestMinRequiredFPSKey = "DynamicSettingsSavedTestMinRequiredFPS";

  bool IsTestActive = false;
  int MinRequiredFPS = 0;
  float TestDuration = 0.0f;  // seconds of game time; 0 runs until StopTest

  // Raised by Initialize (a stored verdict) and by StopTest (a fresh one).
  engine::Event<bool> OnTestFinished;

  // The test stops itself once TestDuration has passed.
  bool IsSelfFinishedTest() const;
  // A verdict is stored for the current minimum.
  bool IsTestNotRequired() const;

  // Read from and written to the preference store on every access. A stored value that is no
  // verdict reads as None, so a damaged entry only makes a new test required.
  static TestResult SavedTestResult();
  static void SetSavedTestResult(TestResult result);
  static int SavedTestMinRequiredFPS();
  static void SetSavedTestMinRequiredFPS(int fps);

  // Stores both values; raises OnTestFinished at once when a verdict is stored for this minimum.
  // Never starts a test.
  void Initialize(int minRequiredFPS, float testDuration);
  // Does nothing when no test is required.
  void StartTest();
  // Ends an active test and publishes its verdict: passed when the average frame rate is above the
  // minimum (an average equal to it fails). A test that saw no game time pass has measured nothing:
  // it ends with a warning and no verdict. Does nothing when no test is active.
  void StopTest();

 protected:
  void Update() override;

 private:
  double _testStartTime = 0.0;
  int _frameCountAvg = 0;
};

}  // namespace vowline::utilities
