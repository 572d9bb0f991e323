/*
 * Tests how AdManager stands between the game and an ad adapter, using a fake adapter that the
 * manager finds by name through the registry. Requests flow down: the manager applies cooldown,
 * open-ad and availability rules, and the fake writes the calls that get through to a static call
 * log. Results flow back up when a test calls the fake's raising operations, which the manager
 * turns into events, callbacks, reloads and retries. The fixture must register the fake and name
 * it in the settings before it builds the manager. Time moves just when a test steps it, so delays
 * and cooldowns can be compared exactly.
 */
#include "marketing/core/ad_manager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "marketing/core/marketing_platforms.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/input/input.h"
#include "tests/marketing/marketing_test.h"

namespace vowline::marketing::testing {
namespace {

using engine::Time;

// An ad adapter that records what the manager asks of it and lets the test report results through
// the base's raising operations. A show with nothing ready reports a missed opportunity, as the
// contract asks; `onShow` stands in for what a service does once it shows.
class FakeAdPlatform : public AdPlatformBase {
 public:
  // Used both to register the class and to select it in the settings, so the two cannot drift
  // apart.
  static constexpr const char* kName = "test::FakeAdPlatform";
  FakeAdPlatform(engine::Component& host, marketing::Settings& settings) : AdPlatformBase(host, settings) {
    PlatformID("Fake");
  }
  // Writes the flag as 1 or 0 into the entry, so comparing the call list checks the argument as
  // well as the order.
  void Initialize(bool dataSharable) override {
    log.Add(std::string("Initialize:") + (dataSharable ? "1" : "0"));
  }
  void DataSharableChanged(bool dataSharable) override {
    log.Add(std::string("DataSharableChanged:") + (dataSharable ? "1" : "0"));
  }
  void SetUserId(const std::string& userId) override { log.Add("SetUserId:" + userId); }
  void ShowDebugger() override { log.Add("ShowDebugger"); }
  void LoadBanner() override { log.Add("LoadBanner"); }
  void ShowBanner() override { log.Add("ShowBanner"); }
  void HideBanner() override { log.Add("HideBanner"); }
  // A distinctive value, so a passing check shows that the height came from the adapter.
  float GetBannerHeight() override { return 42.0f; }
  void LoadInterstitial() override { log.Add("LoadInterstitial"); }
  bool IsInterstitialAvailable() override { return interstitialReady; }
  // The early return ends the show with a missed opportunity before `onShow` can run. When an ad
  // is ready and `onShow` is empty, nothing is reported and the ad stays open until the test
  // reports its end.
  void ShowInterstitial() override {
    log.Add("ShowInterstitial");
    if (!interstitialReady) return InterstitialMissedOpportunity("i");
    if (onShow) onShow(*this);
  }
  void LoadRewarded() override { log.Add("LoadRewarded"); }
  bool IsRewardedAvailable() override { return rewardedReady; }
  void ShowRewarded() override {
    log.Add("ShowRewarded");
    if (!rewardedReady) return RewardedMissedOpportunity("r");
    if (onShow) onShow(*this);
  }

  // Counts exact matches, arguments included: "Initialize" would not match "Initialize:1".
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(log.calls.begin(), log.calls.end(), call));
  }

  bool interstitialReady = true;
  bool rewardedReady = true;
  // Runs inside the show call, so a result reported from it reaches the manager before
  // ShowInterstitial or ShowRewarded has returned.
  std::function<void(FakeAdPlatform&)> onShow;
  // Static, so it can still be read after the manager and its adapter are gone. That also carries
  // entries from test to test, hence the reset in the fixture's constructor. The fixture's own
  // `log` is a different object and holds the engine's log lines.
  static inline CallLog log;
};

class AdManagerTest : public MarketingTest {
 protected:
  // Registration and the name in the settings come before the manager, because the manager makes
  // its adapter while it is being built.
  AdManagerTest() {
    MarketingPlatforms().RegisterClass<FakeAdPlatform, AdPlatformBase>(
        FakeAdPlatform::kName, utilities::ConstructorArgs<engine::Component&, marketing::Settings&>{});
    FakeAdPlatform::log = {};
    settings.AdPlatformTypeName = FakeAdPlatform::kName;
    manager = std::make_unique<AdManager>(Host(), settings);
    // The static_cast is valid because the settings name the class registered just above; with any
    // other name it would point at an adapter of another type.
    fake = static_cast<FakeAdPlatform*>(manager->Platform());
  }

