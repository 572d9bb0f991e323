// The remote configuration adapter over the sandbox's Remote Config client, scripted by sandbox
// settings of each test's own: the start order, values written before and after the fetch, the
// fetched event only once the fetched values are in the fields, bad and refused values, fetch
// outcomes, a fetch that ends after loading, no definition class at all, and the registry entry.

#include "marketing/adapters/firebase/firebase_remote_config_platform.h"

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
#include "marketing/core/marketing_sdk_remote_configs.h"
#include "marketing/core/remote_value_rules.h"
#include "platform/engine/reflection.h"
#include "platform/services/sandbox_services.h"
#include "tests/marketing/marketing_test.h"
#include "tests/marketing/sandbox_in_world.h"

namespace vowline::marketing::testing {

// A second definition class, so the tests see the adapter fill more than one class and turn 0 and
// 1 into a bool. The field is static and keeps its value until something resets it.
struct SwitchConfigs {
  static inline bool Sounds = false;
};
// Boost.Describe finds this through the struct's namespace, so it has to stand beside the struct.
// The empty list says it has no bases.
BOOST_DESCRIBE_STRUCT(SwitchConfigs, (), (Sounds))

namespace {

using engine::LogSeverity;

// The class registry, the config fields and the SDK controller are shared by the whole process.
// They are reset both before and after each test, so neither an earlier test in this program nor a
// later one sees leftover values.
class FirebaseRemoteConfigPlatformTest : public MarketingTest {
 protected:
  FirebaseRemoteConfigPlatformTest() {
    engine::ReflectionRegistry::ClearForTests();
    MarketingSDKRemoteConfigs::ResetToDefaults();
    SwitchConfigs::Sounds = false;
    FirebaseSDKController::ResetForTests();
  }
  void TearDown() override {
    // The order matters: the adapter goes first because it works through the controller and its
    // clients, then the world lets go of the clients, and only then is the sandbox behind them
    // destroyed. The base class comes last because World() is still needed here.
    platform.reset();
    FirebaseSDKController::ResetForTests();
    World().SetService<services::ServiceClients>(nullptr);
    sandbox.reset();
    engine::ReflectionRegistry::ClearForTests();
    MarketingSDKRemoteConfigs::ResetToDefaults();
    MarketingTest::TearDown();
  }

  // Left to each test and not done in the constructor, because one test needs a registry without
  // any definition class.
  void RegisterClasses() {
    RegisterMarketingRemoteConfigs();
    RegisterRemoteConfigDefinitionClass<SwitchConfigs>("SwitchConfigs",
                                                       {{"Sounds", 0, 1, {}, {}, "a switch"}});
  }

  // The sandbox on `remoteSettings` (its "firebaseRemoteConfig" member), the adapter made and started.
  FirebaseRemoteConfigPlatform& Start(std::string_view remoteSettings) {
    // The argument is pasted into JSON text, so it must be a complete JSON value, if only an empty
    // object.
    StartSandboxInWorld(World(), data.Path(),
                        std::string(R"({"firebaseRemoteConfig": )") + std::string(remoteSettings) + "}",
                        sandbox, clients);
    // The controller needs its clients before the adapter initialises through it.
    FirebaseSDKController::SetClients(clients.firebase, clients.firebaseAnalytics);
    platform = std::make_unique<FirebaseRemoteConfigPlatform>(Host(), settings);
    // Subscribed before Initialize, so an event raised during start-up is not lost.
    platform->OnInitializeFinished.Subscribe([this] { events.push_back("InitializeFinished"); });
    // Reads the field at the moment of the event. The recorded text therefore shows whether the
    // values were written before the event was raised, which a check after the fact could not.
    platform->OnRemoteFetched.Subscribe([this] {
      events.push_back("RemoteFetched cooldown " +
                       std::to_string(MarketingSDKRemoteConfigs::InterstitialCooldown));
    });
    platform->Initialize(true);
    return *platform;
  }
  // Gives up without a failure after maxFrames, 600 being ten seconds at sixty frames a second, so
  // the caller has to check the condition itself.
  void StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) Step();
  }
  bool Logged(LogSeverity severity, std::string_view line) const {
    for (const engine::LogLine& l : log.Lines()) {
      if (l.severity == severity && l.message.find(line) != std::string::npos) return true;
    }
    return false;
  }
  // The calls the adapter made of the Remote Config client, in order, with their arguments.
  std::vector<nlohmann::json> Calls() {
    std::vector<nlohmann::json> calls;
    std::ifstream file(data.Path() / "sandbox-events.jsonl");
    for (std::string text; std::getline(file, text);) {
      const auto line = nlohmann::json::parse(text, nullptr, false);
      // Lines carrying a result are the sandbox's answers to earlier calls; they are left out.
      if (line.value("service", "") == "firebaseRemoteConfig" && !line.contains("result"))
        calls.push_back(line);
    }
    return calls;
  }

