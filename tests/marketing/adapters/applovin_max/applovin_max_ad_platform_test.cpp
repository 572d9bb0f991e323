// The MAX ad adapter over the sandbox's MAX client, scripted by sandbox settings of each test's own:
// the start (the consent flag set before the adapter reports ready), the missing key and the missing
// client, switched-off formats, loads and shows with their failure codes, the rewarded sequence,
// impressions as AdInfo, the banner height, and the registry entry the settings name.

#include "marketing/adapters/applovin_max/applovin_max_ad_platform.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "marketing/adapters/offline/offline_platforms.h"
#include "marketing/core/ad_manager.h"
#include "marketing/core/marketing_platforms.h"
#include "marketing/core/offline_platform_names.h"
#include "platform/engine/input/input.h"
#include "platform/services/sandbox_services.h"
#include "tests/marketing/marketing_test.h"
#include "tests/marketing/sandbox_in_world.h"

namespace vowline::marketing {
namespace {

using engine::LogSeverity;

// The expected event and call texts below spell these ids out, so a change here has to be made in
// those strings as well.
constexpr const char* kBanner = "test-banner";
constexpr const char* kInterstitial = "test-interstitial";
constexpr const char* kRewarded = "test-rewarded";

// Drives one adapter against one sandbox and keeps what comes out on three sides: the events the
// adapter raises, the lines it logs, and the calls that reach the MAX client. A test changes its
// settings first, then starts the sandbox, makes the adapter and initializes it; StartReady does
// the last three in one go. A test that does this more than once resets the adapter before the
// sandbox is replaced.
class ApplovinMaxAdPlatformTest : public testing::MarketingTest {
 protected:
  // Runs before the test body, so a test that needs another key or an empty unit id only has to
  // overwrite the setting before Make().
  ApplovinMaxAdPlatformTest() {
    settings.SDKConfigs.ApplovinMaxSdkKey = "test-max-sdk-key";
    settings.SDKConfigs.AppLovinAndroidBannerAdUnitId = kBanner;
    settings.SDKConfigs.AppLovinAndroidInterstitialAdUnitId = kInterstitial;
    settings.SDKConfigs.AppLovinAndroidRewardedVideoAdUnitId = kRewarded;
  }
  // Users go before what they use: the adapter first, then the world's entry for the clients, then
  // the sandbox behind them. The adapter also has to go while events and impressions exist, since
  // its subscribers write to them.
  void TearDown() override {
    platform.reset();
    World().SetService<services::ServiceClients>(nullptr);
    sandbox.reset();
    MarketingTest::TearDown();
  }

  // Starts the sandbox on `sandboxSettings` (its "applovinMax" member) with its clients in the world.
  void StartSandbox(std::string_view maxSettings = "{}") {
    testing::StartSandboxInWorld(World(), data.Path(),
                                 std::string(R"({"applovinMax": )") + std::string(maxSettings) + "}", sandbox,
                                 clients);
  }