  // Real time, game time alike; steps of a quarter second keep the clocks exact.
  void Advance(double seconds) { Step(static_cast<int>(std::lround(seconds / 0.25)), 0.25); }

  std::unique_ptr<AdManager> manager;
  // Points at the adapter that `manager` made. It must not be used after a test resets the
  // manager.
  FakeAdPlatform* fake = nullptr;
};

TEST_F(AdManagerTest, TheNamedAdapterIsNotTheOfflineOneAndHearsEveryCall) {
  ASSERT_NE(fake, nullptr);
  EXPECT_FALSE(manager->IsDummy());
  EXPECT_EQ(manager->PlatformID(), "Fake");
  EXPECT_EQ(manager->InitializeTime, ManagerInitializeTime::SDKInitialize);
  EXPECT_EQ(manager->InitializeDelay, -1.0f);

  // Without this the show below would be refused, since the default cooldown runs from the start
  // of the application.
  manager->SetInterstitialCooldown(0.0f);
  manager->DataSharableChanged(false);  // not initialised yet: kept from the adapter
  manager->Initialize(true, false, {});
  manager->LoadBanner();
  manager->ShowBanner();
  manager->HideBanner();
  manager->LoadInterstitial();
  // An empty callback is a valid argument; the manager must cope with having nothing to call.
  manager->ShowInterstitial({});
  manager->LoadRewarded();
  manager->ShowRewarded({}, "shop");
  manager->SetUserId("user-7");
  manager->ShowDebugger();
  fake->InitializeFinished();  // readiness loads all three formats
  manager->DataSharableChanged(false);

  // The first ten entries come from the direct calls, the next three from readiness, and the last
  // from the second DataSharableChanged. The first such call, made before Initialize, must leave
  // no entry.
  const std::vector<std::string> expected{
      "Initialize:1",     "LoadBanner",       "ShowBanner",   "HideBanner",           "LoadInterstitial",
      "ShowInterstitial", "LoadRewarded",     "ShowRewarded", "SetUserId:user-7",     "ShowDebugger",
      "LoadBanner",       "LoadInterstitial", "LoadRewarded", "DataSharableChanged:0"};
  EXPECT_EQ(FakeAdPlatform::log.calls, expected);
  EXPECT_EQ(manager->GetBannerHeight(), 42.0f);
  // The interstitial shown above has not been reported closed, yet this is true: an open ad does
  // not make the format unavailable.
  EXPECT_TRUE(manager->IsInterstitialAvailable());
  fake->interstitialReady = false;
  fake->rewardedReady = false;
  EXPECT_FALSE(manager->IsInterstitialAvailable());
  EXPECT_FALSE(manager->IsRewardedAvailable());
  for (const char* line : {"Loading banner ad. | LoadBanner", "Loading interstitial ad. | LoadInterstitial",
                           "Loading rewarded ad. | LoadRewarded", "Hiding banner ad. | HideBanner",
                           "Showing interstitial ad. | ShowInterstitial",
                           "Showing rewarded ad. | ShowRewarded", "Initializing Ad Manager. | Initialize"}) {
    EXPECT_TRUE(log.Contains(engine::LogSeverity::Info, line)) << line;
  }
  EXPECT_TRUE(manager->IsInitialized());
  // The test steps no frame, so the frame number in the prefix is 0.
  EXPECT_TRUE(log.Contains("[Tidewell-INFO] [Fr:0] Showing banner ad. | ShowBanner"));
}

