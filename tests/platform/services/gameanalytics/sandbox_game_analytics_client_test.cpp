// The sandbox's GameAnalytics client: initialisation needs the client component, reports the build
// texts of its settings object, and events are recorded with the client's enumeration names.

#include "platform/services/gameanalytics/sandbox_game_analytics_client.h"

#include <gtest/gtest.h>

#include "tests/platform/services/sandbox_fixture.h"

namespace vowline::services::gameanalytics {
namespace {

using SandboxGameAnalyticsTest = SandboxFixture;

TEST_F(SandboxGameAnalyticsTest, InitialisingNeedsTheClientComponent) {
  StartSandbox();
  SandboxGameAnalyticsClient& client = services->GameAnalytics();
  client.Initialize();
  EXPECT_FALSE(client.IsInitialized());
  client.AddClientComponent(World().CreateObject("MarketingSDK"));
  ASSERT_EQ(client.Settings().platforms, std::vector<Platform>{Platform::Android});
  client.Settings().builds[0] = "0.1.0 B";
  client.Initialize();
  EXPECT_TRUE(client.IsInitialized());
  Step();
  const auto events = Events();
  EXPECT_TRUE(events[1]["result"].contains("error"));
  EXPECT_EQ(events[3]["args"],
            (nlohmann::json{{"platforms", {{{"platform", "Android"}, {"build", "0.1.0 B"}}}},
                            {"useApplicationBuildNumber", false}}));
}

TEST_F(SandboxGameAnalyticsTest, EventsCarryTheClientsNames) {
  StartSandbox(R"({"gameAnalytics": {"platforms": ["IPhone", "Android"]}})");
  GameAnalyticsClient& client = services->GameAnalytics();
  EXPECT_EQ(client.Settings().platforms, (std::vector<Platform>{Platform::IPhone, Platform::Android}));
  client.NewProgressionEvent(ProgressionStatus::Start, "1");
  client.NewAdEvent(AdAction::FailedShow, AdType::RewardedVideo, "Shop", "unit", AdError::NoFill);
  client.NewDesignEvent("Result:3:1.5");
  Step();
  const auto events = Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[1]["args"], (nlohmann::json{{"status", "Start"}, {"progression", "1"}}));
  EXPECT_EQ(events[2]["args"], (nlohmann::json{{"action", "FailedShow"},
                                               {"adType", "RewardedVideo"},
                                               {"adSdkName", "Shop"},
                                               {"adPlacement", "unit"},
                                               {"noAdReason", "NoFill"}}));
  EXPECT_EQ(events[3]["args"]["eventId"], "Result:3:1.5");
}

}  // namespace
}  // namespace vowline::services::gameanalytics
