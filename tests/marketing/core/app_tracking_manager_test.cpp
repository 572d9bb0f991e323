/*
 * Drives a real AppTrackingManager against a fake adapter that writes down the calls it receives,
 * then checks that list together with the manager's counters and conversion value. The fixture
 * registers the fakes, names them in the settings and builds the app group, consent and tracking
 * managers in that order, because each later one is given the one before. The session tests start
 * through StartSession, while the rounding test works on the value alone. The adapter's log and
 * the remote tables are static, so the fixture resets them for each test.
 */
#include "marketing/core/app_tracking_manager.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "marketing/core/app_group_manager.h"
#include "marketing/core/data_collection_manager.h"
#include "marketing/core/marketing_platforms.h"
#include "marketing/core/marketing_sdk_remote_configs.h"
#include "platform/engine/preferences.h"
#include "tests/marketing/core/consent_fakes.h"
#include "tests/marketing/marketing_test.h"

namespace vowline::marketing::testing {
namespace {

// Each void override adds one line to the log, with any arguments after a colon, so a single
// comparison of the list checks calls, arguments and order together. The two getters give fixed
// answers and log nothing.
class FakeAppTrackingPlatform : public AppTrackingPlatformBase {
 public:
  using AppTrackingPlatformBase::AppTrackingPlatformBase;
  std::string AppTrackingUserId() const override { return "att-user"; }
  std::optional<marketing::AppTrackingConversionData> AppTrackingConversionData() const override {
    return marketing::AppTrackingConversionData("1", "n", "net", "camp", "set", "ad", true);
  }
  void Initialize(bool sharable) override { log.Add(std::string("Initialize:") + (sharable ? "1" : "0")); }
  void DataSharableChanged(bool sharable) override {
    log.Add(std::string("DataSharableChanged:") + (sharable ? "1" : "0"));
  }
  void SetCustomerUserId(const std::string& id) override { log.Add("SetCustomerUserId:" + id); }
  void TrackInterstitialClickEvent() override { log.Add("TrackInterstitialClickEvent"); }
  void TrackInterstitialImpressionEvent() override { log.Add("TrackInterstitialImpressionEvent"); }
  void TrackInterstitialMissedOpportunityEvent() override {
    log.Add("TrackInterstitialMissedOpportunityEvent");
  }
  void TrackRewardedImpressionEvent() override { log.Add("TrackRewardedImpressionEvent"); }
  void TrackRewardedMissedOpportunityEvent() override { log.Add("TrackRewardedMissedOpportunityEvent"); }
  void TrackBannerImpressionEvent() override { log.Add("TrackBannerImpressionEvent"); }
  void TrackEvent(const std::string& key) override { log.Add("TrackEvent:" + key); }
  void TrackRevenueEvent(const std::string& pid, double revenue, const std::string& network,
                         const std::string& unit, const std::string& placement,
                         const std::string& adType) override {
    // std::to_string prints six decimals, so a revenue of 0 reads 0.000000 and an unclamped -0.5
    // would read -0.500000.
    log.Add("TrackRevenueEvent:" + pid + "," + std::to_string(revenue) + "," + network + "," + unit + "," +
            placement + "," + adType);
  }
  void UpdateConversionValue(int value) override {
    log.Add("UpdateConversionValue:" + std::to_string(value));
  }

