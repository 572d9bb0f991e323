// The sandbox's Firebase clients: the shared dependency check, Remote Config's defaults, fetches and
// activation with the last-fetch record, and Cloud Messaging's token, push messages and topics.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/services/firebase/sandbox_firebase_analytics.h"
#include "platform/services/firebase/sandbox_firebase_app.h"
#include "platform/services/firebase/sandbox_messaging.h"
#include "platform/services/firebase/sandbox_remote_config.h"
#include "tests/platform/services/sandbox_fixture.h"

namespace vowline::services::firebase {
namespace {

using namespace std::chrono_literals;

// Drives the Firebase clients of one sandbox through the fixture's services and steps frames until
// their callbacks have run. The helpers turn Remote Config's asynchronous steps into plain calls,
// so that a test can set defaults, fetch and activate in that order and read values in between.
// Messaging tests subscribe to the client's events and count the frames until something arrives.
// At 60 frames a second, half a second is 30 frames and the default delay of a quarter second is
// 15.
class SandboxFirebaseTest : public SandboxFixture {
 protected:
  FirebaseRemoteConfig& RemoteConfig() { return services->FirebaseRemoteConfig(); }
  FirebaseMessaging& Messaging() { return services->FirebaseMessaging(); }

  // Runs one asynchronous step to its end.
  TaskResult Fetch() {
    std::optional<TaskResult> result;
    // A cache expiration of zero asks for a new fetch each time. With a longer one, a second fetch
    // could be served from the last and leave nothing to activate.
    RemoteConfig().Fetch(0s, [&](const TaskResult& r) { result = r; });
    StepUntil([&] { return result.has_value(); });
    // If the wait ends with no answer, the test sees a cancelled task rather than reading an empty
    // optional.
    return result.value_or(TaskResult{TaskStatus::Cancelled, {}});
  }
  // Gives the callback's flag, which tells whether fetched values newly took effect, and not the
  // status of the task. No answer counts as false.
  bool Activate() {
    std::optional<bool> activated;
    RemoteConfig().Activate([&](const TaskResult&, bool a) { activated = a; });
    StepUntil([&] { return activated.has_value(); });
    return activated.value_or(false);
  }
  void SetDefaults(const RemoteConfigDefaults& defaults) {
    bool done = false;
    RemoteConfig().SetDefaults(defaults, [&](const TaskResult&) { done = true; });
    // Values read before the completion would not see the new defaults, so the helper waits for
    // it.
    StepUntil([&] { return done; });
  }
};

TEST_F(SandboxFirebaseTest, TheDependencyCheckAnswersWithTheConfiguredStatus) {
  for (const char* status : {"Available", "UnavailableUpdateRequired"}) {
    SCOPED_TRACE(status);
    StartSandbox(std::string(R"({"firebase": {"delay": 0.5, "dependencyStatus": ")") + status + "\"}}");
    std::vector<DependencyStatus> answers;
    services->Firebase().CheckAndFixDependencies([&](DependencyStatus s) { answers.push_back(s); });
    // StepUntil returns the number of frames it took: 0.5 seconds at 60 frames a second is 30.
    EXPECT_EQ(StepUntil([&] { return !answers.empty(); }), 30);
    EXPECT_EQ(engine::EnumName(answers.at(0)), status);
  }
  StartSandbox(R"({"firebase": {"ready": false}})");
  bool answered = false;
  services->Firebase().CheckAndFixDependencies([&](DependencyStatus) { answered = true; });
  // With "ready" false the check has no answer at all, not even a failing status. 600 frames are
  // ten seconds, far beyond any delay used here.
  Step(600);
  EXPECT_FALSE(answered);
}

// Follows each key through the three sources. "Cooldown" has the default 30 and reads 45 only
// after fetch and activation, while "Name" starts from the cached "exp-a", which beats its default
// "none", and then becomes "exp-b".
TEST_F(SandboxFirebaseTest, ValuesReadFromActivatedFetchesThenDefaultsThenEmpty) {
  StartSandbox(
      R"({"firebaseRemoteConfig": {"values": {"Cooldown": 45, "Ratio": 0.5, "On": true, "Name": "exp-b"},
                                            "cachedValues": {"Name": "exp-a"}}})");
  SetDefaults({{"Cooldown", std::int64_t{30}}, {"Ratio", 0.25}, {"Name", std::string("none")}});
  EXPECT_EQ(RemoteConfig().GetValue("Cooldown").StringValue(), "30");
  EXPECT_EQ(RemoteConfig().GetValue("Ratio").StringValue(), "0.25");
  EXPECT_EQ(RemoteConfig().GetValue("Name").StringValue(), "exp-a") << "activated in an earlier session";
  // A key found in no source reads as empty text and is not an error.
  EXPECT_EQ(RemoteConfig().GetValue("Unknown").StringValue(), "");