  // Makes the adapter and records every event it raises as "<event> <args>".
  ApplovinMaxAdPlatform& Make() {
    // Subscribing is done before the caller can initialize or load, so no event is missed, not
    // even one raised inside such a call. The returned reference is good until the adapter is
    // reset or made again.
    platform = std::make_unique<ApplovinMaxAdPlatform>(Host(), settings);
    ApplovinMaxAdPlatform& p = *platform;
    // The returned lambda keeps name as a pointer, which works because the callers pass string
    // literals. An empty unit id leaves a double space in texts that go on after it, as in
    // "InterstitialClosed  false".
    const auto unit = [this](const char* name) {
      return [this, name](std::string u) { events.push_back(std::string(name) + " " + u); };
    };
    const auto success = [this](const char* name) {
      return [this, name](std::string u, bool ok) {
        events.push_back(std::string(name) + " " + u + (ok ? " true" : " false"));
      };
    };
    // The text carries only the unit id, and the info is copied aside, so a test can check the
    // order of events and the fields of an impression separately.
    const auto impression = [this](const char* name) {
      return [this, name](std::string u, const AdInfo& info) {
        events.push_back(std::string(name) + " " + u);
        impressions.push_back(info);
      };
    };
    // The client is used without a check. This runs only when the adapter reports ready, and a
    // test below pins that it does not do so without a client.
    p.OnInitializeFinished.Subscribe([this] {
      events.push_back("InitializeFinished");
      // A call the sandbox logs, marking where readiness came among the client's calls.
      clients.applovinMax->SetUserId("ready-marker");
    });
    p.OnBannerLoadRequest.Subscribe(unit("BannerLoadRequest"));
    p.OnBannerLoaded.Subscribe(success("BannerLoaded"));
    p.OnBannerShowed.Subscribe(unit("BannerShowed"));
    p.OnBannerClicked.Subscribe(unit("BannerClicked"));
    p.OnBannerImpression.Subscribe(impression("BannerImpression"));
    p.OnInterstitialLoadRequest.Subscribe(unit("InterstitialLoadRequest"));
    p.OnInterstitialLoaded.Subscribe(success("InterstitialLoaded"));
    p.OnInterstitialMissedOpportunity.Subscribe(unit("InterstitialMissedOpportunity"));
    p.OnInterstitialShowed.Subscribe(unit("InterstitialShowed"));
    p.OnInterstitialClicked.Subscribe(unit("InterstitialClicked"));
    p.OnInterstitialClosed.Subscribe(success("InterstitialClosed"));
    p.OnInterstitialImpression.Subscribe(impression("InterstitialImpression"));
    p.OnRewardedLoadRequest.Subscribe(unit("RewardedLoadRequest"));
    p.OnRewardedLoaded.Subscribe(success("RewardedLoaded"));
    p.OnRewardedMissedOpportunity.Subscribe(unit("RewardedMissedOpportunity"));
    p.OnRewardedShowed.Subscribe(unit("RewardedShowed"));
    p.OnRewardedClicked.Subscribe(unit("RewardedClicked"));
    // The first flag says whether the show succeeded, the second whether the reward was earned: a
    // viewer who closes early gives "true false", a failed display "false false".
    p.OnRewardedClosed.Subscribe([this](std::string u, bool ok, bool reward) {
      events.push_back("RewardedClosed " + u + (ok ? " true" : " false") + (reward ? " true" : " false"));
    });
    p.OnRewardedImpression.Subscribe(impression("RewardedImpression"));
    return p;
  }

  // The sandbox on `maxSettings`, the adapter made and started, and the SDK ready.
  ApplovinMaxAdPlatform& StartReady(std::string_view maxSettings = "{}", bool dataSharable = true) {
    StartSandbox(maxSettings);
    ApplovinMaxAdPlatform& p = Make();
    p.Initialize(dataSharable);
    StepUntil([&] { return p.IsInitialized; });
    EXPECT_TRUE(p.IsInitialized);
    // Drops InitializeFinished, so tests can compare the whole list with their own events. The log
    // and impressions are left as they are: a test may still check the start's lines, and one that
    // starts again has to clear what it counts.
    events.clear();
    return p;
  }

  // The condition is tested before each frame, so one that already holds costs none. After
  // maxFrames it gives up without a failure, so the caller has to check the result.
  void StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !done(); ++i) Step();
  }
  // Steps until the adapter has raised `event`.
  void StepUntilEvent(const std::string& event) {
    // An event raised earlier counts as well, so events must be cleared before waiting for a
    // repeat.
    StepUntil([&] { return Has(event); });
    EXPECT_TRUE(Has(event)) << event;
  }
  bool Has(const std::string& event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }

  // Whether the layer wrote `message` at `severity` with the caller tag `tag`.
  bool Logged(LogSeverity severity, std::string_view message, std::string_view tag) const {
    // The message has to start right after a bracket and end right before the tag, as in "]
    // Applovin Max, showing banner ad. | ShowBanner", so a fragment of a longer message does not
    // match.
    return log.Contains(severity, "] " + std::string(message) + " | " + std::string(tag));
  }
  std::size_t LinesContaining(std::string_view text) const {
    std::size_t n = 0;
    for (const engine::LogLine& line : log.Lines()) n += line.message.find(text) != std::string::npos;
    return n;
  }

