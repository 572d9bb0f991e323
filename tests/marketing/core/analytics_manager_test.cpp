#include "marketing/core/analytics_manager.h"

#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "marketing/adapters/offline/dummy_analytics_platform.h"
#include "marketing/core/marketing_platforms.h"
#include "tests/marketing/marketing_test.h"

namespace vowline::marketing::testing {
namespace {

std::string Text(const AnalyticsValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
  return std::to_string(std::get<double>(value));
}

// Records each call it cares about with its adapter's id (the rest do what the offline adapter does); every
// fake writes into one shared log, so the order across adapters shows too.
class FakeAnalyticsPlatform : public DummyAnalyticsPlatform {
 public:
  FakeAnalyticsPlatform(engine::Component& host, marketing::Settings& settings)
      : DummyAnalyticsPlatform(host, settings) {
    PlatformID("Fake" + std::to_string(++created));
  }
  void Add(const std::string& call) { log.Add(PlatformID() + "." + call); }

  void Initialize(bool) override { Add("Initialize"); }
  void DataSharableChanged(bool sharable) override {
    Add(std::string("DataSharableChanged:") + (sharable ? "1" : "0"));
  }
  void SetUserProperty(const std::string& name, const std::string& value) override {
    Add("SetUserProperty:" + name + "=" + value);
  }
  void LogGenericEvent(const std::string& key) override { Add("LogGenericEvent:" + key); }
  void LogGenericEventWithParams(const std::string& key, const AnalyticsParameters& parameters) override {
    std::string call = "LogGenericEventWithParams:" + key;
    for (const auto& p : parameters) call += "," + p.name + "=" + Text(p.value);
    Add(call);
  }
  void LogLevelEvent(int index, const std::string& id, LevelStatus status, std::optional<float> time,
                     const AnalyticsParameters* parameters) override {
    Add("LogLevelEvent:" + std::to_string(index) + "," + id + "," + std::to_string(static_cast<int>(status)) +
        "," + (time ? std::to_string(*time) : "none") + "," +
        (parameters ? std::to_string(parameters->size()) : "null"));
  }
  void LogBannerAdShownEvent(const std::string& pid, const std::string& unit) override {
    Add("LogBannerAdShownEvent:" + pid + "," + unit);
  }
  void LogInterstitialAdShowFailedEvent(const std::string& pid, const std::string& unit,
                                        AdFailReason r) override {
    Add("LogInterstitialAdShowFailedEvent:" + pid + "," + unit + "," + std::to_string(static_cast<int>(r)));
  }
  void LogRewardedAdImpressionEvent(const std::string& pid, const std::string& unit,
                                    const std::string& origin, const AdInfo& info) override {
    Add("LogRewardedAdImpressionEvent:" + pid + "," + unit + "," + origin + "," + info.NetworkName);
  }

  static inline CallLog log;
  static inline int created = 0;
};

class AnalyticsManagerTest : public MarketingTest {
 protected:
  AnalyticsManagerTest() {
    MarketingPlatforms().RegisterClass<FakeAnalyticsPlatform, AnalyticsPlatformBase>(
        "test::FakeAnalyticsPlatform",
        utilities::ConstructorArgs<engine::Component&, marketing::Settings&>{});
    FakeAnalyticsPlatform::log = {};
    FakeAnalyticsPlatform::created = 0;
    settings.AnalyticsPlatformTypeName = {"test::FakeAnalyticsPlatform", "test::FakeAnalyticsPlatform"};
    manager = std::make_unique<AnalyticsManager>(Host(), settings);
    FakeAnalyticsPlatform::log = {};
  }
  FakeAnalyticsPlatform& Platform(int index) {
    return static_cast<FakeAnalyticsPlatform&>(*manager->Platform(index));
  }

