// The sandbox's AppsFlyer client: conversion data reaches the receiver component only after a start
// with both keys; a request names its receiver object; failures and app-open attribution arrive as
// configured; callback texts read back as dictionaries.

#include "platform/services/appsflyer/sandbox_appsflyer_client.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/component.h"
#include "tests/platform/services/sandbox_fixture.h"

namespace vowline::services::appsflyer {
namespace {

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
  Step(60);
  EXPECT_EQ(receiver.calls,
            std::vector<std::string>{R"(success {"af_status":"Non-organic","media_source":"net"})"});
}

TEST_F(SandboxAppsflyerTest, AStartWithoutAKeyDeliversNothing) {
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
  World().DestroyImmediate(object);
  Step(15);
  EXPECT_EQ(Results("appsflyer", "StartSDK").at(0)["error"], "no receiver object to deliver to");
}

TEST(AppsflyerDictionary, ACallbackTextReadsAsItsMembers) {
  const AppsflyerDictionary d = AppsflyerClient::CallbackStringToDictionary(
      R"({"af_status": "Organic", "n": 3, "x": 1.5, "first": true, "none": null, "nested": {"a": [1]}})");
  EXPECT_EQ(d.at("af_status"), AppsflyerValue(std::string("Organic")));
  EXPECT_EQ(d.at("n"), AppsflyerValue(std::int64_t{3}));
  EXPECT_EQ(d.at("x"), AppsflyerValue(1.5));
  EXPECT_EQ(d.at("first"), AppsflyerValue(true));
  EXPECT_EQ(d.at("none"), AppsflyerValue(nullptr));
  EXPECT_EQ(d.at("nested"), AppsflyerValue(std::string(R"({"a":[1]})")));
  for (const char* text : {"", "not json", "[1]", "\"text\""}) {
    EXPECT_TRUE(AppsflyerClient::CallbackStringToDictionary(text).empty()) << text;
  }
}

}  // namespace
}  // namespace vowline::services::appsflyer