  // The MAX client's calls in the sandbox log, as "<op>" or "<op> <args>", results left out.
  std::vector<std::string> MaxCalls() {
    // The calls are read back from a file, so whatever is still buffered has to be written out
    // first. This also lets a test see a call without stepping a frame after it.
    sandbox->Runtime().EventLog().Flush();
    std::vector<std::string> calls;
    std::ifstream in(data.Path() / services::sandbox::kSandboxEventLogFile);
    for (std::string text; std::getline(in, text);) {
      const nlohmann::json line = nlohmann::json::parse(text);
      // Lines with a "result" are skipped, so that the answer to a call is not counted as a call
      // of its own.
      if (line["service"] != "applovinMax" || line.contains("result")) continue;
      std::string call = line["op"];
      // dump() writes no spaces and, as nlohmann::json sorts its keys, puts them in alphabetical
      // order. Expected texts must follow that: adUnitId comes before position whatever order the
      // log line had.
      if (!line["args"].empty()) call += " " + line["args"].dump();
      calls.push_back(std::move(call));
    }
    return calls;
  }
  bool Called(const std::string& call) {
    const auto calls = MaxCalls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }

  std::unique_ptr<services::SandboxServices> sandbox;
  services::ServiceClients clients;
  std::unique_ptr<ApplovinMaxAdPlatform> platform;
  std::vector<std::string> events;
  std::vector<AdInfo> impressions;
};

TEST_F(ApplovinMaxAdPlatformTest, TheFieldsComeFromTheSettingsAndTheAndroidUnitIds) {
  // A different id from the Android one, so a banner field filled from the iOS setting would fail
  // the check below.
  settings.SDKConfigs.AppLovinIOSBannerAdUnitId = "ios-banner";
  StartSandbox();
  ApplovinMaxAdPlatform& p = Make();
  EXPECT_EQ(p.PlatformID(), "Applovin MAX");
  EXPECT_EQ(p.MaxSdkKey, "test-max-sdk-key");
  EXPECT_EQ(p.BannerAdUnitID, kBanner);
  EXPECT_EQ(p.InterstitialAdUnitID, kInterstitial);
  EXPECT_EQ(p.RewardedAdUnitID, kRewarded);
  EXPECT_EQ(p.BannerPhoneSize, glm::vec2(320, 50));
  EXPECT_EQ(p.BannerTabletSize, glm::vec2(728, 90));
  EXPECT_FALSE(p.IsInitialized);
}

TEST_F(ApplovinMaxAdPlatformTest, StartSetsTheConsentFlagBeforeReportingReady) {
  StartSandbox(R"({"consentDialogState": "Applies"})");
  ApplovinMaxAdPlatform& p = Make();
  p.Initialize(true);
  EXPECT_TRUE(Logged(LogSeverity::Info, "Applovin Max, ad mediation initializing.", "Initialize"));
  // Initialize only begins the start; readiness comes in a later frame, so the flag must still be
  // false here.
  EXPECT_FALSE(p.IsInitialized);
  StepUntil([&] { return p.IsInitialized; });
  ASSERT_TRUE(p.IsInitialized);
  // The whole list is compared. The marker is sent by the InitializeFinished subscriber, so its
  // place after SetHasUserConsent proves the order, and its being last shows that nothing follows.
  // The key is expected masked.
  EXPECT_EQ(MaxCalls(), (std::vector<std::string>{R"(SetSdkKey {"sdkKey":"***"})", "InitializeSdk",
                                                  R"(SetHasUserConsent {"hasUserConsent":true})",
                                                  R"(SetUserId {"userId":"ready-marker"})"}));
  EXPECT_TRUE(Logged(LogSeverity::Info, "Applovin Max, SDK initialized. Consent dialog state : Applies",
                     "MaxClient_OnSdkInitialized"));
  EXPECT_TRUE(Logged(LogSeverity::Info, "Applovin Max, user GDPR consent status set as True",
                     "MaxClient_OnSdkInitialized"));
  EXPECT_EQ(events, std::vector<std::string>{"InitializeFinished"});
  EXPECT_EQ(LinesContaining("test-max-sdk-key"), 0u);
}

