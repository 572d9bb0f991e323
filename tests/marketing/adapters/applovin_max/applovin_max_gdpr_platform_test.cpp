// The MAX GDPR adapter over the sandbox's MAX client: the client's initialisation answer, the bound
// on a client that never initialises, no client at all, and the registry entry.

#include "marketing/adapters/applovin_max/applovin_max_gdpr_platform.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "marketing/adapters/applovin_max/applovin_max_ad_platform.h"
#include "marketing/core/device_att_platform.h"
#include "marketing/core/marketing_platforms.h"
#include "marketing/core/marketing_types.h"
#include "platform/services/sandbox_services.h"
#include "tests/marketing/marketing_test.h"
#include "tests/marketing/sandbox_in_world.h"

namespace vowline::marketing {
namespace {

using engine::LogSeverity;

// The fixture holds two adapters over one MAX client: the ad adapter starts the client, and the
// GDPR adapter turns the client's initialisation into an answer. A test goes StartSandbox, Make,
// then ads->Initialize, and steps the world until the answer is due. Without StartSandbox the
// fixture puts no client in the world, which is the case of the third test.
class ApplovinMaxGDPRPlatformTest : public testing::MarketingTest {
 protected:
  ApplovinMaxGDPRPlatformTest() { settings.SDKConfigs.ApplovinMaxSdkKey = "test-max-sdk-key"; }
  void TearDown() override {
    // Both adapters go while the client still exists. Then the world stops offering the clients,
    // and only after that is the sandbox behind them destroyed.
    gdpr.reset();
    ads.reset();
    World().SetService<services::ServiceClients>(nullptr);
    sandbox.reset();
    MarketingTest::TearDown();
  }

  // maxSettings is spliced in as JSON text, so it must be a complete value: {"ready": false}
  // becomes {"applovinMax": {"ready": false}}.
  void StartSandbox(std::string_view maxSettings) {
    testing::StartSandboxInWorld(World(), data.Path(),
                                 std::string(R"({"applovinMax": )") + std::string(maxSettings) + "}", sandbox,
                                 clients);
  }
  // The GDPR adapter and the ad adapter that starts the client; every answer recorded.
  void Make() {
    gdpr = std::make_unique<ApplovinMaxGDPRPlatform>(Host(), settings);
    ads = std::make_unique<ApplovinMaxAdPlatform>(Host(), settings);
    // Subscribed before Initialize, so an answer given inside that call would be recorded too. The
    // entry is result, space, country: an empty country leaves a trailing space, as in "Unknown ".
    gdpr->OnGDPRComplianceResult.Subscribe([this](GDPRComplianceResult result, std::string country) {
      answers.push_back(std::string(engine::EnumName(result)) + " " + country);
    });
    gdpr->Initialize();
  }

  std::unique_ptr<services::SandboxServices> sandbox;
  services::ServiceClients clients;
  std::unique_ptr<ApplovinMaxGDPRPlatform> gdpr;
  std::unique_ptr<ApplovinMaxAdPlatform> ads;
  std::vector<std::string> answers;
};

TEST_F(ApplovinMaxGDPRPlatformTest, TheClientsInitialisationAnswers) {
  struct Case {
    const char* state;
    const char* country;
    bool fetch;
    const char* answer;
  };
  const Case cases[] = {
      {"Applies", "DE", true, "Applies DE"},
      {"DoesNotApply", "US", true, "DoesNotApply US"},
      {"Unknown", "", true, "Unknown "},
      {"Applies", "FR", false, "Applies FR"},  // also when nobody asked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // The vector belongs to the fixture and would otherwise carry the previous case's answer into
    // this one.
    answers.clear();
    StartSandbox(std::string(R"({"delay": 0.5, "consentDialogState": ")") + c.state +
                 R"(", "countryCode": ")" + c.country + "\"}");
    Make();
    if (c.fetch) gdpr->Fetch();
    EXPECT_TRUE(answers.empty());  // nothing before the client is up
    ads->Initialize(true);
    Step(60);
    EXPECT_EQ(answers, std::vector<std::string>{c.answer});
    EXPECT_TRUE(log.Contains(std::string("Applovin Max GDPR, Consent dialog state : ") + c.state));
    Step(300);  // past the bound: no second answer
    EXPECT_EQ(answers.size(), 1u);
    // Nothing in the loop clears the log, so a warning from an earlier case would fail here as
    // well.
    EXPECT_EQ(log.Count(LogSeverity::Warning), 0u);
    // The adapters must let go of this case's client before the next StartSandbox replaces the
    // sandbox.
    gdpr.reset();
    ads.reset();
  }
}

TEST_F(ApplovinMaxGDPRPlatformTest, AClientThatNeverInitialisesIsAnsweredUnknownAfterTheBound) {
  StartSandbox(R"({"ready": false})");
  Make();
  ads->Initialize(true);
  gdpr->Fetch();
  gdpr->Fetch();  // the bound already runs
  // Stops 0.1 seconds short of the bound, rounded down to whole steps. The 12 steps that follow
  // have to carry the clock over it.
  Step(static_cast<int>((ApplovinMaxGDPRPlatform::kAnswerBound - 0.1) / kStep));
  EXPECT_TRUE(answers.empty());
  Step(12);
  EXPECT_EQ(answers, std::vector<std::string>{"Unknown ZZ"});
  // One warning for two Fetch calls: the second neither restarts the wait nor adds an answer of
  // its own.
  EXPECT_EQ(log.Count(LogSeverity::Warning), 1u);
  EXPECT_TRUE(log.Contains(LogSeverity::Warning, "did not initialise within 4 seconds"));
}

TEST_F(ApplovinMaxGDPRPlatformTest, WithoutAClientTheAnswerIsUnknownAtOnce) {
  Make();
  gdpr->Fetch();
  // No Step has run, so the answer was given inside Fetch. The country is "ZZ" here, whereas a
  // client that itself reports Unknown passes on its own country, even an empty one.
  EXPECT_EQ(answers, std::vector<std::string>{"Unknown ZZ"});
  EXPECT_EQ(log.Count(LogSeverity::Warning), 1u);
}

TEST_F(ApplovinMaxGDPRPlatformTest, TheConsentAdaptersAreRegisteredUnderTheirTypeNames) {
  RegisterApplovinMaxPlatforms();
  RegisterMarketingTypes();
  const auto made =
      CreatePlatform<GDPRPlatformBase>(ApplovinMaxGDPRPlatform::kTypeName, "", Host(), settings);
  EXPECT_NE(dynamic_cast<ApplovinMaxGDPRPlatform*>(made.get()), nullptr);
  const auto att = CreatePlatform<ATTPlatformBase>(DeviceATTPlatform::kTypeName, "", Host(), settings);
  ASSERT_NE(dynamic_cast<DeviceATTPlatform*>(att.get()), nullptr);
  // The Android build has no dialog: the answer comes inside the call.
  ATTStatus answered = ATTStatus::NotDetermined;
  // The local starts as NotDetermined, so a callback that never ran would fail the next check.
  // Capturing by reference works because the call has finished with it before the test goes on.
  att->ShowATTDialogOrGetStatus([&](ATTStatus status) { answered = status; });
  EXPECT_EQ(answered, ATTStatus::NotAvailable);
  EXPECT_EQ(att->GetATTStatus(), ATTStatus::NotAvailable);
  att->ShowATTDialogOrGetStatus({});  // no callback: nothing to call
}

}  // namespace
}  // namespace vowline::marketing
