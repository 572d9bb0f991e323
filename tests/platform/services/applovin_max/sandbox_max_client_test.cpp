// The sandbox's MAX client: initialisation with the configured consent answer, fill drawn from the
// engine's seeded generator, load failures with their codes, the full-screen show sequence with
// revenue and reward, show failures, and banner impressions once the banner is shown.

#include "platform/services/applovin_max/sandbox_max_client.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "tests/platform/services/sandbox_fixture.h"

namespace vowline::services::applovin {
namespace {

// Drives the sandbox's MAX client frame by frame and checks which ad callbacks come, in what order
// and on which frame. StartMax starts a sandbox from JSON settings, subscribes handlers that turn
// callbacks into lines of the shared calls list, and waits out the initialisation; tests then
// load, show, step and compare that list with the expected lines. Some tests clear the list
// between phases to look at one phase alone. Frame counts stand for time at 60 frames a second, so
// a 0.5 second delay is 30 steps.
class SandboxMaxClientTest : public SandboxFixture {
 protected:
  // Starts the sandbox and the SDK, and records every ad callback as "<event> <unit>".
  void StartMax(std::string_view settings) {
    // StartSandbox comes first because Max() reads the client from services. Tests that call
    // StartMax in a loop count on each start giving a client without earlier subscribers;
    // otherwise each event would be recorded twice.
    StartSandbox(settings);
    MaxClient& max = Max();
    const auto unit = [this](const char* name) {
      return [this, name](const std::string& id, const MaxAdInfo&) {
        calls.push_back(std::string(name) + " " + id);
      };
    };
    const auto failed = [this](const char* name) {
      return [this, name](const std::string& id, const MaxErrorInfo& e) {
        calls.push_back(std::string(name) + " " + id + " " + std::string(engine::EnumName(e.code)));
      };
    };
    max.OnBannerLoaded.Subscribe(unit("BannerLoaded"));
    max.OnBannerLoadFailed.Subscribe(failed("BannerLoadFailed"));
    max.OnBannerRevenuePaid.Subscribe([this](const std::string& id, const MaxAdInfo& info) {
      calls.push_back("BannerRevenuePaid " + id + " " + std::to_string(info.revenue));
    });
    max.OnInterstitialLoaded.Subscribe(unit("InterstitialLoaded"));
    max.OnInterstitialLoadFailed.Subscribe(failed("InterstitialLoadFailed"));
    max.OnInterstitialDisplayed.Subscribe(unit("InterstitialDisplayed"));
    max.OnInterstitialDisplayFailed.Subscribe(failed("InterstitialDisplayFailed"));
    max.OnInterstitialHidden.Subscribe(unit("InterstitialHidden"));
    max.OnInterstitialClicked.Subscribe(unit("InterstitialClicked"));
    max.OnInterstitialRevenuePaid.Subscribe([this](const std::string& id, const MaxAdInfo& info) {
      calls.push_back("InterstitialRevenuePaid " + id + " " + info.networkName + " " +
                      std::to_string(info.revenue));
    });
    max.OnRewardedLoaded.Subscribe(unit("RewardedLoaded"));
    max.OnRewardedDisplayed.Subscribe(unit("RewardedDisplayed"));
    max.OnRewardedHidden.Subscribe(unit("RewardedHidden"));
    max.OnRewardedRevenuePaid.Subscribe(unit("RewardedRevenuePaid"));
    max.OnRewardedReceivedReward.Subscribe(
        [this](const std::string& id, const MaxReward& reward, const MaxAdInfo&) {
          calls.push_back("RewardedReceivedReward " + id + " " + reward.label + " " +
                          std::to_string(reward.amount));
        });
    max.SetSdkKey("sdk-key");
    max.InitializeSdk();
    // Fifteen frames are a quarter of a second, enough for the default initialisation delay. A
    // failed ASSERT returns only from StartMax, so the calling test would still go on.
    Step(15);
    ASSERT_TRUE(services->ApplovinMax().IsInitialized());
  }
  MaxClient& Max() { return services->ApplovinMax(); }
  // Loads an interstitial and steps until its result.
  void LoadInterstitial() {
    // Waiting for the list to grow, not for a given event, ends the wait on a fill and on a
    // failure alike.
    const std::size_t before = calls.size();
    Max().LoadInterstitial("inter");
    StepUntil([&] { return calls.size() > before; });
  }