  EXPECT_TRUE(Fetch().IsCompleted());
  EXPECT_EQ(RemoteConfig().GetValue("Cooldown").StringValue(), "30") << "fetched, not yet activated";
  EXPECT_TRUE(Activate());
  // Activating uses up the fetched values, so a second call without a fetch in between reports
  // false, though the values stay in effect.
  EXPECT_FALSE(Activate()) << "nothing new to activate";
  EXPECT_EQ(RemoteConfig().GetValue("Cooldown").LongValue(), 45);
  EXPECT_EQ(RemoteConfig().GetValue("Ratio").StringValue(), "0.5");
  EXPECT_EQ(RemoteConfig().GetValue("On").StringValue(), "true");
  EXPECT_EQ(RemoteConfig().GetValue("Name").StringValue(), "exp-b");
}

TEST_F(SandboxFirebaseTest, DefaultsTakeEffectWhenSettingThemCompletes) {
  StartSandbox();
  bool done = false;
  // Calls the client directly, because the SetDefaults helper would step to the completion and
  // hide the moment before it.
  RemoteConfig().SetDefaults({{"Flag", true}}, [&](const TaskResult& r) { done = r.IsCompleted(); });
  EXPECT_EQ(RemoteConfig().GetValue("Flag").StringValue(), "");
  Step(15);
  EXPECT_TRUE(done);
  EXPECT_EQ(RemoteConfig().GetValue("Flag").StringValue(), "true");
}

TEST_F(SandboxFirebaseTest, EachFetchOutcomeEndsTheTaskAndFillsTheRecord) {
  struct Case {
    const char* outcome;
    TaskStatus status;
    LastFetchStatus record;
    LastFetchFailureReason reason;
  };
  // The task's status and the record can differ. "Pending" completes the task and yet leaves the
  // record pending with nothing to activate, and "Cancelled" leaves the record as pending as
  // before any fetch.
  const Case cases[] = {
      {"Success", TaskStatus::Completed, LastFetchStatus::Success, LastFetchFailureReason::None},
      {"Failure", TaskStatus::Faulted, LastFetchStatus::Failure, LastFetchFailureReason::Error},
      {"Throttled", TaskStatus::Faulted, LastFetchStatus::Failure, LastFetchFailureReason::Throttled},
      {"Pending", TaskStatus::Completed, LastFetchStatus::Pending, LastFetchFailureReason::None},
      {"Cancelled", TaskStatus::Cancelled, LastFetchStatus::Pending, LastFetchFailureReason::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    // Each case gets the same throttle time, failure message and values, so only the outcome
    // decides which of them show.
    StartSandbox(std::string(R"({"firebaseRemoteConfig": {"fetch": ")") + c.outcome +
                 R"(", "throttleSeconds": 30, "failureMessage": "server down", "values": {"K": "v"}}})");
    const TaskResult result = Fetch();
    EXPECT_EQ(result.status, c.status);
    // A copy taken before the activation below, so its times are those the fetch left.
    const ConfigInfo info = RemoteConfig().Info();
    EXPECT_EQ(info.LastFetchStatus, c.record);
    EXPECT_EQ(info.LastFetchFailureReason, c.reason);
    // Has to stay between the fetch and the reading of the clock below, which subtracts the
    // quarter second this takes. It takes as long when there is nothing to activate.
    EXPECT_EQ(Activate(), c.record == LastFetchStatus::Success);
    EXPECT_EQ(RemoteConfig().GetValue("K").StringValue(), c.record == LastFetchStatus::Success ? "v" : "");
    // The fetch ended one activation (a quarter of a second) ago.
    const auto fetched = services->Runtime().Now() - 250ms;
    if (c.record == LastFetchStatus::Success) {
      // The clock moves in whole frames of a sixtieth of a second, so the times are compared
      // within a millisecond instead of exactly.
      EXPECT_LT(abs(info.FetchTime - fetched), 1ms);
    }
    if (c.reason == LastFetchFailureReason::Throttled) {
      // The throttling is counted from the end of the fetch: with "throttleSeconds" at 30 it ends
      // 30 seconds after that.
      EXPECT_LT(abs(info.ThrottledEndTime - (fetched + 30s)), 1ms);
    }
    if (c.reason == LastFetchFailureReason::Error) {
      EXPECT_EQ(result.errors.at(0).message, "server down");
    }
  }
}