TEST_F(ApplovinMaxAdPlatformTest, ADataSharingChangeSetsTheConsentFlagAgain) {
  ApplovinMaxAdPlatform& p = StartReady("{}", false);
  EXPECT_TRUE(Logged(LogSeverity::Info, "Applovin Max, user GDPR consent status set as False",
                     "MaxClient_OnSdkInitialized"));
  // The start sent false, so the true expected near the end of the list can only come from this
  // call.
  p.DataSharableChanged(true);
  p.SetUserId("player-7");
  const auto calls = MaxCalls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2], R"(SetHasUserConsent {"hasUserConsent":true})");
  EXPECT_EQ(calls.back(), R"(SetUserId {"userId":"player-7"})");
}

// Without a key, or with no MAX client in the world, the start stops at one warning for good.
TEST_F(ApplovinMaxAdPlatformTest, WithoutAKeyOrAClientTheAdapterNeverBecomesReady) {
  struct Case {
    const char* name;
    bool withClient;
    const char* key;
    const char* warning;
  };
  const Case cases[] = {
      {"no key", true, "", "Applovin Max, Max SDK key not set canceling initialization."},
      {"no client", false, "test-max-sdk-key",
       "Applovin Max, no MAX client available canceling initialization."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from nothing, in the order TearDown uses. Without this the second case
    // would still find the first one's client in the world.
    platform.reset();
    World().SetService<services::ServiceClients>(nullptr);
    sandbox.reset();
    log.Clear();
    settings.SDKConfigs.ApplovinMaxSdkKey = c.key;
    if (c.withClient) StartSandbox();
    ApplovinMaxAdPlatform& p = Make();
    p.Initialize(true);
    // Lets frames pass, since a start that had gone ahead would report ready only after some.
    Step(120);
    EXPECT_FALSE(p.IsInitialized);
    EXPECT_EQ(log.Count(LogSeverity::Warning), 1u);
    EXPECT_TRUE(Logged(LogSeverity::Warning, c.warning, "Initialize"));
    EXPECT_FALSE(log.Contains("ad mediation initializing."));
    // MaxCalls() reads through the sandbox, which is null in the case without a client.
    if (c.withClient) {
      EXPECT_TRUE(MaxCalls().empty());
    }
    EXPECT_FALSE(p.IsInterstitialAvailable());
    EXPECT_FALSE(p.IsRewardedAvailable());
  }
}

TEST_F(ApplovinMaxAdPlatformTest, AFormatWithoutAUnitIdLoadsNothingAndFailsItsShowsAtOnce) {
  // Emptied before StartReady(), because the adapter takes its unit ids when it is made.
  settings.SDKConfigs.AppLovinAndroidBannerAdUnitId = "";
  settings.SDKConfigs.AppLovinAndroidInterstitialAdUnitId = "";
  settings.SDKConfigs.AppLovinAndroidRewardedVideoAdUnitId = "";
  ApplovinMaxAdPlatform& p = StartReady();
  // The start itself has logged calls and lines. The calls are remembered and the lines cleared,
  // so the last two checks see only what the switched-off formats did, which must be nothing.
  const auto before = MaxCalls();
  log.Clear();
  p.LoadBanner();
  p.ShowBanner();
  p.HideBanner();
  p.LoadInterstitial();
  p.LoadRewarded();
  EXPECT_FALSE(p.IsInterstitialAvailable());
  EXPECT_FALSE(p.IsRewardedAvailable());
  EXPECT_TRUE(events.empty());
  p.ShowInterstitial();
  p.ShowRewarded();
  // No frame has run since the two shows, so both closings are raised inside the calls. A caller
  // waiting for a show to end is thus answered even with the format off. The double space is the
  // empty unit id.
  EXPECT_EQ(events, (std::vector<std::string>{"InterstitialClosed  false", "RewardedClosed  false false"}));
  Step(60);
  EXPECT_EQ(MaxCalls(), before);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ApplovinMaxAdPlatformTest, LoadsReportTheirOutcomeWithTheServicesErrorCode) {
  // A fillRate of 0 makes each load fail, with a different code and message per format, so a
  // mix-up between formats would show.
  ApplovinMaxAdPlatform& p = StartReady(R"({
    "banner": {"fillRate": 0, "loadFailureCode": "NoNetwork", "loadFailureMessage": "offline"},
    "interstitial": {"fillRate": 0, "loadFailureCode": "NetworkTimeout", "loadFailureMessage": "too slow"},
    "rewarded": {"fillRate": 0, "loadFailureCode": "NoFill", "loadFailureMessage": "nothing to show"}})");
  p.LoadBanner();
  p.LoadInterstitial();
  p.LoadRewarded();
  // Checked before any frame: the requests are raised by the load calls themselves, the outcomes
  // only later.
  EXPECT_EQ(events, (std::vector<std::string>{"BannerLoadRequest test-banner",
                                              "InterstitialLoadRequest test-interstitial",
                                              "RewardedLoadRequest test-rewarded"}));
  EXPECT_TRUE(Logged(LogSeverity::Info, "Applovin Max, loading banner ad.", "LoadBanner"));
  EXPECT_TRUE(Logged(LogSeverity::Info, "Applovin Max, loading interstitial ad.", "LoadInterstitial"));
  EXPECT_TRUE(Logged(LogSeverity::Info, "Applovin Max, loading rewarded ad.", "LoadRewarded"));
  EXPECT_TRUE(Called(R"(CreateBanner {"adUnitId":"test-banner","position":"BottomCenter"})"));
  EXPECT_TRUE(Called(R"(SetBannerBackgroundColor {"adUnitId":"test-banner","color":[1.0,1.0,1.0,1.0]})"));
  // The rewarded load was asked for last; the other two outcomes must be in by the time it
  // reports.
  StepUntilEvent("RewardedLoaded test-rewarded false");
  EXPECT_TRUE(Has("BannerLoaded test-banner false"));
  EXPECT_TRUE(Has("InterstitialLoaded test-interstitial false"));
  EXPECT_TRUE(Logged(LogSeverity::Warning,
                     "Applovin Max, banner ad load failed with error code NoNetwork : offline",
                     "MaxClient_OnBannerLoadFailed"));
  EXPECT_TRUE(Logged(LogSeverity::Warning,
                     "Applovin Max, interstitial ad load failed with error code NetworkTimeout : too slow",
                     "MaxClient_OnInterstitialLoadFailed"));
  EXPECT_TRUE(Logged(LogSeverity::Warning,
                     "Applovin Max, rewarded ad load failed with error code NoFill : nothing to show",
                     "MaxClient_OnRewardedLoadFailed"));

  // Filled loads, on a sandbox that fills every request.
  platform.reset();
  log.Clear();
  ApplovinMaxAdPlatform& filled = StartReady();
  filled.LoadBanner();
  filled.LoadInterstitial();
  filled.LoadRewarded();
  StepUntilEvent("RewardedLoaded test-rewarded true");
  EXPECT_TRUE(Has("BannerLoaded test-banner true"));
  EXPECT_TRUE(Has("InterstitialLoaded test-interstitial true"));
  EXPECT_TRUE(Logged(LogSeverity::Info, "Applovin Max, banner ad loaded.", "MaxClient_OnBannerLoaded"));
  EXPECT_TRUE(
      Logged(LogSeverity::Info, "Applovin Max, interstitial ad loaded.", "MaxClient_OnInterstitialLoaded"));
  EXPECT_TRUE(Logged(LogSeverity::Info, "Applovin Max, rewarded ad loaded.", "MaxClient_OnRewardedLoaded"));
  EXPECT_TRUE(filled.IsInterstitialAvailable());
  EXPECT_TRUE(filled.IsRewardedAvailable());
}

