#include "marketing/core/ad_manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "marketing/core/marketing_platforms.h"
#include "tests/marketing/marketing_test.h"

namespace vowline::marketing::testing {
namespace {

// An ad adapter that records what the manager asks of it and lets the test report results through
// the base's raising operations.
class FakeAdPlatform : public AdPlatformBase {
 public:
  static constexpr const char* kName = "test::FakeAdPlatform";
  FakeAdPlatform(engine::Component& host, marketing::Settings& settings) : AdPlatformBase(host, settings) {
    PlatformID("Fake");
  }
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
  float GetBannerHeight() override { return 42.0f; }
  void LoadInterstitial() override { log.Add("LoadInterstitial"); }
  bool IsInterstitialAvailable() override { return true; }
  void ShowInterstitial() override { log.Add("ShowInterstitial"); }
  void LoadRewarded() override { log.Add("LoadRewarded"); }
  bool IsRewardedAvailable() override { return false; }
  void ShowRewarded() override { log.Add("ShowRewarded"); }

  static inline CallLog log;
};

class AdManagerTest : public MarketingTest {
 protected:
  AdManagerTest() {
    MarketingPlatforms().RegisterClass<FakeAdPlatform, AdPlatformBase>(
        FakeAdPlatform::kName, utilities::ConstructorArgs<engine::Component&, marketing::Settings&>{});
    FakeAdPlatform::log = {};
    settings.AdPlatformTypeName = FakeAdPlatform::kName;
    manager = std::make_unique<AdManager>(Host(), settings);
    fake = static_cast<FakeAdPlatform*>(manager->Platform());
  }

  std::unique_ptr<AdManager> manager;
  FakeAdPlatform* fake = nullptr;
};

TEST_F(AdManagerTest, TheNamedAdapterIsNotTheOfflineOneAndHearsEveryCall) {
  ASSERT_NE(fake, nullptr);
  EXPECT_FALSE(manager->IsDummy());
  EXPECT_EQ(manager->PlatformID(), "Fake");
  EXPECT_EQ(manager->InitializeTime, ManagerInitializeTime::SDKInitialize);
  EXPECT_EQ(manager->InitializeDelay, -1.0f);

  manager->DataSharableChanged(false);  // not initialised yet: kept from the adapter
  manager->Initialize(true, false, {});
  manager->LoadBanner();
  manager->ShowBanner();
  manager->HideBanner();
  manager->LoadInterstitial();
  manager->ShowInterstitial({});
  manager->LoadRewarded();
  manager->ShowRewarded({}, "shop");
  manager->SetUserId("user-7");
  manager->ShowDebugger();
  fake->InitializeFinished();
  manager->DataSharableChanged(false);

  const std::vector<std::string> expected{"Initialize:1", "LoadBanner",           "ShowBanner",
                                          "HideBanner",   "LoadInterstitial",     "ShowInterstitial",
                                          "LoadRewarded", "ShowRewarded",         "SetUserId:user-7",
                                          "ShowDebugger", "DataSharableChanged:0"};
  EXPECT_EQ(FakeAdPlatform::log.calls, expected);
  EXPECT_EQ(manager->GetBannerHeight(), 42.0f);
  EXPECT_TRUE(manager->IsInterstitialAvailable());
  EXPECT_FALSE(manager->IsRewardedAvailable());
  EXPECT_TRUE(manager->IsInitialized());
  EXPECT_TRUE(log.Contains("[Tidewell-INFO] [Fr:0] Showing banner ad. | ShowBanner"));
}

TEST_F(AdManagerTest, AdapterEventsComeBackWithThePlatformIdFirst) {
  std::vector<std::string> seen;
  const auto record = [&](std::string what) {
    return [&seen, what](auto&&... args) {
      std::string line = what;
      ((line += "|" + [](const auto& a) -> std::string {
         if constexpr (std::is_convertible_v<decltype(a), std::string>) {
           return std::string(a);
         } else if constexpr (std::is_same_v<std::decay_t<decltype(a)>, AdFailReason>) {
           return std::to_string(static_cast<int>(a));
         } else {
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
  fake->InterstitialMissedOpportunity("i");
  fake->InterstitialShowFinished("i", true);   // a good close raises no failure
  fake->InterstitialShowFinished("i", false);  // a failed display does
  manager->ShowRewarded({}, "shop");
  fake->RewardedShowed("r");
  fake->RewardedShowFinished("r", true, true);
  fake->RewardedShowFinished("r", true, false);  // closed early: no reward event
  fake->RewardedMissedOpportunity("r");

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

TEST_F(AdManagerTest, EveryShowEndsInExactlyOneCallback) {
  struct Case {
    const char* name;
    void (*finish)(FakeAdPlatform&);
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
    EXPECT_EQ(results, std::vector<int>{c.expectedRewarded});
  }
}

TEST_F(AdManagerTest, ANegativeCooldownIsRefusedAndTheOldOneKept) {
  manager->SetInterstitialCooldown(12.0f);
  manager->SetInterstitialCooldown(-1.0f);
  EXPECT_EQ(manager->InterstitialCooldown(), 12.0f);
  EXPECT_TRUE(log.Contains("Interstitial cooldown set to 12 | SetInterstitialCooldown"));
  EXPECT_TRUE(log.Contains(
      engine::LogSeverity::Error,
      "Interstitial cooldown tried to be set as -1 but must be >= 0. | SetInterstitialCooldown"));
}

}  // namespace
}  // namespace vowline::marketing::testing