  std::vector<std::string> calls;
};

TEST_F(SandboxMaxClientTest, InitialisationReportsTheConfiguredConsentAnswerAfterItsDelay) {
  StartSandbox(R"({"applovinMax": {"delay": 0.5, "consentDialogState": "Applies", "countryCode": "DE"}})");
  std::vector<MaxSdkConfiguration> reported;
  Max().OnSdkInitialized.Subscribe([&](const MaxSdkConfiguration& c) { reported.push_back(c); });
  Max().SetSdkKey("sdk-key");
  Max().InitializeSdk();
  Max().InitializeSdk();  // a second start changes nothing
  EXPECT_EQ(StepUntil([&] { return !reported.empty(); }), 30);
  // A further second gives the second start time to report, so a size of 1 shows that it did not.
  Step(60);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].consentDialogState, ConsentDialogState::Applies);
  EXPECT_EQ(reported[0].countryCode, "DE");
  EXPECT_EQ(Results("applovinMax", "InitializeSdk").front(),
            (nlohmann::json{{"consentDialogState", "Applies"}, {"countryCode", "DE"}}));
}

TEST_F(SandboxMaxClientTest, WithoutAKeyOrReadinessTheSdkNeverInitialises) {
  for (const char* settings : {"{}", R"({"applovinMax": {"ready": false}})"}) {
    SCOPED_TRACE(settings);
    StartSandbox(settings);
    int reported = 0;
    Max().OnSdkInitialized.Subscribe([&](const MaxSdkConfiguration&) { ++reported; });
    // The string_view makes this a comparison of text, not of pointers. The first round thus runs
    // without a key, the second with a key but with ready set to false.
    if (std::string_view(settings) != "{}") Max().SetSdkKey("sdk-key");
    Max().InitializeSdk();
    Max().LoadInterstitial("inter");
    std::vector<MaxErrorCode> failures;
    // Subscribing after the load works only because the failure is delivered from a later frame
    // and not inside LoadInterstitial.
    Max().OnInterstitialLoadFailed.Subscribe(
        [&](const std::string&, const MaxErrorInfo& e) { failures.push_back(e.code); });
    Step(120);
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(failures, std::vector<MaxErrorCode>{MaxErrorCode::NotInitialized});
  }
}

TEST_F(SandboxMaxClientTest, FillIsDrawnFromTheSeededGeneratorSoARunRepeats) {
  const auto outcomes = [this] {
    calls.clear();
    for (int i = 0; i < 24; ++i) {
      LoadInterstitial();
      // A filled ad is shown to its end before the next load, so each round starts with no ad
      // ready. A failed load needs no such step.
      if (Max().IsInterstitialReady("inter")) {
        Max().ShowInterstitial("inter");
        StepUntil([&] { return calls.back() == "InterstitialHidden inter"; });
      }
    }
    std::vector<std::string> loads;
    for (const std::string& c : calls) {
      // The prefix matches both InterstitialLoaded and InterstitialLoadFailed and leaves out the
      // display, revenue and hidden lines.
      if (c.starts_with("InterstitialLoad")) loads.push_back(c);
    }
    return loads;
  };
  StartMax(R"({"applovinMax": {"interstitial": {"fillRate": 0.5, "loadFailureCode": "NoFill"}}})");
  // Seeding comes after StartMax, so whatever the start draws cannot shift the sequence. The same
  // client is used for both runs; only the generator is set back.
  engine::Random::Seed(7);
  const std::vector<std::string> first = outcomes();
  engine::Random::Seed(7);
  EXPECT_EQ(outcomes(), first);
  // With 24 loads at a rate of 0.5 about 12 should fill. The wide bounds, 5 to 19, catch a rate
  // that is ignored, and the last check makes each remaining load a NoFill failure.
  const auto filled = std::count(first.begin(), first.end(), "InterstitialLoaded inter");
  EXPECT_GT(filled, 4);
  EXPECT_LT(filled, 20);
  EXPECT_EQ(std::count(first.begin(), first.end(), "InterstitialLoadFailed inter NoFill"), 24 - filled);
}

TEST_F(SandboxMaxClientTest, AFullFillRateDrawsNothingFromTheGame) {
  StartMax("{}");
  const engine::Random::State before = engine::Random::GetState();
  LoadInterstitial();
  Max().ShowInterstitial("inter");
  Step(120);
  EXPECT_EQ(engine::Random::GetState().state, before.state);
}

