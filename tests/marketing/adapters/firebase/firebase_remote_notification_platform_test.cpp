// The remote notification adapter over the sandbox's messaging client: handlers go on only once the
// client is ready and notifications are authorised, and once however often authorisation is heard;
// pushes and the token are logged without their contents; topics follow channels with their
// completion lines; the registry entry.

#include "marketing/adapters/firebase/firebase_remote_notification_platform.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "marketing/adapters/firebase/firebase_sdk_controller.h"
#include "marketing/core/marketing_platforms.h"
#include "platform/services/firebase/firebase_messaging.h"
#include "platform/services/sandbox_services.h"
#include "tests/marketing/marketing_test.h"
#include "tests/marketing/sandbox_in_world.h"

namespace vowline::marketing::testing {
namespace {

using engine::LogSeverity;
using services::firebase::TaskError;
using services::firebase::TaskResult;
using services::firebase::TaskStatus;

// First line of the message a received push writes. Tests count log lines holding it, so one push
// should add exactly one.
constexpr const char* kReceived = "Firebase remote notification received.";

class FirebaseRemoteNotificationPlatformTest : public MarketingTest {
 protected:
  // The controller's state is static and outlives a test, so it is cleared here as well as in
  // TearDown.
  FirebaseRemoteNotificationPlatformTest() { FirebaseSDKController::ResetForTests(); }
  void TearDown() override {
    // The adapter goes first, while the messaging client it may still be subscribed to exists. The
    // world's service pointer is cleared before the sandbox behind it is destroyed.
    platform.reset();
    FirebaseSDKController::ResetForTests();
    World().SetService<services::ServiceClients>(nullptr);
    sandbox.reset();
    MarketingTest::TearDown();
  }

  // The sandbox on `messaging` (its "firebaseMessaging" member) and the adapter made, not started.
  FirebaseRemoteNotificationPlatform& Make(std::string_view messaging) {
    // The text is pasted in unquoted, so it must be a JSON value itself: "{}" gives
    // {"firebaseMessaging": {}}.
    StartSandboxInWorld(World(), data.Path(),
                        std::string(R"({"firebaseMessaging": )") + std::string(messaging) + "}", sandbox,
                        clients);
    // The controller needs its clients before any test calls Initialize on the adapter, because
    // the SDK start goes through them.
    FirebaseSDKController::SetClients(clients.firebase, clients.firebaseAnalytics);
    platform = std::make_unique<FirebaseRemoteNotificationPlatform>(Host(), settings, true);
    return *platform;
  }
  // Checks the condition before each frame, so one that already holds costs no frame. Running out
  // of frames is not reported, which is why callers assert the condition again afterwards.
  void StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) Step();
  }
  // Counts log lines, not occurrences: a line holding the text twice adds one.
  std::size_t Count(std::string_view text) const {
    std::size_t n = 0;
    for (const engine::LogLine& l : log.Lines()) n += l.message.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  // Reads the sandbox's event log back from disk and keeps the messaging entries for exactly this
  // op, in file order. Entries with a "result" member are left out, so a call is not counted again
  // for its outcome.
  std::vector<nlohmann::json> Calls(std::string_view op) {
    std::vector<nlohmann::json> calls;
    std::ifstream file(data.Path() / "sandbox-events.jsonl");
    for (std::string text; std::getline(file, text);) {
      // The false argument makes the parser return a discarded value for malformed text instead of
      // throwing.
      const auto line = nlohmann::json::parse(text, nullptr, false);
      if (line.value("service", "") == "firebaseMessaging" && line.value("op", "") == op &&
          !line.contains("result"))
        calls.push_back(line);
    }
    return calls;
  }

  std::unique_ptr<services::SandboxServices> sandbox;
  services::ServiceClients clients;
  std::unique_ptr<FirebaseRemoteNotificationPlatform> platform;
};

TEST_F(FirebaseRemoteNotificationPlatformTest, AuthorisationBeforeTheClientIsReadyWaitsForIt) {
  // Two pushes: one with a notification block at delay 2, and one at 2.5 that carries data only
  // and must leave no line in the log.
  FirebaseRemoteNotificationPlatform& p = Make(R"({"token": "fcm-secret-token", "tokenDelay": 0,
      "messages": [{"delay": 2, "from": "/topics/game_channel0", "link": "https://example.com/x",
                    "data": {"reward": "gems"},
                    "notification": {"title": "Come back", "body": "Your ring waits", "channelId": "game_channel0"}},
                   {"delay": 2.5, "data": {"silent": "yes"}}]})");
  // Authorisation comes before Initialize here. The adapter has to remember it and attach once the
  // start completes, without a second call.
  p.Authorized();
  EXPECT_FALSE(p.HandlersAttached()) << "the client is not ready yet";
  EXPECT_EQ(Count("platform authorized."), 0u);
  p.Initialize(true);
  EXPECT_TRUE(log.Contains("Firebase, remote notification starting SDK initialize."));
  StepUntil([&] { return p.IsInitialized; });
  ASSERT_TRUE(p.IsInitialized);
  EXPECT_TRUE(p.HandlersAttached());
  EXPECT_EQ(Count("Firebase remote notification platform authorized."), 1u);
  EXPECT_TRUE(log.Contains("Firebase, remote notification initialized."));
  p.Authorized();  // a later permission answer: the handlers stay attached once
  // Enough frames to pass both message delays. Had the second Authorized subscribed again, the
  // push would be logged twice and the count below would be 2.
  Step(240);