TEST_F(SandboxFirebaseTest, AFetchWithinTheCacheExpirationServesTheLastOne) {
  StartSandbox(R"({"firebaseRemoteConfig": {"values": {"K": "v"}}})");
  ASSERT_TRUE(Fetch().IsCompleted());
  ASSERT_TRUE(Activate());
  std::optional<TaskResult> cached;
  // Only the activation's quarter second has passed since the first fetch, well within the hour
  // allowed here. The Fetch helper is no use for this, as it passes zero.
  RemoteConfig().Fetch(1h, [&](const TaskResult& r) { cached = r; });
  StepUntil([&] { return cached.has_value(); });
  EXPECT_TRUE(cached->IsCompleted());
  EXPECT_FALSE(Activate()) << "nothing was fetched anew";
  // The task completes like any other, so the log's "cached" member is what tells the two fetches
  // apart. back() is the later one.
  EXPECT_EQ(Results("firebaseRemoteConfig", "Fetch").back()["cached"], true);
}

TEST(ConfigValue, TheIntegerReadTakesASignAndDigitsOnly) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> value;
  };
  // The whole text must be the number: a leading space, a plus sign or a fraction fails the read.
  // 9223372036854775807 is the largest value that fits, and one more gives no value instead of
  // wrapping round.
  for (const Case c : {Case{"42", 42}, Case{"-7", -7}, Case{"0", 0}, Case{"9223372036854775807", INT64_MAX},
                       Case{"9223372036854775808", std::nullopt}, Case{"", std::nullopt},
                       Case{"abc", std::nullopt}, Case{"1.5", std::nullopt}, Case{" 1", std::nullopt},
                       Case{"true", std::nullopt}, Case{"+1", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    std::string failure;
    EXPECT_EQ(ConfigValue(c.text).LongValue(&failure), c.value);
    // Either a value or a failure text comes back, never both and never neither.
    EXPECT_EQ(failure.empty(), c.value.has_value());
    if (!c.value) {
      // The failure quotes the text that was read. For empty text this looks for two quotation
      // marks side by side.
      EXPECT_NE(failure.find(std::string("\"") + c.text + "\""), std::string::npos) << failure;
    }
  }
}

TEST_F(SandboxFirebaseTest, TheTokenComesOnceRegistrationIsOnAndWaitsForAListener) {
  StartSandbox(R"({"firebaseMessaging": {"token": "tok-1", "tokenDelay": 0.5}})");
  std::vector<std::string> tokens;
  Step(60);
  Messaging().SetTokenRegistrationOnInitEnabled(true);
  Messaging().SetTokenRegistrationOnInitEnabled(true);  // asked once
  // The token's delay of 0.5 seconds ends after 30 of these 120 frames, so from then on only the
  // missing listener holds it back.
  Step(120);
  EXPECT_TRUE(Results("firebaseMessaging", "TokenReceived").empty()) << "held: nobody listens yet";
  Messaging().TokenReceived.Subscribe([&](const std::string& t) { tokens.push_back(t); });
  Step();
  // Twice the token's delay, so that a second token from the repeated request above would show up
  // in the list.
  Step(60);
  EXPECT_EQ(tokens, std::vector<std::string>{"tok-1"});
  // The log masks the value because its member is named "token"; the listener got the real text.
  EXPECT_EQ(Results("firebaseMessaging", "TokenReceived").at(0), (nlohmann::json{{"token", "***"}}));
}

TEST_F(SandboxFirebaseTest, PushMessagesArriveAtTheirMomentsAsConfigured) {
  StartSandbox(R"({"firebaseMessaging": {"messages": [
      {"delay": 1, "from": "/topics/game_channel0", "link": "https://example.com/x", "data": {"a": "1", "b": 2},
       "notification": {"title": "T", "body": "B", "channelId": "game_channel0"}},
      {"delay": 2, "data": {"silent": "yes"}}]}})");
  std::vector<FirebaseMessage> received;
  Messaging().MessageReceived.Subscribe([&](const FirebaseMessage& m) { received.push_back(m); });
  // The first message is due one second after the start, which is 60 frames.
  EXPECT_EQ(StepUntil([&] { return !received.empty(); }), 60);
  // Refers into the vector, so it may be used only until the second message arrives: push_back can
  // move the elements.
  const FirebaseMessage& first = received.at(0);
  EXPECT_EQ(first.from, "/topics/game_channel0");
  EXPECT_EQ(first.link, "https://example.com/x");
  // Message data is text on both sides, so the configured number 2 arrives as "2".
  EXPECT_EQ(first.data, (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
  ASSERT_TRUE(first.notification);
  EXPECT_EQ(first.notification->title, "T");
  EXPECT_EQ(first.notification->body, "B");
  EXPECT_EQ(first.notification->android->channelId, "game_channel0");
  // Both delays count from the start, not from the message before: 2 seconds less the 1 already
  // passed leaves 60 frames.
  EXPECT_EQ(StepUntil([&] { return received.size() > 1; }), 60);
  EXPECT_FALSE(received[1].notification) << "data-only";
  EXPECT_FALSE(received[1].link);
}

TEST_F(SandboxFirebaseTest, ATopicConfiguredToFailFaultsWithTheMessagingCode) {
  StartSandbox(R"({"firebaseMessaging": {"topicFailures": {"game_channel0": "Timeout"}}})");
  std::vector<TaskResult> results;
  const auto keep = [&](const TaskResult& r) { results.push_back(r); };
  Messaging().Subscribe("game_channel0", keep);
  Messaging().Subscribe("game_channel1", keep);
  // The same topic as the failing one. The configured failure concerns subscribing only, so this
  // completes.
  Messaging().Unsubscribe("game_channel0", keep);
  Step(15);
  ASSERT_EQ(results.size(), 3u);
  ASSERT_TRUE(results[0].IsFaulted());
  // The messaging code sits one level down, in the inner error of the task's first error. Code
  // that looks only at the outer error would miss it.
  const TaskError& underlying = results[0].errors.at(0).inner.at(0);
  EXPECT_EQ(underlying.errorCode, static_cast<int>(MessagingError::Timeout));
  EXPECT_NE(underlying.message.find("game_channel0"), std::string::npos);
  EXPECT_TRUE(results[1].IsCompleted());
  EXPECT_TRUE(results[2].IsCompleted());
  EXPECT_EQ(Results("firebaseMessaging", "Subscribe").at(0)["code"], "Timeout");
}

// What the analytics service would refuse, one fault a text; a good event or property has none.
TEST(SandboxFirebaseAnalyticsRefusals, EachFaultOfAnEventOrPropertyIsNamed) {
  using A = SandboxFirebaseAnalytics;
  const std::string longName(A::kMaxEventNameLength + 1, 'a');
  const std::vector<FirebaseParameter> good{{"LevelID", std::string("12 ManPlaying")},
                                            {"Coins", std::int64_t{3}}};
  EXPECT_TRUE(A::EventViolations("LevelEvent", good).empty());
  // The limit itself is still allowed: 40 characters pass and the 41 of longName do not.
  EXPECT_TRUE(A::EventViolations(std::string(A::kMaxEventNameLength, 'a'), {}).empty());
  struct Case {
    std::string name;
    std::vector<FirebaseParameter> parameters;
    const char* fault;
  };
  std::vector<FirebaseParameter> many;
  // i runs from 0 to 25, which gives 26 parameters, one more than allowed.
  for (std::size_t i = 0; i <= A::kMaxEventParameters; ++i) many.push_back({"p" + std::to_string(i), 1.0});
  // Reserved prefixes are matched whatever their case: "Google_level" is refused for 'google_'. A
  // hyphen is refused as well, unlike in Facebook's event names.
  for (const Case& c :
       {Case{"", {}, "the event name is empty"}, Case{longName, {}, "is longer than 40 characters"},
        Case{"Level-Event", {}, "holds characters other than letters, digits and underscores"},
        Case{"1stLevel", {}, "does not begin with a letter"},
        Case{"firebase_level", {}, "begins with the reserved prefix 'firebase_'"},
        Case{"Google_level", {}, "begins with the reserved prefix 'google_'"},
        Case{"ga_session", {}, "begins with the reserved prefix 'ga_'"},
        Case{"Level", many, "it has 26 parameters, more than 25"},
        Case{"Level", {{"Level ID", std::int64_t{1}}}, "the parameter name 'Level ID' holds"},
        Case{"Level",
             {{"Note", std::string(A::kMaxParameterValueLength + 1, 'x')}},
             "the value of 'Note' is longer than 100 characters"}}) {
    SCOPED_TRACE(c.fault);
    const auto faults = A::EventViolations(c.name, c.parameters);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
  }
  EXPECT_TRUE(
      A::UserPropertyViolations("ABTestCohort", std::string(A::kMaxUserPropertyValueLength, 'c')).empty());
  // For user properties, names and values have limits of their own, and the reserved prefixes hold
  // for the name too. Each call here breaks one rule.
  EXPECT_EQ(A::UserPropertyViolations(std::string(A::kMaxUserPropertyNameLength + 1, 'p'), "v").size(), 1u);
  EXPECT_EQ(A::UserPropertyViolations("Cohort", std::string(A::kMaxUserPropertyValueLength + 1, 'c')).size(),
            1u);
  EXPECT_EQ(A::UserPropertyViolations("firebase_cohort", "v").size(), 1u);
}

// A refused call is still recorded; each fault adds one warning and one refused result line.
TEST_F(SandboxFirebaseTest, ARefusedEventIsRecordedWithOneRefusalPerFault) {
  StartSandbox();
  const std::vector<FirebaseParameter> parameters{{"ga_id", std::int64_t{1}}};
  services->FirebaseAnalytics().LogEvent("1st-Event", parameters);
  services->FirebaseAnalytics().LogEvent("GoodEvent", std::span<const FirebaseParameter>{});
  // 40 characters are over the limit for a property's value, which adds one refusal under its own
  // operation.
  services->FirebaseAnalytics().SetUserProperty("Cohort", std::string(40, 'c'));
  Step();
  const auto refused = Results("firebaseAnalytics", "LogEvent");
  ASSERT_EQ(refused.size(), 3u);  // the characters, the first letter, the parameter's prefix
  for (const auto& result : refused) EXPECT_TRUE(result.contains("refused")) << result.dump();
  EXPECT_EQ(Results("firebaseAnalytics", "SetUserProperty").size(), 1u);
  // Three warnings from the event and one from the user property; "GoodEvent" adds none.
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 4u);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning,
                           "Sandbox: firebaseAnalytics would refuse the event '1st-Event': the event name"));
}

}  // namespace
}  // namespace vowline::services::firebase