// The fake passes a unit id and the manager puts the platform id in front. For rewarded ads the
// manager also adds the origin given to ShowRewarded, which the adapter is not told.
TEST_F(AdManagerTest, AdapterEventsComeBackWithThePlatformIdFirst) {
  std::vector<std::string> seen;
  // Makes one listener that fits events of different signatures. It joins the arguments with "|",
  // as in "BannerShowed|Fake|b". The label is captured by copy because the parameter is gone once
  // `record` returns; `seen` outlives the use and is captured by reference.
  const auto record = [&](std::string what) {
    return [&seen, what](auto&&... args) {
      std::string line = what;
      ((line += "|" + [](const auto& a) -> std::string {
         // The branches are chosen at compile time, so a type compiles only the one that suits it.
         if constexpr (std::is_convertible_v<decltype(a), std::string>) {
           return std::string(a);
         } else if constexpr (std::is_same_v<std::decay_t<decltype(a)>, AdFailReason>) {
           return std::to_string(static_cast<int>(a));
         } else {
           // Any remaining type is taken to be an AdInfo. Subscribing `record` to an event with
           // another argument type would not compile.
           return a.NetworkName;
         }
       }(args)),
       ...);
      seen.push_back(line);
    };
  };
  manager->OnBannerShowed.Subscribe(record("BannerShowed"));
  manager->OnBannerLoaded.Subscribe(record("BannerLoaded"));
  manager->OnInterstitialClicked.Subscribe(record("InterstitialClicked"));
  manager->OnInterstitialImpression.Subscribe(record("InterstitialImpression"));
  manager->OnInterstitialShowFailed.Subscribe(record("InterstitialShowFailed"));
  manager->OnRewardedShowed.Subscribe(record("RewardedShowed"));
  manager->OnRewardedRewardEarned.Subscribe(record("RewardedRewardEarned"));
  manager->OnRewardedShowFailed.Subscribe(record("RewardedShowFailed"));

  const AdInfo info("unit-i", "NetA", "place", "creative", 0.25, AdType::Interstitial);
  fake->BannerShowed("b");
  fake->BannerLoadFinished("b", false);  // a failed banner load raises nothing
  fake->BannerLoadFinished("b", true);
  fake->InterstitialClicked("i");
  fake->InterstitialImpression("i", info);
  // No show was requested, but the event is raised all the same, with reason 1, while a failed
  // display gives 2.
  fake->InterstitialMissedOpportunity("i");
  fake->InterstitialShowFinished("i", true);   // a good close raises no failure
  fake->InterstitialShowFinished("i", false);  // a failed display does
  // Sets the origin "shop" for the rewarded events that follow. It remains in use after the ad has
  // finished, as the last expected entry shows.
  manager->ShowRewarded({}, "shop");
  fake->RewardedShowed("r");
  fake->RewardedShowFinished("r", true, true);
  fake->RewardedShowFinished("r", true, false);  // closed early: no reward event
  fake->RewardedMissedOpportunity("r");

  // Twelve adapter reports give nine events. The failed banner load, the good interstitial close
  // and the early rewarded close are silent here.
  const std::vector<std::string> expected{"BannerShowed|Fake|b",
                                          "BannerLoaded|Fake|b",
                                          "InterstitialClicked|Fake|i",
                                          "InterstitialImpression|Fake|i|NetA",
                                          "InterstitialShowFailed|Fake|i|1",
                                          "InterstitialShowFailed|Fake|i|2",
                                          "RewardedShowed|Fake|r|shop",
                                          "RewardedRewardEarned|Fake|r|shop",
                                          "RewardedShowFailed|Fake|r|shop|1"};
  EXPECT_EQ(seen, expected);
}

// Covers the ways an adapter can end a show. The callback must run once for each, and a repeated
// report must not run it again.
TEST_F(AdManagerTest, EveryShowEndsInExactlyOneCallback) {
  struct Case {
    const char* name;
    void (*finish)(FakeAdPlatform&);
    // For rewarded cases this is the value passed to the callback, 1 for a reward and 0 for none.
    // Interstitial callbacks have no argument, so -1 stands for the fact that they ran.
    int expectedRewarded;  // -1: an interstitial case
  };
  const Case cases[] = {
      {"interstitial closed", [](FakeAdPlatform& p) { p.InterstitialShowFinished("i", true); }, -1},
      {"interstitial failed", [](FakeAdPlatform& p) { p.InterstitialShowFinished("i", false); }, -1},
      {"interstitial missed", [](FakeAdPlatform& p) { p.InterstitialMissedOpportunity("i"); }, -1},
      {"rewarded earned", [](FakeAdPlatform& p) { p.RewardedShowFinished("r", true, true); }, 1},
      {"rewarded closed early", [](FakeAdPlatform& p) { p.RewardedShowFinished("r", true, false); }, 0},
      {"rewarded missed", [](FakeAdPlatform& p) { p.RewardedMissedOpportunity("r"); }, 0},
  };
  // A closed interstitial restarts the cooldown, which would refuse the next interstitial case.
  manager->SetInterstitialCooldown(0.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> results;
    if (c.expectedRewarded < 0) {
      manager->ShowInterstitial([&] { results.push_back(-1); });
    } else {
      manager->ShowRewarded([&](bool rewarded) { results.push_back(rewarded ? 1 : 0); }, "shop");
    }
    c.finish(*fake);
    c.finish(*fake);  // a second report finds no callback left
    // Comparing the whole vector checks the value and the count in one go: two entries would mean
    // that the second report reached the callback.
    EXPECT_EQ(results, std::vector<int>{c.expectedRewarded});
  }
}

