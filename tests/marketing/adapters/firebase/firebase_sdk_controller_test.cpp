// The shared Firebase start: one dependency check for every caller, waiters answered once, callers
// after the check answered at once, and a failed check answering everyone instead of leaving them
// waiting.

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "marketing/adapters/firebase/firebase_sdk_controller.h"
#include "marketing/core/sdk_log.h"
#include "platform/services/firebase/firebase_analytics.h"
#include "platform/services/firebase/firebase_app.h"
#include "tests/support/test_world.h"

namespace vowline::marketing {
namespace {

using services::firebase::DependencyStatus;

// Holds the check's answer until the test gives it, as the client answers in a later frame.
struct FakeApp : services::firebase::FirebaseApp {
  // Counts requests, so a test can prove that several callers shared one check.
  int checks = 0;
  // Holds one answer only: a second check before Answer would replace the first callback.
  std::function<void(DependencyStatus)> pending;
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> onComplete) override {
    ++checks;
    pending = std::move(onComplete);
  }
  // Empties `pending` before running the callback, so the callback may start a new check without
  // its answer being wiped afterwards. A check must be waiting: calling an empty std::function
  // throws.
  void Answer(DependencyStatus status) { std::exchange(pending, {})(status); }
};

struct FakeAnalytics : services::firebase::FirebaseAnalytics {
  // Empty means the setter was never called, which the failure test must tell apart from an
  // explicit false.
  std::optional<bool> collection;
  void SetAnalyticsCollectionEnabled(bool enabled) override { collection = enabled; }
  void SetUserProperty(std::string_view, std::string_view) override {}
  void LogEvent(std::string_view) override {}
  void LogEvent(std::string_view, std::span<const services::firebase::FirebaseParameter>) override {}
};

class FirebaseStart : public testing::WorldTest {
 protected:
  FirebaseStart() {
    // The tests look for Info lines, so the level is lowered for them and set to Error again in
    // the destructor.
    SDKLog::SetLogLevel(LogLevel::Info);
    FirebaseSDKController::ResetForTests();
    FirebaseSDKController::SetClients(&app, &analytics);
  }
  ~FirebaseStart() override {
    // The destructor's body runs before the members are destroyed, so the controller is reset
    // while the fakes it points to still exist.
    FirebaseSDKController::ResetForTests();
    SDKLog::SetLogLevel(LogLevel::Error);
  }
  // Each answer is appended, so the vector shows how many callers were answered as well as what
  // they were told.
  FirebaseSDKController::CompleteCallback Record() {
    return [this](bool ready) { answers.push_back(ready); };
  }

  FakeApp app;
  FakeAnalytics analytics;
  std::vector<bool> answers;
};

TEST_F(FirebaseStart, OneCheckServesEveryCallerAndSetsCollectionFromTheFirst) {
  FirebaseSDKController::Initialize(false, Record());
  FirebaseSDKController::Initialize(true, Record());  // while the check runs: waits
  // An empty callback is allowed. This caller adds nothing to `answers`, so three calls give two
  // entries below.
  FirebaseSDKController::Initialize(true, {});
  EXPECT_EQ(app.checks, 1);
  EXPECT_EQ(FirebaseSDKController::InitializeStatus(), FirebaseInitializeStatus::InitializeWorking);
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Info,
                           "Firebase CheckAndFixDependenciesAsync method is being called."));

  app.Answer(DependencyStatus::Available);
  EXPECT_TRUE(FirebaseSDKController::IsInitialized());
  // The first caller passed false and the later two true: the first value is the one applied.
  EXPECT_EQ(analytics.collection, std::optional<bool>(false));
  EXPECT_EQ(answers, (std::vector<bool>{true, true}));
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Info, "Firebase Initialize Finished"));

  FirebaseSDKController::Initialize(true, Record());  // after the start: answered at once
  EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(app.checks, 1);
}

TEST_F(FirebaseStart, AFailedCheckAnswersEveryWaiterAndEveryLaterCallerNotReady) {
  FirebaseSDKController::Initialize(true, Record());
  FirebaseSDKController::Initialize(true, Record());
  app.Answer(DependencyStatus::UnavailableMissing);
  EXPECT_EQ(FirebaseSDKController::InitializeStatus(), FirebaseInitializeStatus::Failed);
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  // Collection is set only after a successful check; a failure leaves the analytics client
  // untouched.
  EXPECT_FALSE(analytics.collection.has_value());
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error,
                           "Could not resolve all Firebase dependencies: UnavailableMissing"));

  // The failure is remembered, so this caller hears false inside the call and no new check begins.
  FirebaseSDKController::Initialize(true, Record());
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(app.checks, 1) << "a failed start is not tried again in the same session";
}

TEST_F(FirebaseStart, WithoutClientsTheStartFailsAtOnce) {
  // Replaces the fakes given by the fixture. With no app client there is nothing to wait for, so
  // the answer comes before Initialize returns, along with a single error line.
  FirebaseSDKController::SetClients(nullptr, nullptr);
  FirebaseSDKController::Initialize(true, Record());
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 1u);
}

}  // namespace
}  // namespace vowline::marketing
