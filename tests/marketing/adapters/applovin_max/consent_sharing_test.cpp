// A start with a stored Rejected answer where the GDPR applies: the whole marketing layer with the MAX
// ad adapter over the sandbox's client and recording analytics, attribution and remote configuration
// adapters. No adapter may ever hear "data sharable".

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "marketing/adapters/applovin_max/applovin_max_ad_platform.h"
#include "marketing/adapters/offline/offline_platforms.h"
#include "marketing/core/ad_manager.h"
#include "marketing/core/data_collection_manager.h"
#include "marketing/core/marketing_types.h"
#include "marketing/core/offline_platform_names.h"
#include "marketing/notification/notification_manager.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/preferences.h"
#include "platform/engine/resources.h"
#include "platform/services/sandbox_services.h"
#include "tests/marketing/core/bootstrap_fixture.h"
#include "tests/marketing/sandbox_in_world.h"

namespace vowline::marketing::bootstraptest {
namespace {

// The fixture boots the real managers from settings and reads the outcome in two places: the
// sandbox's event log, through MaxCalls, shows what the MAX client was told, and the Entries of
// the journal show what the recording adapters were told. A test stores its consent answer first,
// then starts the sandbox, then adds the bootstrap, because the start works from what is already
// there.
class ConsentSharingTest : public BootstrapTest {
 protected:
  ConsentSharingTest() {
    RegisterOfflinePlatforms();
    RegisterApplovinMaxPlatforms();
    MarketingSDK::SetManagerFactory(nullptr);  // the real managers
    settings.AdPlatformTypeName = ApplovinMaxAdPlatform::kTypeName;
    settings.SDKConfigs.ApplovinMaxSdkKey = "test-max-sdk-key";
    settings.GDPRPlatformTypeName = std::string(kDummyGDPRPlatformName);
    settings.ConsentRequirement = ConsentRequirement::GDPR;
    engine::RegisterEngineTypes();
    RegisterMarketingTypes();
    // The template is loaded by a relative name, so the content root has to be set first. The
    // second test needs the template to open the consent panel.
    engine::Resources::SetContentRoot(engine::Resources::DefaultContentRoot());
    settings.PrivacyPolicyPanelTemplate.value =
        engine::Resources::LoadTemplate("Marketing/PrivacyPolicyPanel");
    // Installed last, once the platform names, the key, the consent requirement and the panel
    // template are all filled in.
    Settings::SetForTests(settings);
  }
  void TearDown() override {
    // The managers' adapters leave the client before it goes.
    if (MarketingSDK* sdk = MarketingSDK::Instance()) World().DestroyImmediate(sdk->GetObject());
    // The SDK object was destroyed at once rather than at the end of a frame, so no manager is
    // left to ask for the clients when they are withdrawn and the sandbox goes.
    World().SetService<services::ServiceClients>(nullptr);
    sandbox.reset();
    BootstrapTest::TearDown();
  }

  void StartSandbox(const std::string& maxSettings) {
    testing::StartSandboxInWorld(World(), data.Path(),
                                 std::string(R"({"applovinMax": )") + std::string(maxSettings) + "}", sandbox,
                                 clients);
  }

  // The MAX client's calls, as "<op>" or, for the consent flag, "SetHasUserConsent(0|1)".
  std::vector<std::string> MaxCalls() {
    // Lines still buffered by the sandbox would be missing from the file read below.
    sandbox->Runtime().EventLog().Flush();
    std::vector<std::string> calls;
    std::ifstream in(data.Path() / services::sandbox::kSandboxEventLogFile);
    for (std::string text; std::getline(in, text);) {
      const nlohmann::json line = nlohmann::json::parse(text);
      // A line with a "result" member reports the outcome of a call. Leaving it out keeps one
      // entry per call, in the order the calls were made.
      if (line["service"] != "applovinMax" || line.contains("result")) continue;
      std::string call = line["op"];
      // Only the consent flag keeps its argument: hasUserConsent false gives
      // "SetHasUserConsent(0)".
      if (call == "SetHasUserConsent") call += line["args"]["hasUserConsent"].get<bool>() ? "(1)" : "(0)";
      calls.push_back(std::move(call));
    }
    return calls;
  }
  // The flags in call order, so back() is the value the client was told last.
  std::vector<bool> MaxConsentFlags() {
    std::vector<bool> flags;
    for (const std::string& call : MaxCalls()) {
      if (call.starts_with("SetHasUserConsent")) flags.push_back(call.ends_with("(1)"));
    }
    return flags;
  }