  std::unique_ptr<services::SandboxServices> sandbox;
  services::ServiceClients clients;
  std::unique_ptr<FirebaseRemoteConfigPlatform> platform;
  // The adapter's handlers append here. This vector is declared after the adapter and would be
  // destroyed before it, which is one more reason for TearDown to drop the adapter itself.
  std::vector<std::string> events;
};

TEST_F(FirebaseRemoteConfigPlatformTest, StartsInOrderAndReportsFetchedOnceTheValuesAreIn) {
  RegisterClasses();
  // The default of 30, the cached 40 and the fetched 45 all differ, so the field's value tells
  // which write came last.
  FirebaseRemoteConfigPlatform& p =
      Start(R"({"cachedValues": {"InterstitialCooldown": 40}, "values": {"InterstitialCooldown": 45,
               "ExperimentID": "exp-b", "Sounds": 1, "BannerConversionValueFactors": "0.5_0.4"}})");
  // Stops as soon as the adapter is ready, while the fetch is still running; later the cached
  // value would already be overwritten.
  StepUntil([&] { return p.IsInitialized; });
  ASSERT_TRUE(p.IsInitialized);
  // The first write reads what the service had before any fetch.
  EXPECT_EQ(MarketingSDKRemoteConfigs::InterstitialCooldown, 40);
  EXPECT_FALSE(p.IsRemoteFetched);
  const auto calls = Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls.front()["op"], "SetDefaults");
  // Defaults are sent as text, and a bool goes out as 0 or 1.
  EXPECT_EQ(calls.front()["args"]["defaults"]["InterstitialCooldown"], "30");
  EXPECT_EQ(calls.front()["args"]["defaults"]["Sounds"], "0");
  EXPECT_EQ(calls.back()["op"], "Fetch");
  // Zero accepts no cached result, so the service is asked for current values.
  EXPECT_EQ(calls.back()["args"]["cacheExpirationSeconds"], 0.0);
  const std::vector<std::string> start{
      "Firebase, remote config configured and ready. | FirebaseSDKPostInitialize",
      "Firebase, set values triggered. | SetValues", "Firebase, fetching data... | FetchDataAsync",
      "Firebase, remote config initialized. | FirebaseSDKPostInitialize"};
  std::vector<std::string> seen;
  // Collects the matching lines in log order, so the comparison fails on a wrong order, a missing
  // line or a repeated one. It has to come before the fetch ends, because the fetched values bring
  // a second write.
  for (const engine::LogLine& line : log.Lines()) {
    for (const std::string& s : start) {
      if (line.message.find(s) != std::string::npos) seen.push_back(s);
    }
  }
  EXPECT_EQ(seen, start);

  StepUntil([&] { return p.IsRemoteFetched; });
  // The text holds 45 and not 40, so the fetched value was in the field before the event was
  // raised.
  EXPECT_EQ(events, (std::vector<std::string>{"InitializeFinished", "RemoteFetched cooldown 45"}));
  EXPECT_EQ(MarketingSDKRemoteConfigs::ExperimentID, "exp-b");
  EXPECT_TRUE(SwitchConfigs::Sounds);
  EXPECT_TRUE(Logged(LogSeverity::Info, "Firebase, fetch completed successfully. | FetchComplete"));
  EXPECT_TRUE(
      Logged(LogSeverity::Info, "Firebase, remote data loaded and ready (last fetch time 2024-05-01"));
  // The two-entry table is refused and the default kept.
  EXPECT_EQ(MarketingSDKRemoteConfigs::BannerConversionValueFactors,
            MarketingSDKRemoteConfigs::DefaultBannerConversionValueFactors());
  EXPECT_TRUE(Logged(LogSeverity::Error,
                     "\"BannerConversionValueFactors\" value 0.5_0.4 is refused, it must be 22 "
                     "finite numbers; keeping 0.2_0.15"));
}