// 12 is accepted, then -1 is refused with an Error line and changes nothing. Zero is allowed, as
// other tests rely on it to switch the cooldown off.
TEST_F(AdManagerTest, ANegativeCooldownIsRefusedAndTheOldOneKept) {
  manager->SetInterstitialCooldown(12.0f);
  manager->SetInterstitialCooldown(-1.0f);
  EXPECT_EQ(manager->InterstitialCooldown(), 12.0f);
  EXPECT_TRUE(log.Contains("Interstitial cooldown set to 12 | SetInterstitialCooldown"));
  EXPECT_TRUE(log.Contains(
      engine::LogSeverity::Error,
      "Interstitial cooldown tried to be set as -1 but must be >= 0. | SetInterstitialCooldown"));
}

TEST_F(AdManagerTest, ALoadedBannerShowsItselfOnlyWithAutoShowAndAFailedOneIsLeftAlone) {
  for (const bool autoShow : {true, false}) {
    SCOPED_TRACE(autoShow ? "auto show" : "no auto show");
    // Changed after the manager was built and still effective, so the manager has to read it when
    // the banner load finishes and not keep a copy.
    settings.IsAutoShowBanner = autoShow;
    // Cleared in each round, because Count adds up everything logged since the last reset.
    FakeAdPlatform::log = {};
    int loaded = 0;
    const auto token = manager->OnBannerLoaded.Subscribe([&](std::string, std::string) { ++loaded; });

    fake->BannerLoadFinished("b", false);
    Advance(130.0);  // past every retry delay there is
    EXPECT_EQ(FakeAdPlatform::log.calls, std::vector<std::string>{});
    EXPECT_EQ(loaded, 0);

    fake->BannerLoadFinished("b", true);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(fake->Count("ShowBanner"), autoShow ? 1 : 0);
    manager->ShowBanner();  // the game's own call is forwarded either way
    // With auto show the two entries are the manager's own call and the game's; without it there
    // is just the game's.
    EXPECT_EQ(fake->Count("ShowBanner"), autoShow ? 2 : 1);
    // The listener refers to `loaded`, which ends with this round, so it must not stay subscribed.
    manager->OnBannerLoaded.Unsubscribe(token);
  }
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 0u);
}