TEST_F(ApplovinMaxAdPlatformTest, LoadsBeforeReadinessStillReachTheServiceWhichRejectsThem) {
  StartSandbox();
  ApplovinMaxAdPlatform& p = Make();
  // Initialize has not been called. The adapter neither holds the load back nor drops it; the
  // answer comes from the service as an ordinary failed load, so a caller that handles failed
  // loads handles this too.
  p.LoadInterstitial();
  StepUntilEvent("InterstitialLoaded test-interstitial false");
  EXPECT_TRUE(Logged(LogSeverity::Warning,
                     "Applovin Max, interstitial ad load failed with error code NotInitialized : "
                     "The SDK is not initialized.",
                     "MaxClient_OnInterstitialLoadFailed"));
}

TEST_F(ApplovinMaxAdPlatformTest, AnInterstitialShowsPaysIsClickedAndCloses) {
  ApplovinMaxAdPlatform& p = StartReady(R"({"interstitial": {"clicked": true, "revenue": 0.0125,
      "networkName": "NetA", "networkPlacement": "inter-place", "creativeIdentifier": "creative-9"}})");
  // Nothing is loaded, so the show is turned down within the call: a missed opportunity is raised,
  // no InterstitialClosed, and the client is not asked to show.
  p.ShowInterstitial();
  EXPECT_EQ(events, (std::vector<std::string>{"InterstitialMissedOpportunity test-interstitial"}));
  EXPECT_TRUE(Logged(LogSeverity::Info,
                     "Applovin Max, Interstitial ad will not be shown since it is not ready.",
                     "ShowInterstitial"));
  EXPECT_FALSE(Called(R"(ShowInterstitial {"adUnitId":"test-interstitial"})"));

  p.LoadInterstitial();
  StepUntilEvent("InterstitialLoaded test-interstitial true");
  events.clear();
  p.ShowInterstitial();
  EXPECT_TRUE(Logged(LogSeverity::Info, "Applovin Max, showing interstitial ad.", "ShowInterstitial"));
  StepUntilEvent("InterstitialClosed test-interstitial true");
  // Compared whole, since the order matters as much as the events: the impression is paid after
  // the ad is shown, and the click comes before the close.
  EXPECT_EQ(events,
            (std::vector<std::string>{
                "InterstitialShowed test-interstitial", "InterstitialImpression test-interstitial",
                "InterstitialClicked test-interstitial", "InterstitialClosed test-interstitial true"}));
  EXPECT_TRUE(Logged(LogSeverity::Info, "Applovin Max, interstitial ad displayed.",
                     "MaxClient_OnInterstitialDisplayed"));
  EXPECT_TRUE(Logged(LogSeverity::Info,
                     "Applovin Max, interstitial revenue paid event with revenue: 0.0125 network: NetA",
                     "MaxClient_OnInterstitialRevenuePaid"));
  EXPECT_TRUE(
      Logged(LogSeverity::Info, "Applovin Max, interstitial ad clicked.", "MaxClient_OnInterstitialClicked"));
  EXPECT_TRUE(
      Logged(LogSeverity::Info, "Applovin Max, interstitial ad hidden", "MaxClient_OnInterstitialHidden"));
  ASSERT_EQ(impressions.size(), 1u);
  const AdInfo& info = impressions[0];
  EXPECT_EQ(info.AdUnitID, kInterstitial);
  EXPECT_EQ(info.NetworkName, "NetA");
  EXPECT_EQ(info.Placement, "inter-place");
  EXPECT_EQ(info.CreativeID, "creative-9");
  // Exact equality holds as long as the revenue stays a double all the way from the settings; a
  // step through float would change 0.0125.
  EXPECT_EQ(info.Revenue, 0.0125);
  EXPECT_EQ(info.AdType, AdType::Interstitial);
}