  // Static, so a test can read it through the class without holding the adapter. The plain log
  // used in the tests is a different object, inherited by the fixture.
  static inline CallLog log;
};

class AppTrackingManagerTest : public MarketingTest {
 protected:
  AppTrackingManagerTest() {
    RegisterConsentFakes();
    MarketingPlatforms().RegisterClass<FakeAppTrackingPlatform, AppTrackingPlatformBase>(
        "test::FakeAppTrackingPlatform",
        utilities::ConstructorArgs<engine::Component&, marketing::Settings&, DataCollectionManager&>{});
    FakeAppTrackingPlatform::log = {};
    MarketingSDKRemoteConfigs::ResetToDefaults();
    settings.AppGroupPlatformTypeName = "test::FakeAppGroupPlatform";
    settings.GDPRPlatformTypeName = "test::FakeGDPRPlatform";
    settings.AppTrackingPlatformTypeName = "test::FakeAppTrackingPlatform";
    appGroup = std::make_unique<AppGroupManager>(Host(), settings);
    consent = std::make_unique<DataCollectionManager>(Host(), settings, *appGroup);
    manager = std::make_unique<AppTrackingManager>(Host(), settings, *consent);
  }
  // Initialised as in a first session that began `hoursAgo` hours before now.
  void StartSession(bool firstSession, double hoursAgo) {
    // The cast cuts to whole seconds first, and the tick multiplication then stays in integers:
    // 1.0 hour gives 3600 seconds, 24.0 gives 86400.
    const auto ticks = static_cast<std::int64_t>(hoursAgo * 3600.0) * utilities::DateTime::kTicksPerSecond;
    manager->Initialize(
        true, firstSession,
        utilities::DateTime(utilities::DateTime::UtcNow().Ticks() - ticks, utilities::DateTimeKind::Utc));
    // Initialize itself reaches the adapter and leaves lines behind, so the log is emptied and a
    // test sees just what follows.
    FakeAppTrackingPlatform::log = {};
  }

