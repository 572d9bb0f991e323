// How each analytics adapter starts over its sandbox client: the order of its calls, when it reports
// readiness (the Facebook client already initialised by other code, the GameAnalytics adapter one
// frame after its client), the build text and the user's data-sharing permission, and the ways a
// start fails.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/application.h"
#include "tests/marketing/adapters/analytics/analytics_adapter_fixture.h"

namespace vowline::marketing::testing {
namespace {

using engine::LogSeverity;

using FirebaseAnalyticsStart = AnalyticsAdapterTest;
using FacebookAnalyticsStart = AnalyticsAdapterTest;
using GameAnalyticsStart = AnalyticsAdapterTest;

TEST_F(FirebaseAnalyticsStart, TheCohortPropertyIsSetBeforeTheAdapterReportsReadiness) {
  StartSandbox();
  firebase = std::make_unique<FirebaseAnalyticsPlatform>(Host(), settings);
  // What a listener sends the moment the adapter is ready reaches the client after the property.
  firebase->OnInitializeFinished.Subscribe([this] { firebase->LogGenericEvent("ReadyNow"); });
  // Passing false here is what the first expected call carries as its enabled argument.
  firebase->Initialize(false);
  Step();
  EXPECT_FALSE(firebase->IsInitialized);
  // The frame limit turns an adapter that never gets ready into a failed assertion below instead
  // of an endless loop.
  for (int i = 0; i < 60 && !firebase->IsInitialized; ++i) Step();
  ASSERT_TRUE(firebase->IsInitialized);
  Step();
  // Json is an ordered_json, whose objects compare equal only with their keys in the same order,
  // so "op" must come before "args" and "name" before "value" in these literals. Comparing the
  // whole vector also rules out extra calls.
  EXPECT_EQ(Calls("firebaseAnalytics"),
            (std::vector<Json>{
                {{"op", "SetAnalyticsCollectionEnabled"}, {"args", {{"enabled", false}}}},
                {{"op", "SetUserProperty"}, {"args", {{"name", "ABTestCohort"}, {"value", "CohortB"}}}},
                {{"op", "LogEvent"}, {"args", {{"name", "ReadyNow"}}}}}));
  EXPECT_TRUE(log.Contains("Firebase, analytics initialized."));
}

TEST_F(FacebookAnalyticsStart, StartsInOrderAndIsReadyWhenTheClientHasInitialised) {
  StartSandbox();
  facebook = std::make_unique<FacebookAnalyticsPlatform>(Host(), settings);
  facebook->Initialize(false);
  EXPECT_TRUE(log.Contains("Facebook, starting SDK initialize."));
  Step();
  EXPECT_FALSE(facebook->IsInitialized) << "the client answers after its delay";
  for (int i = 0; i < 60 && !facebook->IsInitialized; ++i) Step();
  ASSERT_TRUE(facebook->IsInitialized);
  Step();
  // Both permission switches are set after Init but before ActivateApp, so the activation already
  // runs under the user's choice.
  EXPECT_EQ(Ops("facebook"), (std::vector<std::string>{"Init", "SetAutoLogAppEventsEnabled",
                                                       "SetAdvertiserIdCollectionEnabled", "ActivateApp"}));
  // Init and ActivateApp are not expected to carry the flag, so the loop picks out the calls that
  // do and requires the false given to Initialize.
  for (const Json& call : Calls("facebook")) {
    if (call["args"].contains("enabled")) {
      EXPECT_EQ(call["args"]["enabled"], false) << call.dump();
    }
  }
  EXPECT_TRUE(log.Contains("Facebook, SDK initialized."));

  // Every permission change reaches both switches; every resume (not a pause) activates the app.
  facebook->DataSharableChanged(true);
  // The pause comes first so that an activation wrongly sent for it would show up in the count
  // below.
  facebook->ApplicationPaused(true);
  facebook->ApplicationPaused(false);
  Step();
  const auto calls = Calls("facebook");
  // Guards the size() - 3 index, which would wrap round on a shorter list.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[calls.size() - 3],
            (Json{{"op", "SetAutoLogAppEventsEnabled"}, {"args", {{"enabled", true}}}}));
  EXPECT_EQ(calls[calls.size() - 2],
            (Json{{"op", "SetAdvertiserIdCollectionEnabled"}, {"args", {{"enabled", true}}}}));
  EXPECT_EQ(calls.back()["op"], "ActivateApp");
  const auto ops = Ops("facebook");
  // One activation comes from the start and one from the resume; a third would mean that the pause
  // had activated the app as well.
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "ActivateApp"), 2);
  EXPECT_TRUE(log.Contains("Facebook, SDK already initialized, calling Activate App."));
}