TEST_F(ApplovinMaxAdPlatformTest, DisplayFailuresFinishTheShowAsFailedWithTheCode) {
  // The rewarded part names no code, so the sandbox's default, DisplayFailed, is expected for it
  // below.
  ApplovinMaxAdPlatform& p = StartReady(R"({
    "interstitial": {"displayFails": true, "displayFailureCode": "AdAlreadyShowing"},
    "rewarded": {"displayFails": true}})");
  p.LoadInterstitial();
  p.LoadRewarded();
  // Both ads have to be ready, as a show without a loaded ad would end in a missed opportunity
  // instead of a display failure.
  StepUntil([&] { return p.IsInterstitialAvailable() && p.IsRewardedAvailable(); });
  events.clear();
  p.ShowInterstitial();
  StepUntilEvent("InterstitialClosed test-interstitial false");
  p.ShowRewarded();
  StepUntilEvent("RewardedClosed test-rewarded false false");
  EXPECT_TRUE(Logged(LogSeverity::Error,
                     "Applovin Max, interstitial ad display failed with error code AdAlreadyShowing : "
                     "The sandbox failed to display the ad.",
                     "MaxClient_OnInterstitialDisplayFailed"));
  EXPECT_TRUE(Logged(LogSeverity::Error,
                     "Applovin Max, rewarded ad showing failed with error code DisplayFailed : "
                     "The sandbox failed to display the ad.",
                     "MaxClient_OnRewardedDisplayFailed"));
  EXPECT_TRUE(impressions.empty());
}