TEST_F(FirebaseRemoteConfigPlatformTest, ABadValueLeavesItsFieldWithOneLineNamingIt) {
  RegisterClasses();
  struct Case {
    const char* values;
    const char* line;  // the error line, or empty
    int cooldown;
    bool sounds;
  };
  // A refused value must not disturb its neighbours: in the fourth case the cooldown is refused
  // while Sounds is accepted. The last number is 2^32 + 45; cut down to 32 bits it would pass as
  // 45, so the range has to be checked on the 64-bit value.
  const Case cases[] = {
      {R"({"InterstitialCooldown": "abc"})",
       "\"InterstitialCooldown\" value is not valid which coming from Firebase. Value : abc, Exception : "
       "\"abc\" "
       "is not a 64-bit integer | SetValues",
       30, false},
      {R"({"Sounds": "true"})",
       "\"Sounds\" value is not valid which coming from Firebase. Value : true, Exception : \"true\" is not "
       "a "
       "64-bit integer | SetValues",
       30, false},
      {R"({"Sounds": 1, "InterstitialCooldown": 12})", "", 12, true},
      {R"({"Sounds": 0, "InterstitialCooldown": -5})",
       "\"InterstitialCooldown\" value -5 is refused, it must be an integer from 0 to 2147483647; keeping 30 "
       "| "
       "SetValues",
       30, false},
      {R"({"InterstitialCooldown": 4294967341})",
       "\"InterstitialCooldown\" value 4294967341 is refused, it must be an integer from 0 to 2147483647", 30,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values);
    // The fields are static, so a value accepted in one case would otherwise still be there in the
    // next. The registered classes stay for all cases.
    MarketingSDKRemoteConfigs::ResetToDefaults();
    SwitchConfigs::Sounds = false;
    log.Clear();
    events.clear();
    FirebaseRemoteConfigPlatform& p = Start(std::string(R"({"values": )") + c.values + "}");
    StepUntil([&] { return p.IsRemoteFetched; });
    EXPECT_EQ(MarketingSDKRemoteConfigs::InterstitialCooldown, c.cooldown);
    EXPECT_EQ(SwitchConfigs::Sounds, c.sounds);
    if (*c.line) {
      EXPECT_TRUE(Logged(LogSeverity::Error, c.line));
      // The first write saw only defaults; the fetched write says it once.
      EXPECT_EQ(log.Count(LogSeverity::Error), 1u);
    } else {
      // A good value must not log an error either.
      EXPECT_EQ(log.Count(LogSeverity::Error), 0u);
    }
    // The same order as in TearDown, so that the next Start finds no adapter or client of this
    // case still in place.
    platform.reset();
    FirebaseSDKController::ResetForTests();
    World().SetService<services::ServiceClients>(nullptr);
    sandbox.reset();
  }
}

