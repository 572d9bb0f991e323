/*
 * Runs the ad manager on the offline adapter and checks what the game sees: completion callbacks,
 * show events, banner height and the time scale. Start builds a manager from the settings, where
 * ShowDummyAds decides whether a request completes inside the call or waits for a button on a
 * screen object. With screens on, the tests click the buttons themselves and step frames in
 * between. An open interstitial or rewarded screen holds game time at zero, and the scale the game
 * had, or set meanwhile, must come back however the ad ends.
 */
#include "marketing/adapters/offline/dummy_ad_platform.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "marketing/core/ad_manager.h"
#include "platform/engine/input/input.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/rect_transform.h"
#include "tests/marketing/adapters/offline/offline_fixture.h"

namespace vowline::marketing::testing {
namespace {

using engine::Time;

class DummyAdPlatformTest : public OfflineTest {
 protected:
  ~DummyAdPlatformTest() override {
    // Screen size, density and safe area are static, so values left by the banner height test
    // would reach later tests.
    engine::Screen::Set(720, 1280, engine::Screen::kFallbackDpi);
    engine::Screen::SetSafeArea({});
  }
  // The ad manager on the offline adapter, started as the bootstrap would.
  void Start(bool showDummyAds) {
    // Must be set before the manager is built and initialised, since that is when the adapter and
    // its screens are made.
    settings.ShowDummyAds = showDummyAds;
    manager = std::make_unique<AdManager>(Host(), settings);
    manager->Initialize(true, false, {});
    manager->SetInterstitialCooldown(0.0f);  // these tests are about the screens, not the cooldown
    // The cast is unchecked and holds only while the manager picks the offline adapter. The
    // pointer is fetched again on each Start, because a new manager brings a new adapter.
    platform = static_cast<DummyAdPlatform*>(manager->Platform());
  }
  void ShowInterstitial() {
    manager->ShowInterstitial([this] { ++interstitialDone; });
  }

  std::unique_ptr<AdManager> manager;
  DummyAdPlatform* platform = nullptr;
  // A counter rather than a flag, so a callback that runs twice is noticed.
  int interstitialDone = 0;
};

TEST_F(DummyAdPlatformTest, WithoutScreensEveryShowCompletesAtOnce) {
  Start(false);
  ASSERT_TRUE(manager->IsDummy());
  EXPECT_TRUE(manager->IsInitialized());
  // With ShowDummyAds off no screen exists, so callers must expect null here.
  EXPECT_EQ(platform->InterstitialAd(), nullptr);
  std::vector<std::string> shown;
  manager->OnBannerShowed.Subscribe(
      [&](std::string pid, std::string unit) { shown.push_back(pid + "/" + unit); });
  manager->OnInterstitialShowed.Subscribe(
      [&](std::string pid, std::string unit) { shown.push_back(pid + "/" + unit); });

  manager->ShowBanner();
  ShowInterstitial();
  EXPECT_EQ(interstitialDone, 1);
  std::vector<bool> rewards;
  manager->ShowRewarded([&](bool rewarded) { rewards.push_back(rewarded); }, "shop");
  // Without a screen there is nothing to claim, so the reward is granted, and before ShowRewarded
  // returns.
  EXPECT_EQ(rewards, std::vector<bool>{true});
  // Only the banner and interstitial events are subscribed to, so the rewarded ad adds no entry.
  EXPECT_EQ(shown, (std::vector<std::string>{"Dummy/DummyBanner", "Dummy/DummyInterstitial"}));
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(DummyAdPlatformTest, WithScreensTheInterstitialCompletesOnlyOnItsCloseButton) {
  Start(true);
  DummyInterstitialAd* screen = platform->InterstitialAd();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->GetObject().ActiveSelf());  // hidden when made
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);

