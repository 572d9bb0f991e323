// The sandbox's AppsFlyer client: conversion data reaches the receiver component only after a start
// with both keys; a request names its receiver object; failures and app-open attribution arrive as
// configured; callback texts read back as dictionaries.

#include "platform/services/appsflyer/sandbox_appsflyer_client.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "tests/platform/services/sandbox_fixture.h"

namespace vowline::services::appsflyer {
namespace {

// Checks what the sandbox's AppsFlyer client delivers, to which object and after how many frames.
// Receiver is a component that writes each callback into its own list as a label and the text it
// was given; MakeReceiver puts one on a named object. A test gives that object to InitSDK, calls
// StartSDK and steps the frames, since the data arrives later, not inside the call. Refusals,
// errors and masked values are read back from the sandbox's event log through Results and Events.
// The event checks and the dictionary reader are static and need no sandbox.
class Receiver : public engine::Component, public AppsflyerCallbackReceiver {
 public:
  void onConversionDataSuccess(const std::string& data) override { calls.push_back("success " + data); }
  void onConversionDataFail(const std::string& error) override { calls.push_back("fail " + error); }
  void onAppOpenAttribution(const std::string& data) override { calls.push_back("open " + data); }
  void onAppOpenAttributionFailure(const std::string& error) override {
    calls.push_back("open fail " + error);
  }
  std::vector<std::string> calls;
};

class SandboxAppsflyerTest : public SandboxFixture {
 protected:
  AppsflyerClient& Client() { return services->Appsflyer(); }
  // The World owns the object, so the reference lasts only as long as the object does. The name
  // matters: GetConversionData finds its target by it.
  Receiver& MakeReceiver(const char* name) { return World().CreateObject(name).AddComponent<Receiver>(); }
};

TEST_F(SandboxAppsflyerTest, ConversionDataComesToTheReceiverAfterAStartWithBothKeys) {
  StartSandbox(R"({"appsflyer": {"conversionData": {"af_status": "Non-organic", "media_source": "net"}}})");
  Receiver& receiver = MakeReceiver("Handler");
  Client().InitSDK("dev-key", "app-id", &receiver.GetObject());
  Client().StartSDK();
  Client().StartSDK();  // started once
  Step(14);
  EXPECT_TRUE(receiver.calls.empty());
  // Runs far past the delivery, which is due on frame 15, so that a second StartSDK with an effect
  // of its own would show up as a second line.
  Step(60);
  EXPECT_EQ(receiver.calls,
            std::vector<std::string>{R"(success {"af_status":"Non-organic","media_source":"net"})"});
}

TEST_F(SandboxAppsflyerTest, AStartWithoutAKeyDeliversNothing) {
  // Each key is left empty in turn while the other is set; one missing key is enough to stop both
  // the start and the later request.
  for (const auto& [devKey, appId] : {std::pair{"", "app-id"}, std::pair{"dev-key", ""}}) {
    StartSandbox();
    Receiver& receiver = MakeReceiver("Handler");
    Client().InitSDK(devKey, appId, &receiver.GetObject());
    Client().StartSDK();
    Client().GetConversionData("Handler");
    Step(60);
    EXPECT_TRUE(receiver.calls.empty());
    EXPECT_TRUE(Results("appsflyer", "StartSDK").at(0).contains("error"));
  }
}

TEST_F(SandboxAppsflyerTest, ARequestDeliversTheConversionDataAgainToTheNamedObject) {
  StartSandbox();
  Receiver& first = MakeReceiver("First");
  Receiver& named = MakeReceiver("AppsflyerConversionEventHandler");
  Client().InitSDK("dev-key", "app-id", &first.GetObject());
  Client().StartSDK();
  Step(15);
  ASSERT_EQ(first.calls.size(), 1u);
  // The start delivered to the object handed to InitSDK; the request goes to the object it names
  // instead, so the first receiver stays at one line.
  Client().GetConversionData("AppsflyerConversionEventHandler");
  Step(15);
  EXPECT_EQ(first.calls.size(), 1u);
  EXPECT_EQ(named.calls,
            std::vector<std::string>{R"(success {"af_status":"Organic","is_first_launch":true})"});
  Client().GetConversionData("Nobody");
  Step(15);
  EXPECT_EQ(Results("appsflyer", "GetConversionData").back()["error"], "no receiver object to deliver to");
}

TEST_F(SandboxAppsflyerTest, FailuresAndAppOpenAttributionArriveAsConfigured) {
  StartSandbox(R"({"appsflyer": {"conversionError": "no network", "appOpenAttribution": {"link": "x"}}})");
  Receiver& receiver = MakeReceiver("Handler");
  Client().InitSDK("dev-key", "app-id", &receiver.GetObject());
  Client().StartSDK();
  Step(15);
  EXPECT_EQ(receiver.calls, (std::vector<std::string>{"fail no network", R"(open {"link":"x"})"}));
}

TEST_F(SandboxAppsflyerTest, AReceiverDestroyedBeforeTheDeliveryHearsNothing) {
  StartSandbox();
  engine::Object& object = World().CreateObject("Handler");
  object.AddComponent<Receiver>();
  Client().InitSDK("dev-key", "app-id", &object);
  Client().StartSDK();
  // The object goes after StartSDK but before the delay ends. The client therefore has to find out
  // at delivery that its receiver is gone, and logs an error rather than calling into it.
  World().DestroyImmediate(object);
  Step(15);
  EXPECT_EQ(Results("appsflyer", "StartSDK").at(0)["error"], "no receiver object to deliver to");
}

// What the service would refuse: each fault is one warning and one refusal line on the call, which
// is recorded all the same.
TEST(SandboxAppsflyerEventChecks, EachFaultTheServiceWouldRefuseIsNamed) {
  // One past the limit: the longest allowed name has 45 characters, this one 46. The case table
  // also holds a name of just 45, which must pass.
  const std::string longName(SandboxAppsflyerClient::kMaxEventNameLength + 1, 'a');
  const std::string longValue(SandboxAppsflyerClient::kMaxEventValueLength + 1, 'v');
  AppsflyerEventValues many;
  // Counting from 0 through the limit of 100 makes 101 entries, p0 to p100.
  for (std::size_t i = 0; i <= SandboxAppsflyerClient::kMaxEventParameters; ++i)
    many["p" + std::to_string(i)] = "1";
  struct Case {
    const char* name;
    std::string eventName;
    AppsflyerEventValues values;
    std::vector<std::string> faults;
  };
  const Case cases[] = {
      {"good", "tw_inter_imp", {{"af_quantity", "1"}}, {}},
      {"longest name", std::string(SandboxAppsflyerClient::kMaxEventNameLength, 'a'), {}, {}},
      {"empty name", "", {}, {"the name is empty"}},
      {"long name", longName, {}, {"the name '" + longName + "' is longer than 45 characters"}},
      {"a space",
       "inter imp",
       {},
       {"the name 'inter imp' is not a letter followed by letters, digits and underscores"}},
      {"a digit first",
       "1st",
       {},
       {"the name '1st' is not a letter followed by letters, digits and underscores"}},
      {"bad parameter name",
       "ev",
       {{"af-quantity", "1"}},
       {"the parameter name 'af-quantity' is not a letter followed by letters, digits and underscores"}},
      {"long value", "ev", {{"v", longValue}}, {"the value of 'v' is longer than 1000 bytes"}},
      {"too many", "ev", many, {"it has 101 parameters, more than 100"}},
  };
  for (const Case& c : cases) {
    // Compares the whole list, so an extra fault fails too: an empty name must not also be
    // reported as badly formed.
    EXPECT_EQ(SandboxAppsflyerClient::EventViolations(c.eventName, c.values), c.faults) << c.name;
  }
}

TEST_F(SandboxAppsflyerTest, ARefusedEventIsRecordedWithAWarningAndARefusalPerFault) {
  StartSandbox();
  engine::LogCapture capture;
  Client().SendEvent("bad name", {{"bad-key", "1"}});
  Client().SendEvent("tw_rew_imp", {{"af_quantity", "1"}});
  Step();
  const auto refusals = Results("appsflyer", "SendEvent");
  // Both results belong to the first event, one for its name and one for its parameter; the second
  // event has no fault and adds none.
  ASSERT_EQ(refusals.size(), 2u);
  EXPECT_EQ(refusals[0]["refused"],
            "the name 'bad name' is not a letter followed by letters, digits and underscores");
  EXPECT_EQ(refusals[1]["refused"],
            "the parameter name 'bad-key' is not a letter followed by letters, digits and underscores");
  EXPECT_EQ(capture.Count(engine::LogSeverity::Warning), 2u);
  EXPECT_TRUE(
      capture.Contains(engine::LogSeverity::Warning, "Sandbox: appsflyer would refuse the event 'bad name'"));
  int calls = 0;
  for (const auto& line : Events()) calls += line["op"] == "SendEvent" && !line.contains("result");
  EXPECT_EQ(calls, 2);
}

// The install id and the conversion data are the user's; the log shows that they came, not what.
TEST_F(SandboxAppsflyerTest, TheInstallIdAndTheConversionDataAreMaskedInTheLog) {
  // The marker 77e1 is in both the id and the campaign, so one search finds a leak of either.
  StartSandbox(
      R"({"appsflyer": {"appsflyerId": "af-id-77e1", "conversionData": {"campaign": "camp-77e1"}}})");
  Receiver& receiver = MakeReceiver("Handler");
  Client().InitSDK("dev-key", "app-id", &receiver.GetObject());
  Client().StartSDK();
  EXPECT_EQ(Client().GetAppsFlyerId(), "af-id-77e1");
  Step(30);
  // Proves that the data did arrive; otherwise the search below could pass on a log with nothing
  // to hide.
  ASSERT_EQ(receiver.calls.size(), 1u);
  for (const auto& line : Events()) {
    const std::string text = line.dump();
    EXPECT_EQ(text.find("77e1"), std::string::npos) << text;
  }
  EXPECT_EQ(Results("appsflyer", "GetAppsFlyerId").at(0)["appsflyerId"], "***");
  EXPECT_EQ(Results("appsflyer", "StartSDK").at(0)["conversionData"], "***");
}

TEST(AppsflyerDictionary, ACallbackTextReadsAsItsMembers) {
  const AppsflyerDictionary d = AppsflyerClient::CallbackStringToDictionary(
      R"({"af_status": "Organic", "n": 3, "x": 1.5, "first": true, "none": null, "nested": {"a": [1]}})");
  EXPECT_EQ(d.at("af_status"), AppsflyerValue(std::string("Organic")));
  EXPECT_EQ(d.at("n"), AppsflyerValue(std::int64_t{3}));
  EXPECT_EQ(d.at("x"), AppsflyerValue(1.5));
  EXPECT_EQ(d.at("first"), AppsflyerValue(true));
  EXPECT_EQ(d.at("none"), AppsflyerValue(nullptr));
  // A nested value is kept as compact JSON text, without the spaces of the input.
  EXPECT_EQ(d.at("nested"), AppsflyerValue(std::string(R"({"a":[1]})")));
  // Text that does not parse and JSON that is not an object both give an empty dictionary, with no
  // exception.
  for (const char* text : {"", "not json", "[1]", "\"text\""}) {
    EXPECT_TRUE(AppsflyerClient::CallbackStringToDictionary(text).empty()) << text;
  }
}

}  // namespace
}  // namespace vowline::services::appsflyer