// The delay doubles from 2 s up to a limit of 64 s: failures 6, 7 and 8 all wait 64 s. A
// successful load starts the series again at 2 s. Interstitial and rewarded ads follow the same
// series.
TEST_F(AdManagerTest, FailedLoadsAreRetriedAfterADoublingDelayOfGameTime) {
  struct Format {
    const char* name;
    const char* load;
    void (*fail)(FakeAdPlatform&, bool success);
    // Both formats retry, but only the interstitial logs a warning about it. The rewarded round
    // checks that no such line appears.
    bool logsRetry;
  };
  const Format formats[] = {
      {"interstitial", "LoadInterstitial",
       [](FakeAdPlatform& p, bool success) { p.InterstitialLoadFinished("i", success); }, true},
      {"rewarded", "LoadRewarded",
       [](FakeAdPlatform& p, bool success) { p.RewardedLoadFinished("r", success); }, false},
  };
  for (const Format& f : formats) {
    SCOPED_TRACE(f.name);
    // The two formats share the log, so the interstitial lines must be gone before the rewarded
    // round looks for their absence.
    log.Clear();
    // Waits after failures 1 to 8, then after a success and one more failure.
    const std::vector<double> expected{2, 4, 8, 16, 32, 64, 64, 64, 2};
    std::vector<double> waits;
    for (std::size_t n = 0; n < expected.size(); ++n) {
      // The last round reports a success first, so its failure counts as the first of a new
      // series.
      if (n + 1 == expected.size()) f.fail(*fake, true);
      const int loadsBefore = fake->Count(f.load);
      f.fail(*fake, false);
      // Quarter-second steps have exact binary values, so the waits can be compared as doubles
      // without a tolerance.
      const double failedAt = Time::time();
      while (fake->Count(f.load) == loadsBefore && Time::time() - failedAt < 100.0) Step(1, 0.25);
      waits.push_back(Time::time() - failedAt);
      // The count rises by one, so a failure schedules a single retry and no earlier retry is
      // still pending.
      EXPECT_EQ(fake->Count(f.load), loadsBefore + 1);  // one retry per failure
    }
    EXPECT_EQ(waits, expected);
    EXPECT_EQ(log.Contains(engine::LogSeverity::Warning,
                           "Retrying interstitial load in 2 seconds. Retry attempt no 1. | "
                           "AdPlatform_OnInterstitialLoaded"),
              f.logsRetry);
    // Failure 8 would ask for 256 s if the doubling had no limit; the message must show 64.
    EXPECT_EQ(log.Contains("Retrying interstitial load in 64 seconds. Retry attempt no 8."), f.logsRetry);
  }
}

TEST_F(AdManagerTest, RetryDelaysRunOnGameTimeAndEndWithTheManager) {
  fake->InterstitialLoadFinished("i", false);
  // With a time scale of 0 the 10 s below pass in real time but not in game time.
  Time::SetTimeScale(0.0f);
  Advance(10.0);
  EXPECT_EQ(fake->Count("LoadInterstitial"), 0);  // a paused game does not retry
  Time::SetTimeScale(1.0f);
  // The first retry needs 2 s of game time. The paused 10 s counted for nothing, and the delay was
  // not lost either.
  Advance(2.0);
  EXPECT_EQ(fake->Count("LoadInterstitial"), 1);

  // A second failure with no success in between waits 4 s, so the 10 s below would be ample for a
  // retry if the manager were alive.
  fake->InterstitialLoadFinished("i", false);
  manager.reset();
  Advance(10.0);  // the retry finds no manager and does nothing
  // Reads the static log and not `fake`, since the manager is gone. The one entry is the retry
  // from before the reset.
  EXPECT_EQ(FakeAdPlatform::log.calls, std::vector<std::string>{"LoadInterstitial"});
}