// A viewer who stays earns the reward; one who closes early does not, and the show still succeeds.
TEST_F(ApplovinMaxAdPlatformTest, ARewardedAdRewardsOnlyAViewerWhoStays) {
  for (const bool stays : {true, false}) {
    SCOPED_TRACE(stays ? "stays" : "closes early");
    platform.reset();
    log.Clear();
    // StartReady() clears events but not these, and the second round expects exactly one
    // impression of its own.
    impressions.clear();
    ApplovinMaxAdPlatform& p =
        StartReady(stays ? R"({"rewarded": {"clicked": true}})" : R"({"rewarded": {"rewardEarned": false}})");
    p.ShowRewarded();
    EXPECT_EQ(events, (std::vector<std::string>{"RewardedMissedOpportunity test-rewarded"}));
    EXPECT_TRUE(Logged(LogSeverity::Info,
                       "Applovin Max, Rewarded ad will not be shown since it is not ready.", "ShowRewarded"));
    p.LoadRewarded();
    StepUntilEvent("RewardedLoaded test-rewarded true");
    events.clear();
    p.ShowRewarded();
    EXPECT_TRUE(Logged(LogSeverity::Info, "Applovin Max, showing rewarded ad.", "ShowRewarded"));
    // Waits by prefix because the ending differs between the rounds. The full list is compared
    // below, so a wrong ending still fails.
    StepUntil([&] { return !events.empty() && events.back().starts_with("RewardedClosed"); });
    std::vector<std::string> expected{"RewardedShowed test-rewarded", "RewardedImpression test-rewarded"};
    if (stays) expected.push_back("RewardedClicked test-rewarded");
    expected.push_back(stays ? "RewardedClosed test-rewarded true true"
                             : "RewardedClosed test-rewarded true false");
    EXPECT_EQ(events, expected);
    // The flag is false again after the close, even in the round that earned the reward, so one
    // show's reward does not carry over to the next.
    EXPECT_FALSE(p.IsRewardEarned);
    EXPECT_TRUE(
        Logged(LogSeverity::Info, "Applovin Max, rewarded displayed.", "MaxClient_OnRewardedDisplayed"));
    EXPECT_TRUE(Logged(LogSeverity::Info,
                       "Applovin Max, rewarded revenue paid event with revenue: 0.02 network: SandboxNetwork",
                       "MaxClient_OnRewardedRevenuePaid"));
    EXPECT_EQ(Logged(LogSeverity::Info, "Applovin Max, rewarded ad received.",
                     "MaxClient_OnRewardedReceivedReward"),
              stays);
    EXPECT_EQ(Logged(LogSeverity::Info, "Applovin Max, rewarded ad clicked.", "MaxClient_OnRewardedClicked"),
              stays);
    EXPECT_TRUE(Logged(LogSeverity::Info, "Applovin Max, rewarded ad hidden.", "MaxClient_OnRewardedHidden"));
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].AdType, AdType::Rewarded);
    EXPECT_EQ(impressions[0].Placement, "sandbox-rewarded");
  }
}