  ShowInterstitial();
  EXPECT_TRUE(screen->GetObject().ActiveSelf());
  // Frames pass to show that the ad does not complete on its own after some time.
  Step(30);
  EXPECT_EQ(interstitialDone, 0);
  screen->closeButton->Click();
  EXPECT_EQ(interstitialDone, 1);
  EXPECT_FALSE(screen->GetObject().ActiveSelf());
  // Calls the handler directly, as the screen is already hidden. The completion must have been
  // used up by the first close.
  screen->CloseButtonClicked();  // a stray second close reports nothing more
  EXPECT_EQ(interstitialDone, 1);
}

TEST_F(DummyAdPlatformTest, TheRewardedScreenRewardsOnlyAClaim) {
  Start(true);
  DummyRewardedAd* screen = platform->RewardedAd();
  ASSERT_NE(screen, nullptr);
  std::vector<bool> rewards;
  // Shown twice on the same screen: the claim button gives true, the close button false. The
  // second show also proves that the first claim is not carried over.
  const auto show = [&] {
    manager->ShowRewarded([&](bool rewarded) { rewards.push_back(rewarded); }, "shop");
  };
  show();
  EXPECT_TRUE(rewards.empty());
  screen->claimButton->Click();
  show();
  screen->closeButton->Click();
  EXPECT_EQ(rewards, (std::vector<bool>{true, false}));
}

TEST_F(DummyAdPlatformTest, AnOpenAdStopsGameTimeAndClosingKeepsTheGamesOwnScale) {
  struct Case {
    const char* name;
    float before;
    float setDuringAd;  // < 0: the game leaves the scale alone
    float afterClose;
  };
  // With 0.5 before and no change during the ad, closing gives 0.5. With 1 before and 2 set during
  // it, closing gives 2, not 1. A pause asked for during the ad is a real 0, so "leave alone"
  // needs a negative value.
  const Case cases[] = {
      {"back to normal speed", 1.0f, -1.0f, 1.0f},
      {"back to a slow motion", 0.5f, -1.0f, 0.5f},
      {"a speed-up asked for during the ad", 1.0f, 2.0f, 2.0f},
      {"a pause asked for during the ad", 1.0f, 0.0f, 0.0f},
  };
  Start(true);
  // All eight runs share one manager, so a hold left over from one ad would upset the next.
  for (const bool rewarded : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (rewarded ? ", rewarded" : ", interstitial"));
      Time::SetTimeScale(c.before);
      if (rewarded) {
        manager->ShowRewarded({}, "shop");
      } else {
        ShowInterstitial();
      }
      EXPECT_EQ(Time::timeScale(), 0.0f);
      // The new scale is only remembered while the ad is open; it takes effect when the hold ends.
      if (c.setDuringAd >= 0.0f) Time::SetTimeScale(c.setDuringAd);
      const double gameTime = Time::time();
      Step(10);
      EXPECT_EQ(Time::time(), gameTime);  // game time stands still, whatever the game set
      if (rewarded) {
        platform->RewardedAd()->closeButton->Click();
      } else {
        platform->InterstitialAd()->closeButton->Click();
      }
      EXPECT_EQ(Time::timeScale(), c.afterClose);
    }
  }
}

TEST_F(DummyAdPlatformTest, TheBannerScreenShowsAtItsHeightAndHides) {
  Start(true);
  DummyBannerAd* banner = platform->BannerAd();
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->GetObject().ActiveSelf());
  manager->ShowBanner();
  EXPECT_TRUE(banner->GetObject().ActiveSelf());
  const auto* rect = banner->backgroundImage->GetObject().GetComponent<engine::RectTransform>();
  // The height is read from the background's rectangle, so the drawn banner is checked and not
  // just a reported number.
  EXPECT_FLOAT_EQ(rect->sizeDelta.y, DummyAdPlatform::kBannerScreenHeight);
  manager->HideBanner();
  EXPECT_FALSE(banner->GetObject().ActiveSelf());
}

TEST_F(DummyAdPlatformTest, BannerHeightFollowsDensitySafeAreaAndTabletSize) {
  struct Case {
    const char* name;
    engine::RuntimePlatform platform;
    int width, height;
    float dpi, safeBottom, expected;
  };
  // Height is a base times dpi / 160, plus the safe area at the bottom. The phone gives 50 * 320 /
  // 160 + 40 = 140. The tablet uses base 90, but a desktop screen of the same size keeps 50. The
  // last phone has many pixels, but at 400 dpi it stays on the phone base: 50 * 2.5 = 125.
  const Case cases[] = {
      {"phone", engine::RuntimePlatform::Android, 720, 1280, 320.0f, 40.0f, 50.0f * 2.0f + 40.0f},
      {"tablet", engine::RuntimePlatform::Android, 1536, 2048, 160.0f, 0.0f, 90.0f},
      {"large desktop screen", engine::RuntimePlatform::Desktop, 1536, 2048, 160.0f, 0.0f, 50.0f},
      {"phone with many pixels", engine::RuntimePlatform::IPhone, 780, 1000, 400.0f, 0.0f, 125.0f},
  };
  Start(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Application::SetPlatform(c.platform);
    engine::Screen::Set(c.width, c.height, c.dpi);
    // The safe area starts above the bottom inset and is shorter by the same amount: for the first
    // phone it begins at 40 and is 1240 high.
    engine::Screen::SetSafeArea({0.0f, c.safeBottom, float(c.width), float(c.height) - c.safeBottom});
    EXPECT_FLOAT_EQ(manager->GetBannerHeight(), c.expected);
  }
}

