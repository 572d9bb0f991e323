#pragma once
// The three analytics adapters over the sandbox's clients, on sandbox settings of each test's own,
// and the calls each client received read back from the sandbox log, in the order they were made.

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "marketing/adapters/facebook/facebook_analytics_platform.h"
#include "marketing/adapters/firebase/firebase_analytics_platform.h"
#include "marketing/adapters/firebase/firebase_sdk_controller.h"
#include "marketing/adapters/gameanalytics/game_analytics_platform.h"
#include "platform/services/sandbox_services.h"
#include "tests/marketing/marketing_test.h"
#include "tests/marketing/sandbox_in_world.h"

namespace vowline::marketing::testing {

using Json = nlohmann::ordered_json;

class AnalyticsAdapterTest : public MarketingTest {
 protected:
  AnalyticsAdapterTest() {
    FirebaseSDKController::ResetForTests();
    settings.SDKConfigs.FacebookAppId = "1234567890";
    settings.SDKConfigs.GameAnalyticsAndroidGameKey = "test-ga-game-key";
    settings.SDKConfigs.GameAnalyticsAndroidSecretKey = "test-ga-secret-key";
    settings.SDKConfigs.ABTestCohort = "CohortB";
  }
  void TearDown() override {
    firebase.reset();
    facebook.reset();
    gameAnalytics.reset();
    FirebaseSDKController::ResetForTests();
    World().SetService<services::ServiceClients>(nullptr);
    sandbox.reset();
    MarketingTest::TearDown();
  }

  // Starts the sandbox on `sandboxSettings`, its clients in the world.
  void StartSandbox(std::string_view sandboxSettings = "{}") {
    StartSandboxInWorld(World(), data.Path(), sandboxSettings, sandbox, clients);
    FirebaseSDKController::SetClients(clients.firebase, clients.firebaseAnalytics);
  }
  // All three made and initialised with `dataSharable`, stepped until each is ready.
  void StartAll(bool dataSharable = true) {
    firebase = std::make_unique<FirebaseAnalyticsPlatform>(Host(), settings);
    facebook = std::make_unique<FacebookAnalyticsPlatform>(Host(), settings);
    gameAnalytics = std::make_unique<GameAnalyticsPlatform>(Host(), settings);
    for (AnalyticsPlatformBase* p : Adapters()) p->Initialize(dataSharable);
    for (int i = 0; i < 120 && !AllReady(); ++i) Step();
  }
  std::vector<AnalyticsPlatformBase*> Adapters() {
    return {firebase.get(), facebook.get(), gameAnalytics.get()};
  }
  bool AllReady() {
    for (AnalyticsPlatformBase* p : Adapters()) {
      if (!p->IsInitialized) return false;
    }
    return true;
  }

  // Every call line of `service` in the log, as {"op", "args"}; result lines, and queries answered at
  // once (IsInitialized), are left out.
  std::vector<Json> Calls(std::string_view service) const {
    std::vector<Json> calls;
    std::ifstream in(data.Path() / services::sandbox::kSandboxEventLogFile);
    for (std::string text; std::getline(in, text);) {
      Json line = Json::parse(text);
      if (line["service"] != service || line.contains("result")) continue;
      calls.push_back(Json{{"op", line["op"]}, {"args", line["args"]}});
    }
    return calls;
  }
  // The calls of `service` from the `from`th on.
  std::vector<Json> CallsFrom(std::string_view service, std::size_t from) const {
    std::vector<Json> calls = Calls(service);
    calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(std::min(from, calls.size())));
    return calls;
  }
  std::vector<std::string> Ops(std::string_view service) const {
    std::vector<std::string> ops;
    for (const Json& call : Calls(service)) ops.push_back(call["op"].get<std::string>());
    return ops;
  }

  std::unique_ptr<services::SandboxServices> sandbox;
  services::ServiceClients clients;
  std::unique_ptr<FirebaseAnalyticsPlatform> firebase;
  std::unique_ptr<FacebookAnalyticsPlatform> facebook;
  std::unique_ptr<GameAnalyticsPlatform> gameAnalytics;
};

}  // namespace vowline::marketing::testing