// A client that other code has initialised already: the adapter is ready at once, with the user's
// permission on its switches, so its events are sent instead of waiting for ever.
TEST_F(FacebookAnalyticsStart, AnAlreadyInitialisedClientMakesTheAdapterReadyAtOnce) {
  StartSandbox(R"({"facebook": {"alreadyInitialized": true}})");
  facebook = std::make_unique<FacebookAnalyticsPlatform>(Host(), settings);
  int ready = 0;
  // Subscribed before Initialize because readiness is raised inside that call, and a later
  // listener would miss it.
  facebook->OnInitializeFinished.Subscribe([&] { ++ready; });
  facebook->Initialize(true);
  // Checked before any frame is stepped, which is what "at once" means here. The same count after
  // 30 more frames shows that readiness is not reported a second time.
  EXPECT_EQ(ready, 1);
  EXPECT_TRUE(log.Contains("Facebook, SDK already initialized."));
  Step(30);
  EXPECT_EQ(ready, 1);
  // Init is absent because the client needs no second initialisation, yet the switches and the
  // activation still follow in their usual order.
  EXPECT_EQ(Ops("facebook"), (std::vector<std::string>{"SetAutoLogAppEventsEnabled",
                                                       "SetAdvertiserIdCollectionEnabled", "ActivateApp"}));
}

TEST_F(FacebookAnalyticsStart, AFailedStartOrAMissingAppIdLeavesItNeverReady) {
  struct Case {
    const char* name;
    const char* sandbox;
    std::string appId;
    LogSeverity severity;
    const char* line;
  };
  // The two cases stop at different points: in the first the client is started and answers with a
  // failure, logged as an error, while in the second the adapter cancels by itself over the empty
  // id, logged as a warning.
  for (const Case& c : {Case{"the client fails", R"({"facebook": {"ready": false}})", "1234567890",
                             LogSeverity::Error, "Facebook, failed to initialize SDK."},
                        Case{"no app id", "{}", "", LogSeverity::Warning,
                             "Facebook, Facebook app id not set canceling initialization."}}) {
    SCOPED_TRACE(c.name);
    // The adapter goes before the sandbox whose clients it uses, the same order as in the
    // fixture's TearDown.
    facebook.reset();
    sandbox.reset();
    StartSandbox(c.sandbox);
    settings.SDKConfigs.FacebookAppId = c.appId;
    facebook = std::make_unique<FacebookAnalyticsPlatform>(Host(), settings);
    facebook->Initialize(true);
    // Gives the start as many frames as the successful one is allowed, so a late readiness would
    // still be noticed.
    Step(60);
    EXPECT_FALSE(facebook->IsInitialized);
    EXPECT_TRUE(log.Contains(c.severity, c.line));
  }
}

TEST_F(GameAnalyticsStart, StartsInOrderWithTheBuildTextAndIsReadyOneFrameAfterItsClient) {
  StartSandbox();
  gameAnalytics = std::make_unique<GameAnalyticsPlatform>(Host(), settings);
  gameAnalytics->Initialize(false);
  EXPECT_FALSE(gameAnalytics->IsInitialized) << "not in the frame of the start";
  Step();
  EXPECT_TRUE(gameAnalytics->IsInitialized) << "in the next one";
  EXPECT_TRUE(log.Contains("GameAnalytics, analytics initialized."));
  // The build text is the application version, a space and the cohort from the settings: version
  // 1.2 would give "1.2 CohortB".
  const std::string build = std::string(engine::Application::version()) + " CohortB";
  // Event submission is switched before Initialize, so the client never starts with a permission
  // other than the user's.
  EXPECT_EQ(Calls("gameAnalytics"),
            (std::vector<Json>{{{"op", "AddClientComponent"}, {"args", {{"object", "MarketingSDK"}}}},
                               {{"op", "SetEnabledEventSubmission"}, {"args", {{"enabled", false}}}},
                               {{"op", "Initialize"},
                                {"args",
                                 {{"platforms", Json::array({{{"platform", "Android"}, {"build", build}}})},
                                  {"useApplicationBuildNumber", false}}}}}));
}