// Whatever ends the ad (its screen closed, a request refused while it is open, the application
// paused and resumed, the screen destroyed under it), the game gets back the scale it had or set.
TEST_F(DummyAdPlatformTest, EveryWayOutOfAnAdGivesTheGameItsOwnTimeScaleBack) {
  enum class End { CloseAfterARefusedRequest, CloseAfterAPause, DestroyTheScreen };
  struct Case {
    const char* name;
    End end;
    int interstitialCallbacks;  // the refused request's included
  };
  // ShowInterstitial passes the same counting callback each time, so a refused request adds one
  // completion to the ad's own, giving 2.
  const Case cases[] = {
      {"closed after a refused second request", End::CloseAfterARefusedRequest, 2},
      {"closed after a pause of the application", End::CloseAfterAPause, 1},
      {"screen destroyed while open", End::DestroyTheScreen, 1},
  };
  for (const bool rewarded : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (rewarded ? ", rewarded" : ", interstitial"));
      // A new manager for each case, because one of them destroys the screen the adapter would
      // show next.
      Start(true);
      interstitialDone = 0;
      std::vector<bool> rewards;
      // 0.5 before the ad and 0.75 during it are different on purpose: getting 0.5 back at the end
      // would mean the game's later change was lost.
      Time::SetTimeScale(0.5f);
      if (rewarded) {
        manager->ShowRewarded([&](bool r) { rewards.push_back(r); }, "shop");
      } else {
        ShowInterstitial();
      }
      EXPECT_EQ(Time::timeScale(), 0.0f);
      Time::SetTimeScale(0.75f);  // the game's own change while the ad is open
      // Both branches are cast to the base class because the conditional operator needs one common
      // type.
      engine::Component* screen = rewarded ? static_cast<engine::Component*>(platform->RewardedAd())
                                           : static_cast<engine::Component*>(platform->InterstitialAd());
      const auto close = [&] {
        if (rewarded) {
          platform->RewardedAd()->closeButton->Click();
        } else {
          platform->InterstitialAd()->closeButton->Click();
        }
      };
      switch (c.end) {
        case End::CloseAfterARefusedRequest:
          if (rewarded) {
            // The refused request gets an empty callback, so `rewards` records only the ad that is
            // open.
            manager->ShowRewarded({}, "again");
          } else {
            ShowInterstitial();
          }
          close();
          break;
        case End::CloseAfterAPause:
          // The world and the manager are each told of the pause and of the resume. Resuming must
          // not lift the ad's hold on time.
          World().SendApplicationPause(true);
          manager->ApplicationPaused(true);
          Step(5);
          World().SendApplicationPause(false);
          manager->ApplicationPaused(false);
          EXPECT_EQ(Time::timeScale(), 0.0f);  // still covered by the ad
          close();
          break;
        case End::DestroyTheScreen:
          // No button is clicked here, so the destruction itself has to end the ad, run its
          // callback and release the time scale.
          World().DestroyImmediate(screen->GetObject());
          break;
      }
      EXPECT_EQ(Time::timeScale(), 0.75f);
      // A matching value is not enough: a hold left in place would stop the game's later changes
      // from taking effect.
      EXPECT_FALSE(Time::IsTimeScaleHeld());
      // The request made while the ad was open ended at once; the ad itself ends exactly once.
      if (rewarded) {
        // No case clicks the claim button, so the ad ends without a reward, and exactly once.
        EXPECT_EQ(rewards, std::vector<bool>{false});
      } else {
        EXPECT_EQ(interstitialDone, c.interstitialCallbacks);
      }
      // Released before the next Start, which would otherwise build the new manager while the old
      // one and its screens still exist.
      manager.reset();
    }
  }
}

}  // namespace
}  // namespace vowline::marketing::testing