  EXPECT_EQ(Count(kReceived), 1u) << "once for the shown message, nothing for the data-only one";
  // Title, body, link and data values are masked, while the channel id, the topic and the data
  // keys stay readable. The text is matched as one message, so the order of its parts is fixed
  // too.
  const std::string expected = std::string(kReceived) +
                               "\nNotification\nTitle: ***\nBody: ***\nAndroid channel_id: game_channel0\n"
                               "From: /topics/game_channel0\nLink: ***\nData:\n   reward : ***";
  EXPECT_TRUE(log.Contains(expected));
  EXPECT_TRUE(log.Contains("Firebase, received a registration token."));
  // Searches every line logged so far, not just the push's own, so a token or message text leaking
  // from another step also fails.
  for (const engine::LogLine& l : log.Lines()) {
    EXPECT_EQ(l.message.find("fcm-secret-token"), std::string::npos) << l.message;
    EXPECT_EQ(l.message.find("Your ring waits"), std::string::npos) << l.message;
    EXPECT_EQ(l.message.find("gems"), std::string::npos) << l.message;
  }
  // Only a lower bound: the test fixes that attaching makes this call, not how many times.
  EXPECT_GE(Calls("SetTokenRegistrationOnInitEnabled").size(), 1u);

  p.Unauthorized();
  EXPECT_FALSE(p.HandlersAttached());
  EXPECT_TRUE(log.Contains("Firebase remote notification platform unauthorized."));
  // Asks the client itself, so a flag that was cleared without really unsubscribing would be
  // caught.
  EXPECT_EQ(clients.firebaseMessaging->MessageReceived.SubscriberCount(), 0u);
}

TEST_F(FirebaseRemoteNotificationPlatformTest, WithoutAuthorisationTheStartAttachesNothing) {
  FirebaseRemoteNotificationPlatform& p =
      Make(R"({"messages": [{"delay": 0.5, "notification": {"title": "T", "body": "B"}}]})");
  p.Initialize(false);
  StepUntil([&] { return p.IsInitialized; });
  ASSERT_TRUE(p.IsInitialized);
  // The message's delay of 0.5 passes in these frames with nobody listening, so it is waiting when
  // authorisation comes.
  Step(120);
  EXPECT_FALSE(p.HandlersAttached());
  EXPECT_EQ(Count(kReceived), 0u);
  // Token registration belongs to the authorised path: a start without permission must not ask for
  // it.
  EXPECT_TRUE(Calls("SetTokenRegistrationOnInitEnabled").empty());
  // The reverse order of the first test: with the client ready, Authorized attaches by itself and
  // no further Initialize is needed.
  p.Authorized();  // now ready: the held message comes to the new listener
  Step(10);
  EXPECT_EQ(Count(kReceived), 1u);
}