TEST_F(SandboxMaxClientTest, LoadFailuresCarryTheConfiguredCodeAndMessage) {
  StartMax(R"({"applovinMax": {"interstitial": {"fillRate": 0, "loadFailureCode": "NetworkTimeout",
                                                "loadFailureMessage": "timed out"}}})");
  LoadInterstitial();
  EXPECT_EQ(calls, std::vector<std::string>{"InterstitialLoadFailed inter NetworkTimeout"});
  EXPECT_FALSE(Max().IsInterstitialReady("inter"));
  EXPECT_EQ(Results("applovinMax", "LoadInterstitial").front(),
            (nlohmann::json{{"event", "LoadFailed"}, {"code", "NetworkTimeout"}, {"message", "timed out"}}));
}

TEST_F(SandboxMaxClientTest, AnInterstitialShowsPaysAndClosesInOrder) {
  StartMax(R"({"applovinMax": {"interstitial": {"revenue": 0.25, "networkName": "Net", "clicked": true,
                                                "showDelay": 0.1, "watchSeconds": 2}}})");
  Max().LoadInterstitial("inter");
  Max().LoadInterstitial("inter");  // the unit is loading: ignored
  Step(15);
  // One line after both loads shows that the second call did not start a load of its own.
  ASSERT_EQ(calls, std::vector<std::string>{"InterstitialLoaded inter"});
  ASSERT_TRUE(Max().IsInterstitialReady("inter"));
  calls.clear();
  // A game scale of 0.5 is set before the show, and the ad's own delay ignores it: 0.1 seconds
  // still takes 6 frames, not 12.
  engine::Time::SetTimeScale(0.5f);
  Max().ShowInterstitial("inter");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(StepUntil([&] { return !calls.empty(); }), 6);
  EXPECT_EQ(calls, (std::vector<std::string>{"InterstitialDisplayed inter",
                                             "InterstitialRevenuePaid inter Net 0.250000",
                                             "InterstitialClicked inter"}));
  EXPECT_FALSE(Max().IsInterstitialReady("inter"));
  // The displayed ad covers the game: it stands still under it and resumes at its own scale.
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // A scale set under the ad is held back, not applied: the game must come back at 0.75, not at
  // the 0.5 it had when the ad appeared.
  engine::Time::SetTimeScale(0.75f);
  // Three lines are already there, so a fourth ends the wait. The 2 watch seconds take 120 frames
  // although the game's scale is 0, so they run on unscaled time.
  EXPECT_EQ(StepUntil([&] { return calls.size() > 3; }), 120);
  EXPECT_EQ(calls.back(), "InterstitialHidden inter");
  EXPECT_EQ(engine::Time::timeScale(), 0.75f);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(SandboxMaxClientTest, ARewardedAdRewardsOnlyAViewerWhoStays) {
  for (const bool stays : {true, false}) {
    SCOPED_TRACE(stays);
    calls.clear();
    StartMax(std::string(R"({"applovinMax": {"rewarded": {"rewardEarned": )") + (stays ? "true" : "false") +
             R"(, "rewardLabel": "gems", "rewardAmount": 5}}})");
    Max().LoadRewardedAd("rew");
    Step(15);
    Max().ShowRewardedAd("rew");
    Step(15 + 60);
    std::vector<std::string> expected{"RewardedLoaded rew", "RewardedDisplayed rew",
                                      "RewardedRevenuePaid rew"};
    if (stays) expected.push_back("RewardedReceivedReward rew gems 5");
    expected.push_back("RewardedHidden rew");
    EXPECT_EQ(calls, expected);
  }
}