  std::unique_ptr<services::SandboxServices> sandbox;
  services::ServiceClients clients;
};

TEST_F(ConsentSharingTest, AStoredRejectionReachesEveryAdapterAsNotSharable) {
  // Both answers are stored as the integer values of their enums, before the bootstrap exists, so
  // the start finds a finished decision and has nothing to ask the player.
  engine::Preferences::SetInt(DataCollectionManager::kConsentStatusKey,
                              static_cast<int>(ConsentStatus::Rejected));
  engine::Preferences::SetInt(DataCollectionManager::kComplianceResultKey,
                              static_cast<int>(GDPRComplianceResult::Applies));
  StartSandbox(R"({"delay": 0.5})");
  MarketingSDK& sdk = AddBootstrap();
  Step(120);  // past the MAX start, the remote configuration's second and the consent result

  const std::vector<bool> flags = MaxConsentFlags();
  // An empty list would pass the count of true flags below, so the client must be shown to have
  // heard at least one flag.
  EXPECT_FALSE(flags.empty());
  EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 0);
  EXPECT_TRUE(sdk.AdManagerInstance()->IsInitialized());
  const std::vector<std::string> sharing = Entries("sharing:");
  EXPECT_FALSE(sharing.empty());
  // Covers starts and later changes alike: whatever an adapter was told has to end in "(0)". The
  // three searches after it make sure that analytics, remote configuration and attribution were
  // each really started.
  for (const std::string& entry : sharing) EXPECT_TRUE(entry.ends_with("(0)")) << entry;
  EXPECT_TRUE(std::find(sharing.begin(), sharing.end(), "sharing:analytics Initialize(0)") != sharing.end());
  EXPECT_TRUE(std::find(sharing.begin(), sharing.end(), "sharing:remote Initialize(0)") != sharing.end());
  EXPECT_TRUE(std::find(sharing.begin(), sharing.end(), "sharing:attribution Initialize(0)") !=
              sharing.end());
  // The managers' own state has to agree with what their adapters heard.
  for (ManagerBase* manager : sdk.AllManagers()) EXPECT_FALSE(manager->DataSharable);
}

TEST_F(ConsentSharingTest, AnAnswerGivenWhileTheAdClientStartsReachesItBeforeAnyLoad) {
  // The stored answer is Accepted, so the start begins with sharing allowed and the rejection
  // given later is a real change.
  engine::Preferences::SetInt(DataCollectionManager::kConsentStatusKey,
                              static_cast<int>(ConsentStatus::Accepted));
  engine::Preferences::SetInt(DataCollectionManager::kComplianceResultKey,
                              static_cast<int>(GDPRComplianceResult::Applies));
  // The delay has to outlast the 30 steps below, so that the panel is answered while the client is
  // still starting. The ASSERT_FALSE on IsInitialized confirms it.
  StartSandbox(R"({"delay": 2.0})");
  MarketingSDK& sdk = AddBootstrap();
  Step(30);
  DataCollectionManager& consent = *sdk.DataCollectionManagerInstance();
  ASSERT_FALSE(sdk.AdManagerInstance()->IsInitialized());
  // Drops what the start recorded, so the entries checked at the end come from the player's answer
  // alone.
  journal.clear();
  consent.ShowGDPRConsentPanel();
  ASSERT_NE(consent.PanelInstance(), nullptr);
  consent.PanelInstance()->RejectButtonClicked();
  Step(150);

  ASSERT_TRUE(sdk.AdManagerInstance()->IsInitialized());
  const std::vector<bool> flags = MaxConsentFlags();
  ASSERT_FALSE(flags.empty());
  // Earlier flags may be true because of the stored acceptance. Only the last one has to carry the
  // rejection.
  EXPECT_FALSE(flags.back());
  // The last flag comes before the first ad request.
  const std::vector<std::string> calls = MaxCalls();
  // base() of a reverse iterator points one past the element found. With calls {X,
  // SetHasUserConsent(0), Load}, lastFlag is at index 2 and so is firstLoad, and 2 <= 2 holds. A
  // flag sent after the load would give 3 against 1.
  const auto lastFlag = std::find(calls.rbegin(), calls.rend(), "SetHasUserConsent(0)").base();
  const auto firstLoad = std::find_if(calls.begin(), calls.end(), [](const std::string& c) {
    return c.starts_with("Load") || c.starts_with("CreateBanner");
  });
  EXPECT_LE(lastFlag - calls.begin(), firstLoad - calls.begin());
  // The analytics adapter takes every change; the others had not become ready and take it when
  // they do (they never do here), so they heard nothing newer than their start.
  EXPECT_EQ(Entries("sharing:analytics Changed"), std::vector<std::string>{"sharing:analytics Changed(0)"});
  EXPECT_TRUE(Logged("After GDPR, data sharing status : False."));
  // A rejection must not be reported to analytics as an acceptance.
  EXPECT_TRUE(Entries("analytics:LogGenericEvent(UserAcceptedConsent)").empty());
}

}  // namespace
}  // namespace vowline::marketing::bootstraptest