TEST_F(AdManagerTest, TheCooldownRefusesAtOnceWithNoEventAndCanBeDiscarded) {
  int events = 0;
  // One generic listener fits both events, whose signatures differ; just the number of calls
  // matters.
  const auto count = [&](auto&&...) { ++events; };
  manager->OnInterstitialShowed.Subscribe(count);
  manager->OnInterstitialShowFailed.Subscribe(count);
  int done = 0;
  const auto show = [&] { manager->ShowInterstitial([&] { ++done; }); };

  // Nothing has closed yet: the cooldown runs from the start of the application.
  EXPECT_FALSE(manager->IsInterstitialCooldownFinished());
  show();
  // The callback has run although no ad was shown, so a caller waiting on it is released at once.
  // The count of adapter calls further down shows that this request did not reach the fake.
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(log.Contains("Interstitial cooldown not finished. 30 seconds remaining. | ShowInterstitial"));
  Advance(30.0);
  EXPECT_TRUE(manager->IsInterstitialCooldownFinished());
  EXPECT_TRUE(manager->IsInterstitialAvailable());

  // Closes the ad inside the show call, so the next `show` completes without a separate report.
  fake->onShow = [](FakeAdPlatform& p) { p.InterstitialShowFinished("i", true); };
  show();
  EXPECT_EQ(done, 2);
  // Zero covers both calls: the refusal raised no failure event, and neither does a good close.
  // The fake did not report the ad as showed.
  EXPECT_EQ(events, 0);
  EXPECT_EQ(fake->Count("ShowInterstitial"), 1);
  EXPECT_EQ(fake->Count("LoadInterstitial"), 1);  // every close reloads

  // Ten seconds after that close, on unscaled time: a paused game does not shorten the wait.
  Time::SetTimeScale(0.0f);
  Advance(10.0);
  Time::SetTimeScale(1.0f);
  // 30 s minus the 10 s since the close. The time scale was 0 all that time, so the cooldown
  // cannot be running on game time.
  EXPECT_EQ(manager->InterstitialCooldownLeft(), 20.0f);
  EXPECT_FALSE(manager->IsInterstitialAvailable());
  events = 0;
  show();
  EXPECT_EQ(done, 3);
  EXPECT_EQ(events, 0);
  // Still 1: the manager refused the request itself, and the adapter was not asked.
  EXPECT_EQ(fake->Count("ShowInterstitial"), 1);
  EXPECT_TRUE(log.Contains("Interstitial cooldown not finished. 20 seconds remaining."));

  // Takes effect at once, though 20 s of the cooldown remain, so the manager reads this setting on
  // each request.
  settings.DiscardInterstitialCooldown = true;
  EXPECT_TRUE(manager->IsInterstitialAvailable());
  show();
  EXPECT_EQ(done, 4);
  // This show closes through `onShow` as well, which starts the cooldown anew for the steps below.
  EXPECT_EQ(fake->Count("ShowInterstitial"), 2);
  settings.DiscardInterstitialCooldown = false;

  manager->SetInterstitialCooldown(5.0f);
  // The shorter length applies to the wait that was already running: 5 s are enough where 30 s
  // were needed before.
  Advance(5.0);
  EXPECT_TRUE(manager->IsInterstitialCooldownFinished());
  manager->ResetInterstitialCooldown();
  // A reset starts the full wait again from now, even though the cooldown had just finished.
  EXPECT_EQ(manager->InterstitialCooldownLeft(), 5.0f);
}