TEST_F(FirebaseRemoteConfigPlatformTest, EveryFetchOutcomeEndsFetchedWithTheFirstWrite) {
  RegisterClasses();
  struct Case {
    const char* fetch;
    LogSeverity severity;
    const char* line;
  };
  // A fetch that brings nothing must not hold up the game. Each of these outcomes still ends with
  // IsRemoteFetched set and the event raised, and differs only in the severity and text of its log
  // line.
  const Case cases[] = {
      {"Failure", LogSeverity::Error, "Firebase, fetch failed for unknown reason! | FetchComplete"},
      {"Throttled", LogSeverity::Error, "Firebase, fetch throttled until 2024-05-01"},
      {"Pending", LogSeverity::Warning, "Firebase, latest fetch call still pending. | FetchComplete"},
      {"Cancelled", LogSeverity::Warning, "Firebase, fetch canceled. | FetchComplete"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fetch);
    MarketingSDKRemoteConfigs::ResetToDefaults();
    log.Clear();
    events.clear();
    // 45 is on offer in each case, so reading 40 at the event shows that the cached value from the
    // first write was left alone.
    FirebaseRemoteConfigPlatform& p = Start(
        std::string(R"({"cachedValues": {"InterstitialCooldown": 40}, "values": {"InterstitialCooldown": 45},
                "fetch": ")") +
        c.fetch + "\"}");
    StepUntil([&] { return p.IsRemoteFetched; });
    EXPECT_EQ(events, (std::vector<std::string>{"InitializeFinished", "RemoteFetched cooldown 40"}));
    EXPECT_TRUE(Logged(c.severity, c.line));
    platform.reset();
    FirebaseSDKController::ResetForTests();
    World().SetService<services::ServiceClients>(nullptr);
    sandbox.reset();
  }
  EXPECT_TRUE(Logged(LogSeverity::Warning, "Firebase, fetch canceled."));
}

TEST_F(FirebaseRemoteConfigPlatformTest, AFetchEndingAfterLoadingIsIgnored) {
  RegisterClasses();
  // The five-second delay keeps the fetch open long enough to finish loading in between. No cached
  // value is given, so the field should stay at its default of 30 throughout.
  FirebaseRemoteConfigPlatform& p = Start(R"({"fetchDelay": 5, "values": {"InterstitialCooldown": 45}})");
  StepUntil([&] { return p.IsInitialized; });
  p.SetLoadingCompleted();
  // Once loading is completed a direct write is turned away too, not only the one that follows a
  // fetch.
  p.SetValues();
  EXPECT_TRUE(
      Logged(LogSeverity::Info, "Canceling set values due to already completed loading screen. | SetValues"));
  // Six seconds outlast the delay, so the fetch does end within these frames and its result is
  // turned down, not merely late.
  Step(60 * 6);
  EXPECT_TRUE(Logged(LogSeverity::Info,
                     "Canceling fetch result due to already completed loading screen. | FetchComplete"));
  // Unlike a failed fetch, a late one does not count as fetched, and no event follows the one for
  // initialisation.
  EXPECT_FALSE(p.IsRemoteFetched);
  EXPECT_EQ(events, (std::vector<std::string>{"InitializeFinished"}));
  EXPECT_EQ(MarketingSDKRemoteConfigs::InterstitialCooldown, 30);
  EXPECT_FALSE(Logged(LogSeverity::Info, "Firebase, fetch completed."));
}

TEST_F(FirebaseRemoteConfigPlatformTest, WithoutADefinitionClassTheAdapterNeverBecomesReady) {
  // RegisterClasses is left out on purpose, and the fixture has emptied the registry.
  FirebaseRemoteConfigPlatform& p = Start("{}");
  // Waits a fixed three seconds, since the point is that nothing happens and there is no condition
  // to wait for.
  Step(60 * 3);
  EXPECT_TRUE(
      Logged(LogSeverity::Warning,
             "Could not find any class with RemoteConfigDefinitionClass attribute, stopping Firebase remote "
             "config initialization. | FirebaseSDKPostInitialize"));
  EXPECT_FALSE(p.IsInitialized);
  EXPECT_FALSE(p.IsRemoteFetched);
  // The adapter stops before it sends any defaults, so the service hears nothing from it.
  EXPECT_TRUE(Calls().empty());
}

TEST_F(FirebaseRemoteConfigPlatformTest, TheSettingsNameBuildsTheAdapter) {
  // The factory finds the adapter by its type name, so it has to be registered before
  // CreatePlatform asks for it. The adapter is only built, never initialised, so this needs no
  // sandbox.
  RegisterFirebaseRemoteConfigPlatform();
  const auto made =
      CreatePlatform<RemoteConfigPlatformBase>(FirebaseRemoteConfigPlatform::kTypeName, "", Host(), settings);
  EXPECT_NE(dynamic_cast<FirebaseRemoteConfigPlatform*>(made.get()), nullptr);
}

}  // namespace
}  // namespace vowline::marketing::testing