  // Members are destroyed in reverse, so the tracking manager goes before the consent manager it
  // was given, and that one before the app group. Keep this order.
  std::unique_ptr<AppGroupManager> appGroup;
  std::unique_ptr<DataCollectionManager> consent;
  std::unique_ptr<AppTrackingManager> manager;
};

TEST_F(AppTrackingManagerTest, TrackCallsPassThroughAndNegativeRevenueIsSentAsZero) {
  EXPECT_EQ(manager->InitializeDelay, -3.0f);
  manager->Initialize(false, true, utilities::DateTime::UtcNow());
  manager->DataSharableChanged(true);  // the adapter is not ready: it keeps its starting value
  manager->TrackInterstitialClickEvent();
  manager->TrackInterstitialMissedOpportunityEvent();
  manager->TrackRewardedMissedOpportunityEvent();
  manager->TrackBannerImpressionEvent();
  manager->TrackRevenueEvent("Max", -0.5, "NetC", "u1", "menu", "Banner");
  manager->SetCustomerUserId("cust");
  // The fake's Initialize only logs, so the test raises the ready flag by hand. From here the same
  // DataSharableChanged call goes through, which is why the expected list holds it once, at the
  // end.
  manager->Platform()->IsInitialized = true;
  manager->DataSharableChanged(true);

  const std::vector<std::string> expected{"Initialize:0",
                                          "UpdateConversionValue:0",
                                          "TrackInterstitialClickEvent",
                                          "TrackInterstitialMissedOpportunityEvent",
                                          "TrackRewardedMissedOpportunityEvent",
                                          "TrackBannerImpressionEvent",
                                          "TrackRevenueEvent:Max,0.000000,NetC,u1,menu,Banner",
                                          "SetCustomerUserId:cust",
                                          "DataSharableChanged:1"};
  EXPECT_EQ(FakeAppTrackingPlatform::log.calls, expected);
  EXPECT_EQ(manager->AppTrackingUserId(), "att-user");
  EXPECT_TRUE(manager->AppTrackingConversionData()->IsOrganic);
  EXPECT_TRUE(log.Contains("Tracking revenue event. | TrackRevenueEvent"));
}

TEST_F(AppTrackingManagerTest, OnIOSInTheFirstDayImpressionsGrowTheConversionValue) {
  engine::Application::SetPlatform(engine::RuntimePlatform::IPhone);
  StartSession(true, 1.0);
  int updates = 0;
  manager->OnConversionValueUpdated.Subscribe([&] { ++updates; });
  manager->TrackInterstitialImpressionEvent();
  // The factor depends on the ad type and on how many were shown: the interstitials add 3.0 and
  // then 2.85, the banner 0.2, all into one total.
  EXPECT_FLOAT_EQ(manager->ConversionValue(), 3.0f);
  manager->TrackInterstitialImpressionEvent();
  EXPECT_FLOAT_EQ(manager->ConversionValue(), 5.85f);
  manager->TrackBannerImpressionEvent();
  EXPECT_FLOAT_EQ(manager->ConversionValue(), 6.05f);
  EXPECT_EQ(manager->ShownInterstitialCount(), 2);
  EXPECT_EQ(manager->ShownBannerCount(), 1);
  EXPECT_EQ(updates, 3);
  // The new value is sent ahead of the impression that caused it. 5.85 and 6.05 both round to 6,
  // and the 6 is sent again because the fractional value moved.
  EXPECT_EQ(FakeAppTrackingPlatform::log.calls,
            (std::vector<std::string>{"UpdateConversionValue:3", "TrackInterstitialImpressionEvent",
                                      "UpdateConversionValue:6", "TrackInterstitialImpressionEvent",
                                      "UpdateConversionValue:6", "TrackBannerImpressionEvent"}));

  // Past the table's end every impression adds its last factor.
  manager->ShownRewardedCount(29);
  // With 29 already shown the next one is the thirtieth, well past index 24, the last entry. The
  // difference comes from rounded float totals, hence a tolerance and not equality.
  const float before = manager->ConversionValue();
  manager->TrackRewardedImpressionEvent();
  EXPECT_NEAR(manager->ConversionValue() - before,
              MarketingSDKRemoteConfigs::RewardedConversionValueFactors[24], 1e-5);
}

TEST_F(AppTrackingManagerTest, ImpressionsCountOnlyOnIOSAndOnlyInTheFirstDay) {
  struct Case {
    const char* name;
    engine::RuntimePlatform platform;
    double hoursAgo;
  };
  // Each row breaks one condition and keeps the other. 24.0 sits on the edge: the first session
  // began 86400 seconds back, and a full day is already outside the window.
  const Case cases[] = {{"android", engine::RuntimePlatform::Android, 1.0},
                        {"ios, a day later", engine::RuntimePlatform::IPhone, 24.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Application::SetPlatform(c.platform);
    StartSession(false, c.hoursAgo);
    manager->TrackInterstitialImpressionEvent();
    // The direct call is guarded as well: had it counted, the value would be 5.
    manager->UpdateConversionValueForImpression(1, {5.0f});
    EXPECT_EQ(manager->ShownInterstitialCount(), 0);
    EXPECT_EQ(manager->ConversionValue(), 0.0f);
    EXPECT_EQ(FakeAppTrackingPlatform::log.calls,
              std::vector<std::string>{"TrackInterstitialImpressionEvent"});
  }
}

TEST_F(AppTrackingManagerTest, TheReportedValueRoundsHalfToEvenAndStopsAt63) {
  // Ties go to the even neighbour, so 1.5 and 2.5 both give 2. The cap applies on top: 63.5 would
  // round to 64 and 70.4 to 70, and both report 63.
  const std::pair<float, int> cases[] = {{0.5f, 0}, {1.5f, 2},   {2.5f, 2},   {3.5f, 4},   {2.4f, 2},
                                         {2.6f, 3}, {62.5f, 62}, {63.5f, 63}, {64.0f, 63}, {70.4f, 63}};
  for (const auto& [value, reported] : cases) {
    manager->ConversionValue(value);
    EXPECT_EQ(manager->ConversionValueInt(), reported) << value;
  }
}

// A remote table can arrive empty: the impression is counted and passed on, the value stays, and
// one line says why.
TEST_F(AppTrackingManagerTest, AnEmptyFactorTableAddsNothingAndSaysSo) {
  engine::Application::SetPlatform(engine::RuntimePlatform::IPhone);
  // The first-session flag is false and the impression still counts, so the time since the first
  // session decides, not the flag.
  StartSession(false, 1.0);
  MarketingSDKRemoteConfigs::InterstitialConversionValueFactors.clear();
  int updates = 0;
  manager->OnConversionValueUpdated.Subscribe([&] { ++updates; });
  manager->TrackInterstitialImpressionEvent();
  EXPECT_EQ(manager->ShownInterstitialCount(), 1);
  EXPECT_EQ(manager->ConversionValue(), 0.0f);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(FakeAppTrackingPlatform::log.calls, std::vector<std::string>{"TrackInterstitialImpressionEvent"});
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 1u);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning,
                           "Conversion value factors table is empty, conversion value not updated."));
  // The table is static and outlives the fixture, so it is refilled for tests that do not reset
  // it. A failed EXPECT does not stop the test, so this line is still reached.
  MarketingSDKRemoteConfigs::ResetToDefaults();
}

}  // namespace
}  // namespace vowline::marketing::testing