// The cooldown restarts on an earned reward and not merely on a close: an early close and a failed
// display both leave it finished.
TEST_F(AdManagerTest, ARewardedAdRestartsTheCooldownOnlyWhenItsRewardWasEarned) {
  struct Case {
    const char* name;
    bool success, rewardEarned, restarts;
  };
  const Case cases[] = {
      {"watched to the end", true, true, true},
      {"closed early", true, false, false},
      {"display failed", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Longer than the 30 s cooldown, so a restart caused by the previous case has run out.
    Advance(40.0);
    // An ASSERT, because the check after the show means nothing unless the cooldown was finished
    // before it.
    ASSERT_TRUE(manager->IsInterstitialCooldownFinished());
    std::vector<bool> results;
    const int loads = fake->Count("LoadRewarded");
    manager->ShowRewarded([&](bool rewarded) { results.push_back(rewarded); }, "shop");
    fake->RewardedShowFinished("r", c.success, c.rewardEarned);
    EXPECT_EQ(results, std::vector<bool>{c.rewardEarned});
    EXPECT_EQ(manager->IsInterstitialCooldownFinished(), !c.restarts);
    if (c.restarts) {
      // The full 30 s are left, since no time is stepped between the close and this check.
      EXPECT_EQ(manager->InterstitialCooldownLeft(), 30.0f);
    }
    // The next rewarded ad is loaded after each of the three endings, a failed display included.
    EXPECT_EQ(fake->Count("LoadRewarded"), loads + 1);
  }
}

// No time is advanced first: the interstitial cooldown still runs and must not hold back a
// rewarded request.
TEST_F(AdManagerTest, ARewardedRequestWithNothingReadyEndsAtOnceAndTellsThePlayerWhenAsked) {
  // Makes the fake answer a show with RewardedMissedOpportunity, which the manager reports as
  // NotReady.
  fake->rewardedReady = false;
  for (const bool showInfo : {true, false}) {
    SCOPED_TRACE(showInfo ? "info on" : "info off");
    settings.ShowInfoForUnavailableRewarded = showInfo;
    std::vector<std::string> messages;
    const auto messageToken =
        manager->OnShowUserMessage.Subscribe([&](std::string m) { messages.push_back(m); });
    std::vector<std::string> failures;
    const auto failToken = manager->OnRewardedShowFailed.Subscribe(
        [&](std::string pid, std::string unit, std::string origin, AdFailReason reason) {
          failures.push_back(pid + "|" + unit + "|" + origin + "|" + std::string(engine::EnumName(reason)));
        });
    std::vector<bool> results;
    manager->ShowRewarded([&](bool rewarded) { results.push_back(rewarded); }, "revive");
    // Filled in before any frame has run, so the request ended inside ShowRewarded.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(failures, std::vector<std::string>{"Fake|r|revive|NotReady"});
    // The setting affects just the message to the player; the failure event and the callback are
    // the same in both rounds.
    EXPECT_EQ(messages,
              showInfo ? std::vector<std::string>{"No ads available yet"} : std::vector<std::string>{});
    // Both listeners refer to vectors that end with this round, so they are removed before the
    // next one subscribes its own.
    manager->OnShowUserMessage.Unsubscribe(messageToken);
    manager->OnRewardedShowFailed.Unsubscribe(failToken);
  }
}

TEST_F(AdManagerTest, AnEmptyUnitIdEndsTheShowAsADisplayFailure) {
  // What an adapter without a unit id reports for a show.
  fake->onShow = [](FakeAdPlatform& p) {
    // One `onShow` serves both formats. The fake logs its call before running it, so the last
    // entry tells which format is being shown.
    if (p.log.calls.back() == "ShowInterstitial") {
      p.InterstitialShowFinished("", false);
    } else {
      p.RewardedShowFinished("", false, false);
    }
  };
  std::vector<std::string> failures;
  manager->OnInterstitialShowFailed.Subscribe([&](std::string pid, std::string unit, AdFailReason reason) {
    failures.push_back(pid + "|" + unit + "|" + std::string(engine::EnumName(reason)));
  });
  manager->OnRewardedShowFailed.Subscribe(
      [&](std::string pid, std::string unit, std::string origin, AdFailReason reason) {
        failures.push_back(pid + "|" + unit + "|" + origin + "|" + std::string(engine::EnumName(reason)));
      });
  // Lets the initial 30 s cooldown run out; otherwise the interstitial would be refused before it
  // reached the fake.
  Advance(30.0);
  int interstitials = 0;
  std::vector<bool> rewards;
  manager->ShowInterstitial([&] { ++interstitials; });
  manager->ShowRewarded([&](bool rewarded) { rewards.push_back(rewarded); }, "");
  EXPECT_EQ(interstitials, 1);
  EXPECT_EQ(rewards, std::vector<bool>{false});
  // The empty unit id leaves an empty field between the bars. The rewarded line has two of them,
  // since its origin is empty as well.
  EXPECT_EQ(failures, (std::vector<std::string>{"Fake||DisplayFailed", "Fake|||DisplayFailed"}));
  EXPECT_EQ(manager->InterstitialCooldownLeft(), 30.0f);  // a failed interstitial counts as one
  // A failed display also uses up the ad, so one reload follows for each format.
  EXPECT_EQ(fake->Count("LoadInterstitial"), 1);
  EXPECT_EQ(fake->Count("LoadRewarded"), 1);
}

// The refused request gets its own callback at once, and the open ad keeps its callback and origin
// until it is reported finished.
TEST_F(AdManagerTest, AnotherRequestWhileAnAdIsOpenIsRefusedAndTheOpenAdKeepsItsCallback) {
  manager->SetInterstitialCooldown(0.0f);
  std::vector<std::string> results;
  // `onShow` is empty here, so the fake reports nothing and this ad stays open.
  manager->ShowInterstitial([&] { results.push_back("first"); });
  manager->ShowInterstitial([&] { results.push_back("second"); });
  EXPECT_EQ(results, std::vector<std::string>{"second"});  // at once
  EXPECT_EQ(fake->Count("ShowInterstitial"), 1);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning, "Interstitial ad already showing."));
  fake->InterstitialShowFinished("i", true);
  EXPECT_EQ(results, (std::vector<std::string>{"second", "first"}));
  manager->ShowInterstitial([&] { results.push_back("third"); });  // once closed, the next one goes out
  EXPECT_EQ(fake->Count("ShowInterstitial"), 2);
  // A missed opportunity ends the show just as a close does, and runs the waiting callback.
  fake->InterstitialMissedOpportunity("i");
  EXPECT_EQ(results.back(), "third");

  std::vector<std::string> rewarded;
  std::vector<std::string> origins;
  manager->OnRewardedRewardEarned.Subscribe(
      [&](std::string, std::string, std::string origin) { origins.push_back(origin); });
  // The name is copied into the listener, so each result can be traced to its request, as in
  // "revive:0" for a refusal.
  const auto record = [&](std::string name) {
    return [&rewarded, name](bool r) { rewarded.push_back(name + (r ? ":1" : ":0")); };
  };
  manager->ShowRewarded(record("shop"), "shop");
  manager->ShowRewarded(record("revive"), "revive");
  EXPECT_EQ(rewarded, std::vector<std::string>{"revive:0"});
  EXPECT_EQ(fake->Count("ShowRewarded"), 1);
  fake->RewardedShowFinished("r", true, true);
  EXPECT_EQ(rewarded, (std::vector<std::string>{"revive:0", "shop:1"}));
  // The refused "revive" request must not overwrite the origin of the ad that is open, so the
  // reward is reported for "shop".
  EXPECT_EQ(origins, std::vector<std::string>{"shop"});

  // A callback that asks for the next ad gets it, with its own origin, and the close of the first
  // still reports the first one's.
  manager->ShowRewarded([&](bool) { manager->ShowRewarded(record("next"), "next"); }, "chain");
  // Finishing "chain" runs its callback, which requests "next" from inside the manager's handling
  // of the close. The first ad must count as closed by then, or the new request would be refused
  // as already showing.
  fake->RewardedShowFinished("r", true, true);
  EXPECT_EQ(origins, (std::vector<std::string>{"shop", "chain"}));
  // The three shows are "shop", "chain" and "next"; "revive" was refused before it reached the
  // fake.
  EXPECT_EQ(fake->Count("ShowRewarded"), 3);
  fake->RewardedShowFinished("r", true, false);
  EXPECT_EQ(rewarded.back(), "next:0");
}