TEST_F(GameAnalyticsStart, WithoutAndroidInItsPlatformsTheClientUsesTheApplicationsBuildNumber) {
  // The platform list comes from the sandbox settings, so a client without Android can be had
  // without changing the adapter's own settings.
  StartSandbox(R"({"gameAnalytics": {"platforms": ["IPhone"]}})");
  gameAnalytics = std::make_unique<GameAnalyticsPlatform>(Host(), settings);
  gameAnalytics->Initialize(true);
  Step();
  const auto calls = Calls("gameAnalytics");
  // The start still makes its three calls, and the assertion keeps calls[2], the Initialize call,
  // within bounds.
  ASSERT_EQ(calls.size(), 3u);
  // The cohort build text is for Android alone: the other platform's build stays empty and the
  // application's build number is turned on in its place.
  EXPECT_EQ(calls[2]["args"], (Json{{"platforms", Json::array({{{"platform", "IPhone"}, {"build", ""}}})},
                                    {"useApplicationBuildNumber", true}}));
}

TEST_F(GameAnalyticsStart, AMissingKeyLeavesItNeverReady) {
  // The first pass blanks the game key and the second the secret key, with the other one filled in
  // each time, so either gap alone must cancel the start.
  for (const bool secret : {false, true}) {
    SCOPED_TRACE(secret ? "no secret key" : "no game key");
    gameAnalytics.reset();
    sandbox.reset();
    StartSandbox();
    settings.SDKConfigs.GameAnalyticsAndroidGameKey = secret ? "game-key" : "";
    settings.SDKConfigs.GameAnalyticsAndroidSecretKey = secret ? "" : "secret-key";
    gameAnalytics = std::make_unique<GameAnalyticsPlatform>(Host(), settings);
    gameAnalytics->Initialize(true);
    Step(5);
    EXPECT_FALSE(gameAnalytics->IsInitialized);
    // The keys are checked before the client is touched: not even AddClientComponent, the first
    // call of a normal start, may appear.
    EXPECT_TRUE(Calls("gameAnalytics").empty());
    EXPECT_TRUE(log.Contains(LogSeverity::Warning,
                             "GameAnalytics, Game Analytics game key or secret key not set canceling "
                             "initialization."));
  }
}

// A design event carries at most four values after its key; a fifth is dropped with one warning.
TEST_F(GameAnalyticsStart, DesignEventIdsCarryAtMostFourValues) {
  StartSandbox();
  gameAnalytics = std::make_unique<GameAnalyticsPlatform>(Host(), settings);
  gameAnalytics->Initialize(true);
  Step();
  const char* warning =
      "GameAnalytics, design event only supports up to four parameters. Ignoring other parameters.";
  gameAnalytics->LogGenericEventWithParams(
      "Four", {{"a", std::int64_t{1}}, {"b", 2.5}, {"c", std::string("x")}, {"d", std::int64_t{-4}}});
  // Has to be checked before the five-value event is sent, since that one logs this very warning.
  EXPECT_FALSE(log.Contains(warning));
  gameAnalytics->LogGenericEventWithParams("Five", {{"a", std::int64_t{1}},
                                                    {"b", 0.125},
                                                    {"c", std::string("x")},
                                                    {"d", std::int64_t{4}},
                                                    {"e", std::string("dropped")}});
  EXPECT_TRUE(log.Contains(LogSeverity::Warning, warning));
  Step();
  const auto calls = Calls("gameAnalytics");
  ASSERT_GE(calls.size(), 2u);
  // The id joins the event name and the values with colons and leaves the parameter names out:
  // "Four" with 1, 2.5, "x" and -4 becomes Four:1:2.5:x:-4.
  EXPECT_EQ(calls[calls.size() - 2]["args"]["eventId"], "Four:1:2.5:x:-4");
  // The first four values are kept in the order given and the event is still sent; only "dropped"
  // is missing. The 0.125 shows that three decimals survive the conversion to text.
  EXPECT_EQ(calls.back()["args"]["eventId"], "Five:1:0.125:x:4");
  EXPECT_TRUE(log.Contains("GameAnalytics, parametered log design event with key 'Five:1:0.125:x:4' sent."));
}

}  // namespace
}  // namespace vowline::marketing::testing