TEST_F(FirebaseRemoteNotificationPlatformTest, TopicsFollowChannelsWithTheirCompletionLines) {
  // Topic calls take 0.1 to complete, and those for game_channel0 are set to fail, so one run
  // shows both a failure and a success.
  FirebaseRemoteNotificationPlatform& p =
      Make(R"({"delay": 0.1, "topicFailures": {"game_channel0": "InvalidTopicName"}})");
  p.SubscribeNotificationChannels({GameNotificationChannel("game_channel0", "Default", "d"),
                                   GameNotificationChannel("events", "Events", "e")});
  p.UnsubscribeNotificationChannels({"events"});
  // The search is case sensitive, so "SubscribeAsync_" does not match "UnsubscribeAsync_". For the
  // same reason the unsubscribe line cannot satisfy the check for "SubscribeAsync_events
  // completed" below.
  EXPECT_EQ(Count("SubscribeAsync_"), 0u) << "completions come on a later frame, never inside the call";
  Step(30);
  // Calls compares the whole op name, so the unsubscribe is not among these. The two entries keep
  // the order of the channel list.
  const auto subscribes = Calls("Subscribe");
  ASSERT_EQ(subscribes.size(), 2u);
  EXPECT_EQ(subscribes[0]["args"]["topic"], "game_channel0");
  EXPECT_EQ(subscribes[1]["args"]["topic"], "events");
  EXPECT_TRUE(log.Contains(LogSeverity::Error, "SubscribeAsync_game_channel0 encounted an error."));
  EXPECT_TRUE(log.Contains(LogSeverity::Error,
                           "Error.InvalidTopicName: Subscribing to the topic game_channel0 failed."));
  EXPECT_FALSE(log.Contains("One or more errors occurred.")) << "the wrapper stands for its errors";
  // The failed topic gives two lines: the heading with the operation's name, and the one nested
  // error with its code.
  EXPECT_EQ(log.Count(LogSeverity::Error), 2u);
  EXPECT_TRUE(log.Contains(LogSeverity::Info, "SubscribeAsync_events completed"));
  EXPECT_TRUE(log.Contains(LogSeverity::Info, "UnsubscribeAsync_events completed"));
}

TEST_F(FirebaseRemoteNotificationPlatformTest, CompletionReportsEveryOutcome) {
  // A cancelled task counts as not completed, yet it is logged as Info because nothing went wrong.
  TaskResult cancelled{TaskStatus::Cancelled, {}};
  EXPECT_FALSE(FirebaseRemoteNotificationPlatform::LogTaskCompletion(cancelled, "SubscribeAsync_a"));
  EXPECT_TRUE(log.Contains(LogSeverity::Info, "SubscribeAsync_a canceled."));
  // Nested errors are flattened; only the client's own errors name a code.
  TaskResult faulted{
      TaskStatus::Faulted,
      {TaskError{"outer",
                 std::nullopt,
                 {TaskError{"timed out", 4, {}},
                  TaskError{"wrap", std::nullopt, {TaskError{"plain failure", std::nullopt, {}}}}}}}};
  EXPECT_FALSE(FirebaseRemoteNotificationPlatform::LogTaskCompletion(faulted, "UnsubscribeAsync_b"));
  std::vector<std::string> errors;
  for (const engine::LogLine& l : log.Lines()) {
    if (l.severity != LogSeverity::Error) continue;
    // Looks for the "] " that closes the "[Fr:" part and steps over its two characters to the
    // message. The text ends at the next " | "; if there is none, the length is huge and substr
    // stops at the end of the line.
    const std::size_t start = l.message.find("] ", l.message.find("[Fr:")) + 2;  // past the line's prefix
    errors.push_back(l.message.substr(start, l.message.find(" | ", start) - start));
  }
  // The heading comes first, then the innermost errors in tree order. An exact comparison also
  // proves that "outer" and "wrap" add no lines.
  EXPECT_EQ(errors, (std::vector<std::string>{"UnsubscribeAsync_b encounted an error.",
                                              "Error.Timeout: timed out", "plain failure"}));
  // A default TaskResult stands for a task that completed, the one outcome that returns true.
  EXPECT_TRUE(FirebaseRemoteNotificationPlatform::LogTaskCompletion(TaskResult{}, "SubscribeAsync_c"));
}

TEST_F(FirebaseRemoteNotificationPlatformTest, TheSettingsNameTheAdapter) {
  // Called for the sandbox and clients it sets up. The adapter under test is the second one, made
  // below through the registry by its type name.
  Make("{}");
  RegisterFirebaseRemoteNotificationPlatform();
  auto made = CreatePlatform<RemoteNotificationPlatformBase>(FirebaseRemoteNotificationPlatform::kTypeName,
                                                             "", Host(), settings, false);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->PlatformID(), "Firebase");
  // The last argument of CreatePlatform was false, and it has to reach the adapter through the
  // registered factory.
  EXPECT_FALSE(made->IsEnabled);
  EXPECT_FALSE(made->AndroidCustomActivity().empty());
}

}  // namespace
}  // namespace vowline::marketing::testing