TEST_F(SandboxMaxClientTest, ShowsFailWithTheirCodes) {
  struct Case {
    const char* settings;
    bool load;
    const char* failure;
  };
  // In the first case nothing was loaded, so the show fails as not ready; the second takes the
  // default failure code and the third the configured one.
  for (const Case c : {Case{"{}", false, "InterstitialDisplayFailed inter AdNotReady"},
                       Case{R"({"applovinMax": {"interstitial": {"displayFails": true}}})", true,
                            "InterstitialDisplayFailed inter DisplayFailed"},
                       Case{R"({"applovinMax": {"interstitial": {"displayFails": true,
                               "displayFailureCode": "NetworkError"}}})",
                            true, "InterstitialDisplayFailed inter NetworkError"}}) {
    SCOPED_TRACE(c.settings);
    calls.clear();
    StartMax(c.settings);
    if (c.load) LoadInterstitial();
    // Drops the load's own line so that only the show's result is compared.
    calls.clear();
    Max().ShowInterstitial("inter");
    Step(60);
    EXPECT_EQ(calls, std::vector<std::string>{c.failure});
    // Holds for the loaded cases too: a failed show uses up the ad.
    EXPECT_FALSE(Max().IsInterstitialReady("inter"));
  }
}

TEST_F(SandboxMaxClientTest, ABannerPaysItsImpressionOnceShown) {
  StartMax(R"({"applovinMax": {"banner": {"revenue": 0.5}}})");
  Max().CreateBanner("ban", BannerPosition::BottomCenter);
  Step(15);
  EXPECT_EQ(calls, std::vector<std::string>{"BannerLoaded ban"});
  Max().ShowBanner("ban");
  // The revenue comes on the next frame, not inside ShowBanner.
  EXPECT_EQ(calls.size(), 1u);
  Step();
  EXPECT_EQ(calls.back(), "BannerRevenuePaid ban 0.500000");
  Max().ShowBanner("ban");
  Step(10);
  EXPECT_EQ(calls.size(), 2u) << "one impression per loaded banner";

  // A new banner while shown pays as soon as it has loaded.
  Max().CreateBanner("ban", BannerPosition::BottomCenter);
  // ShowBanner is not called again: the shown state outlasts the replacement of the banner, so
  // loading alone leads to payment.
  Step(15);
  EXPECT_EQ(calls, (std::vector<std::string>{"BannerLoaded ban", "BannerRevenuePaid ban 0.500000",
                                             "BannerLoaded ban", "BannerRevenuePaid ban 0.500000"}));
}

}  // namespace
}  // namespace vowline::services::applovin

namespace vowline::services::applovin {
namespace {

// In a window a full-screen ad stays up until the user closes its screen; a rewarded ad closed before
// its countdown ends earns nothing. Without a window no screen is made.
TEST_F(SandboxMaxClientTest, InAWindowTheUserClosesTheAdScreenAndAnEarlyCloseEarnsNoReward) {
  for (const bool early : {true, false}) {
    SCOPED_TRACE(early ? "closed early" : "watched to the end");
    services.reset();
    calls.clear();
    // The temporary stream closes at the end of this statement, so the file is complete before
    // SandboxServices is constructed.
    std::ofstream(data.Path() / sandbox::kSandboxSettingsFile)
        << R"({"applovinMax": {"delay": 0, "rewarded": {"loadDelay": 0, "showDelay": 0, "watchSeconds": 1}}})";
    SandboxOptions options;
    options.dataFolder = data.Path();
    options.window = true;
    services = std::make_unique<SandboxServices>(World(), options);
    int rewards = 0, hidden = 0;
    Max().OnRewardedReceivedReward.Subscribe(
        [&](const std::string&, const MaxReward&, const MaxAdInfo&) { ++rewards; });
    Max().OnRewardedHidden.Subscribe([&](const std::string&, const MaxAdInfo&) { ++hidden; });
    Max().SetSdkKey("sdk-key");
    Max().InitializeSdk();
    Step(3);
    Max().LoadRewardedAd("rew");
    StepUntil([&] { return Max().IsRewardedAdReady("rew"); });
    Max().ShowRewardedAd("rew");
    StepUntil([&] { return services->ApplovinMax().OpenScreen() != nullptr; });
    SandboxAdScreen* screen = services->ApplovinMax().OpenScreen();
    ASSERT_NE(screen, nullptr);
    // The countdown is 1 second: 10 frames end well inside it, 120 are twice its length.
    Step(early ? 10 : 120);
    EXPECT_EQ(hidden, 0) << "the screen waits for the user";
    // Close reports the hidden callback before it returns, so no frame is stepped before the
    // checks.
    screen->Close();
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(rewards, early ? 0 : 1);
    EXPECT_EQ(services->ApplovinMax().OpenScreen(), nullptr);
  }
}

}  // namespace
}  // namespace vowline::services::applovin