  std::unique_ptr<AnalyticsManager> manager;
};

TEST_F(AnalyticsManagerTest, OneAdapterPerNameInSettingsOrder) {
  EXPECT_EQ(manager->PlatformCount(), 2);
  EXPECT_EQ(manager->GetPlatformID(0), "Fake1");
  EXPECT_EQ(manager->GetPlatformID(1), "Fake2");
  EXPECT_EQ(manager->GetPlatformID(2), std::nullopt);
  EXPECT_EQ(manager->GetPlatformID(-1), std::nullopt);
  EXPECT_FALSE(manager->GetPlatformInitializeStatus(2));
  EXPECT_EQ(manager->InitializeTime, ManagerInitializeTime::ConsentResult);
  EXPECT_EQ(manager->InitializeDelay, 0.0f);
  EXPECT_TRUE(
      log.Contains("Creating analytics platform with name test::FakeAnalyticsPlatform. | AnalyticsManager"));
}

TEST_F(AnalyticsManagerTest, CallsFanOutToEveryAdapterInOrder) {
  const AdInfo info("u", "NetB", "p", "c", 1.5, AdType::Rewarded);
  manager->Initialize(true, false, {});
  manager->DataSharableChanged(false);
  manager->LogGenericEvent("Opened");
  manager->LogGenericEventWithParams("Bought", "item", std::string("hat"), "price", std::int64_t{3}, "gift",
                                     std::string("no"));
  manager->LogLevelEvent(4, "5 Normal", LevelStatus::Success, std::nullopt, nullptr);
  manager->LogLevelEvent(4, "5 Normal", LevelStatus::Fail, 12.5f, "stars", std::int64_t{7});
  manager->LogBannerAdShownEvent("Max", "b1");
  manager->LogInterstitialAdShowFailedEvent("Max", "i1", AdFailReason::NotReady);
  manager->LogRewardedAdImpressionEvent("Max", "r1", "shop", info);

  const std::vector<std::string> expected{
      "Fake1.Initialize", "Fake2.Initialize", "Fake1.DataSharableChanged:0", "Fake2.DataSharableChanged:0",
      "Fake1.LogGenericEvent:Opened", "Fake2.LogGenericEvent:Opened",
      "Fake1.LogGenericEventWithParams:Bought,item=hat,price=3,gift=no",
      "Fake2.LogGenericEventWithParams:Bought,item=hat,price=3,gift=no",
      // An absent time reaches the adapters as 0.
      "Fake1.LogLevelEvent:4,5 Normal,1,0.000000,null", "Fake2.LogLevelEvent:4,5 Normal,1,0.000000,null",
      "Fake1.LogLevelEvent:4,5 Normal,0,12.500000,1", "Fake2.LogLevelEvent:4,5 Normal,0,12.500000,1",
      "Fake1.LogBannerAdShownEvent:Max,b1", "Fake2.LogBannerAdShownEvent:Max,b1",
      "Fake1.LogInterstitialAdShowFailedEvent:Max,i1,1", "Fake2.LogInterstitialAdShowFailedEvent:Max,i1,1",
      "Fake1.LogRewardedAdImpressionEvent:Max,r1,shop,NetB",
      "Fake2.LogRewardedAdImpressionEvent:Max,r1,shop,NetB"};
  EXPECT_EQ(FakeAnalyticsPlatform::log.calls, expected);
  EXPECT_TRUE(
      log.Contains("Sending generic parametered log event with key 'Bought' | LogGenericEventWithParams"));
  EXPECT_TRUE(
      log.Contains("Sending rewarded ad impression event with unitID: r1 revenue: 1.5 network: NetB | "
                   "LogRewardedAdImpressionEvent"));
}

TEST_F(AnalyticsManagerTest, UserPropertiesReachOnlyReadyAdapters) {
  manager->SetUserProperty("Cohort", "B");
  Platform(1).InitializeFinished();
  manager->SetUserProperty("Cohort", "C");
  EXPECT_EQ(FakeAnalyticsPlatform::log.calls, std::vector<std::string>{"Fake2.SetUserProperty:Cohort=C"});
  EXPECT_TRUE(manager->GetPlatformInitializeStatus(1));
  EXPECT_TRUE(log.Contains("Setting user property with name-value 'Cohort' : 'C'  | SetUserProperty"));
}

}  // namespace
}  // namespace vowline::marketing::testing