TEST_F(ApplovinMaxAdPlatformTest, ABannerShownOnceLoadedPaysItsImpressionAndReportsItsClick) {
  ApplovinMaxAdPlatform& p = StartReady(R"({"banner": {"clicked": true, "revenue": 0.0005}})");
  p.LoadBanner();
  StepUntilEvent("BannerLoaded test-banner true");
  p.ShowBanner();
  EXPECT_TRUE(Has("BannerShowed test-banner"));
  EXPECT_TRUE(Logged(LogSeverity::Info, "Applovin Max, showing banner ad.", "ShowBanner"));
  // The impression has to be in by the time the click arrives, as it is checked with no further
  // frames.
  StepUntilEvent("BannerClicked test-banner");
  EXPECT_TRUE(Has("BannerImpression test-banner"));
  EXPECT_TRUE(Logged(LogSeverity::Info,
                     "Applovin Max, banner revenue paid event with revenue: 0.0005 network: SandboxNetwork",
                     "MaxClient_OnBannerRevenuePaid"));
  EXPECT_TRUE(Logged(LogSeverity::Info, "Applovin Max, banner ad clicked.", "MaxClient_OnBannerClicked"));
  ASSERT_EQ(impressions.size(), 1u);
  EXPECT_EQ(impressions[0].AdType, AdType::Banner);
  EXPECT_EQ(impressions[0].AdUnitID, kBanner);
  p.HideBanner();
  EXPECT_TRUE(Logged(LogSeverity::Info, "Applovin Max, hiding banner ad.", "HideBanner"));
  EXPECT_TRUE(Called(R"(HideBanner {"adUnitId":"test-banner"})"));
  p.ShowDebugger();
  EXPECT_TRUE(Logged(LogSeverity::Info, "Applovin Max, showing mediation debugger.", "ShowDebugger"));
  EXPECT_TRUE(Called("ShowMediationDebugger"));
}

// The height is the banner's points at the screen's density, above the safe area's bottom inset; the
// tablet test is the client's.
TEST_F(ApplovinMaxAdPlatformTest, TheBannerHeightFollowsDensityTabletAndSafeArea) {
  struct Case {
    bool tablet;
    int width, height;
    float dpi;
    float safeBottom;
    float pixels;
  };
  // Pixels are points times dpi / 160, plus the bottom inset. Tablet: 90 * 320 / 160 = 180, plus
  // 0. Phone: 50 * 480 / 160 = 150, plus 48 gives 198.
  const Case cases[] = {{true, 1600, 2560, 320.0f, 0.0f, 180.0f}, {false, 1080, 2340, 480.0f, 48.0f, 198.0f}};
  // The screen is static state that outlives the test, so its size and density are kept here and
  // put back at the end.
  const int width = engine::Screen::width(), height = engine::Screen::height();
  const float dpi = engine::Screen::dpi();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tablet ? "tablet" : "phone");
    platform.reset();
    StartSandbox(c.tablet ? R"({"tablet": true})" : R"({"tablet": false})");
    ApplovinMaxAdPlatform& p = Make();
    // Set after Make(), so the height has to be worked out when asked, not when the adapter is
    // made.
    engine::Screen::Set(c.width, c.height, c.dpi);
    // The rectangle begins above the inset and is shorter by it: for the phone 0, 48, 1080, 2292.
    engine::Screen::SetSafeArea({0.0f, c.safeBottom, float(c.width), float(c.height) - c.safeBottom});
    EXPECT_FLOAT_EQ(p.GetBannerHeight(), c.pixels);
  }
  engine::Screen::Set(width, height, dpi);
  engine::Screen::SetSafeArea({});
}

TEST_F(ApplovinMaxAdPlatformTest, TheSettingsNameTheAdapterForTheAdManager) {
  // Both sets are registered before an adapter is looked up by its name.
  RegisterOfflinePlatforms();
  RegisterApplovinMaxPlatforms();
  StartSandbox();
  auto created = CreatePlatform<AdPlatformBase>("vowline::marketing::ApplovinMaxAdPlatform",
                                                kDummyAdPlatformName, Host(), settings);
  // The cast settles which adapter was built; a dummy returned in its place would fail it.
  ASSERT_NE(dynamic_cast<ApplovinMaxAdPlatform*>(created.get()), nullptr);
  EXPECT_EQ(created->PlatformID(), "Applovin MAX");
  created.reset();
  settings.AdPlatformTypeName = "vowline::marketing::ApplovinMaxAdPlatform";
  AdManager manager(Host(), settings);
  EXPECT_FALSE(manager.IsDummy());
  EXPECT_NE(dynamic_cast<ApplovinMaxAdPlatform*>(manager.Platform()), nullptr);
}

}  // namespace
}  // namespace vowline::marketing
