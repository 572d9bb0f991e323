// The sandbox's GameAnalytics client: initialisation needs the client component, reports the build
// texts of its settings object, and events are recorded with the client's enumeration names.

#include "platform/services/gameanalytics/sandbox_game_analytics_client.h"

#include <gtest/gtest.h>

#include "tests/platform/services/sandbox_fixture.h"

namespace vowline::services::gameanalytics {
namespace {

using SandboxGameAnalyticsTest = SandboxFixture;

// Checks the client through what it writes to the event log and through its static rules for event
// ids. Initialising depends on an order of calls: the client component is added first, which makes
// the settings available, then the build texts are set, and only then does Initialize succeed and
// report them. Sending events does not depend on it, as the recording tests never initialise the
// client.
TEST_F(SandboxGameAnalyticsTest, InitialisingNeedsTheClientComponent) {
  StartSandbox();
  SandboxGameAnalyticsClient& client = services->GameAnalytics();
  client.Initialize();
  EXPECT_FALSE(client.IsInitialized());
  client.AddClientComponent(World().CreateObject("MarketingSDK"));
  ASSERT_EQ(client.Settings().platforms, std::vector<Platform>{Platform::Android});
  // Builds go with platforms by index, so entry 0 belongs to Android. It has to be set before
  // Initialize, which records the texts as they are at that moment.
  client.Settings().builds[0] = "0.1.0 B";
  client.Initialize();
  EXPECT_TRUE(client.IsInitialized());
  Step();
  const auto events = Events();
  // Entry 0 is the sandbox's start, entry 1 the attempt without the component and entry 3 the one
  // that succeeded.
  EXPECT_TRUE(events[1]["result"].contains("error"));
  EXPECT_EQ(events[3]["args"],
            (nlohmann::json{{"platforms", {{{"platform", "Android"}, {"build", "0.1.0 B"}}}},
                            {"useApplicationBuildNumber", false}}));
}

TEST_F(SandboxGameAnalyticsTest, EventsCarryTheClientsNames) {
  StartSandbox(R"({"gameAnalytics": {"platforms": ["IPhone", "Android"]}})");
  GameAnalyticsClient& client = services->GameAnalytics();
  // Configured platforms replace the default of Android alone and keep their order.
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

TEST(SandboxGameAnalyticsRefusals, EachFaultOfAnEventIdIsNamed) {
  using C = SandboxGameAnalyticsClient;
  // Colons separate the parts of an id. This one has five, the most allowed, and shows that spaces
  // and full stops may stand inside a part.
  EXPECT_TRUE(C::DesignEventViolations("LevelEvent:5:12 ManPlaying:Complete:31.5").empty());
  EXPECT_TRUE(C::DesignEventViolations("Result:-3:(x)!?").empty());
  EXPECT_TRUE(C::ProgressionViolations("12").empty());
  EXPECT_TRUE(C::AdEventViolations("Applovin MAX", "sbx-banner-0001").empty());
  struct Case {
    std::vector<std::string> faults;
    const char* fault;
  };
  // Each case holds the faults already found, so one table can cover three different checks. The
  // empty id counts as one empty part, and 65 characters are one over the limit for a part.
  for (const Case& c :
       {Case{C::DesignEventViolations("a:b:c:d:e:f"), "has 6 parts, more than 5"},
        Case{C::DesignEventViolations("Result::3"), "has an empty part"},
        Case{C::DesignEventViolations(""), "has an empty part"},
        Case{C::DesignEventViolations("Result:" + std::string(65, 'x')), "a part longer than 64"},
        Case{C::DesignEventViolations("Result:a/b"), "a part with characters other than"},
        Case{C::ProgressionViolations("w:1:2:3"), "has 4 parts, more than 3"},
        Case{C::AdEventViolations("", "unit"), "the ad SDK name is empty"},
        Case{C::AdEventViolations("max", std::string(65, 'u')), "the ad placement"}}) {
    SCOPED_TRACE(c.fault);
    ASSERT_EQ(c.faults.size(), 1u);
    EXPECT_NE(c.faults[0].find(c.fault), std::string::npos) << c.faults[0];
  }
}

TEST_F(SandboxGameAnalyticsTest, ARefusedDesignEventIsRecordedWithItsRefusal) {
  StartSandbox();
  services->GameAnalytics().NewDesignEvent("a:b:c:d:e:f");
  services->GameAnalytics().NewDesignEvent("LevelEvent:1:1 BothPlaying:Start:0");
  Step();
  const auto refused = Results("gameAnalytics", "NewDesignEvent");
  // The second id has exactly five parts and is accepted. An accepted event leaves no result
  // entry, so only the first one appears here.
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0]["refused"], "the event id 'a:b:c:d:e:f' has 6 parts, more than 5");
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 1u);
}

}  // namespace
}  // namespace vowline::services::gameanalytics