// Two conditions have to hold on a phone platform: a longer side of at least 800 pixels and a
// diagonal of at least 6.5 inches. At 80 dpi the 800 and 799 squares are both about 14 inches
// across, so there the pixel count alone decides.
TEST_F(AdManagerTest, ATabletHasAtLeast800PixelsAndOnAPhonePlatformA65InchDiagonal) {
  struct Case {
    const char* name;
    engine::RuntimePlatform platform;
    int width, height;
    float dpi;
    bool tablet;
  };
  // 800 x 1920 at 320 dpi is 2.5 by 6 inches: a diagonal of exactly 6.5.
  const Case cases[] = {
      {"diagonal exactly 6.5", engine::RuntimePlatform::Android, 800, 1920, 320.0f, true},
      {"diagonal just under 6.5", engine::RuntimePlatform::IPhone, 800, 1919, 320.0f, false},
      {"on iOS as on Android", engine::RuntimePlatform::IPhone, 1920, 800, 320.0f, true},
      {"longer side 800", engine::RuntimePlatform::Android, 800, 800, 80.0f, true},
      {"longer side 799", engine::RuntimePlatform::Android, 799, 799, 80.0f, false},
      {"large desktop screen", engine::RuntimePlatform::Desktop, 2560, 1440, 96.0f, false},
  };
  // 1919 pixels at 320 dpi give a diagonal of about 6.497 inches, just short of the limit. The
  // desktop screen measures about 30 inches and is still no tablet, so the platform matters too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // IsTablet is static and takes no arguments, so platform and screen are set globally before
    // each call.
    engine::Application::SetPlatform(c.platform);
    engine::Screen::Set(c.width, c.height, c.dpi);
    EXPECT_EQ(AdPlatformBase::IsTablet(), c.tablet);
  }
  // The screen values outlive the loop, so the last case's desktop size is replaced here before
  // other tests run.
  engine::Screen::Set(720, 1280, engine::Screen::kFallbackDpi);
}

}  // namespace
}  // namespace vowline::marketing::testing
