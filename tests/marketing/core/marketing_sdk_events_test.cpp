/*
 * Raises manager events by hand on a running bootstrap and checks which calls reach the analytics
 * and attribution adapters, and in which order. The bootstrap links the two sides: it listens to
 * the ad, consent, tracking and remote config managers and turns their events into adapter calls.
 * Fakes write those calls to a shared journal, which has to be cleared before each step whose
 * calls are compared as a whole.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "marketing/core/ad_manager.h"
#include "marketing/core/app_tracking_manager.h"
#include "marketing/core/data_collection_manager.h"
#include "marketing/core/marketing_sdk.h"
#include "marketing/core/time_manager.h"
#include "marketing/remoteconfig/remote_config_manager.h"
#include "platform/engine/preferences.h"
#include "tests/marketing/core/bootstrap_fixture.h"

namespace vowline::marketing::bootstraptest {
namespace {

class BootstrapEventsTest : public BootstrapTest {
 protected:
  // Five frames let the bootstrap start and the managers due by then initialise. Clearing the
  // journal afterwards leaves only the calls that a test causes itself.
  BootstrapEventsTest() : sdk(AddBootstrap()) {
    Step(5);
    journal.clear();
  }
  AdManager& Ads() { return *sdk.AdManagerInstance(); }
  // Kept out of the big table because this event is limited in time and has a test of its own.
  void RewardedNotReady() { Ads().OnRewardedShowFailed.Raise("pid", "unit", "shop", AdFailReason::NotReady); }

  MarketingSDK& sdk;
};

// The three revenues differ, so a row that picked up the wrong ad's data would show it. They are
// exact in binary, which keeps the six decimals in the expected text free of rounding.
const AdInfo kInfo{"unit", "Network", "Placement", "creative", 0.25, AdType::Banner};
const AdInfo kInterstitialInfo{"unit", "Network", "Placement", "creative", 0.5, AdType::Interstitial};
const AdInfo kRewardedInfo{"unit", "Network", "Placement", "creative", 1.5, AdType::Rewarded};

// Each row compares the whole list of calls, so an extra, missing or reordered call fails it.
// Where both adapters are told, attribution comes first. A rewarded click is expected to reach
// neither, and a failed interstitial counts as a missed opportunity only for NotReady, not for
// DisplayFailed.
TEST_F(BootstrapEventsTest, EveryAdEventReachesAttributionFirstThenAnalytics) {
  const struct {
    const char* name;
    std::function<void(AdManager&)> raise;
    Journal calls;
  } rows[] = {
      {"banner load requested",
       [](AdManager& a) { a.OnBannerLoadRequested.Raise("pid", "unit"); },
       {"analytics:LogBannerAdLoadRequestedEvent(pid,unit)"}},
      {"banner loaded",
       [](AdManager& a) { a.OnBannerLoaded.Raise("pid", "unit"); },
       {"analytics:LogBannerAdLoadedEvent(pid,unit)"}},
      {"banner clicked",
       [](AdManager& a) { a.OnBannerClicked.Raise("pid", "unit"); },
       {"analytics:LogBannerAdClickedEvent(pid,unit)"}},
      {"banner showed",
       [](AdManager& a) { a.OnBannerShowed.Raise("pid", "unit"); },
       {"attribution:TrackBannerImpressionEvent", "analytics:LogBannerAdShownEvent(pid,unit)"}},
      {"banner impression",
       [](AdManager& a) { a.OnBannerImpression.Raise("pid", "unit", kInfo); },
       {"attribution:TrackRevenueEvent(pid,0.250000,Network,unit,Placement,Banner)",
        "analytics:LogBannerAdImpressionEvent(pid,unit,Network)"}},
      {"interstitial load requested",
       [](AdManager& a) { a.OnInterstitialLoadRequested.Raise("pid", "unit"); },
       {"analytics:LogInterstitialAdLoadRequestedEvent(pid,unit)"}},
      {"interstitial loaded",
       [](AdManager& a) { a.OnInterstitialLoaded.Raise("pid", "unit"); },
       {"analytics:LogInterstitialAdLoadedEvent(pid,unit)"}},
      {"interstitial showed",
       [](AdManager& a) { a.OnInterstitialShowed.Raise("pid", "unit"); },
       {"attribution:TrackInterstitialImpressionEvent", "analytics:LogInterstitialAdShownEvent(pid,unit)"}},
      {"interstitial clicked",
       [](AdManager& a) { a.OnInterstitialClicked.Raise("pid", "unit"); },
       {"attribution:TrackInterstitialClickEvent", "analytics:LogInterstitialAdClickedEvent(pid,unit)"}},
      {"interstitial not ready",
       [](AdManager& a) { a.OnInterstitialShowFailed.Raise("pid", "unit", AdFailReason::NotReady); },
       {"attribution:TrackInterstitialMissedOpportunityEvent",
        "analytics:LogInterstitialMissedOpportunityEvent(pid,unit)",
        "analytics:LogInterstitialAdShowFailedEvent(pid,unit,NotReady)"}},
      {"interstitial display failed",
       [](AdManager& a) { a.OnInterstitialShowFailed.Raise("pid", "unit", AdFailReason::DisplayFailed); },
       {"analytics:LogInterstitialAdShowFailedEvent(pid,unit,DisplayFailed)"}},
      {"interstitial impression",
       [](AdManager& a) { a.OnInterstitialImpression.Raise("pid", "unit", kInterstitialInfo); },
       {"attribution:TrackRevenueEvent(pid,0.500000,Network,unit,Placement,Interstitial)",
        "analytics:LogInterstitialAdImpressionEvent(pid,unit,Network)"}},
      {"rewarded load requested",
       [](AdManager& a) { a.OnRewardedLoadRequested.Raise("pid", "unit"); },
       {"analytics:LogRewardedAdLoadRequestedEvent(pid,unit)"}},
      {"rewarded loaded",
       [](AdManager& a) { a.OnRewardedLoaded.Raise("pid", "unit"); },
       {"analytics:LogRewardedAdLoadedEvent(pid,unit)"}},
      {"rewarded showed",
       [](AdManager& a) { a.OnRewardedShowed.Raise("pid", "unit", "shop"); },
       {"attribution:TrackRewardedImpressionEvent", "analytics:LogRewardedAdShownEvent(pid,unit,shop)"}},
      {"rewarded clicked", [](AdManager& a) { a.OnRewardedClicked.Raise("pid", "unit", "shop"); }, {}},
      {"reward earned",
       [](AdManager& a) { a.OnRewardedRewardEarned.Raise("pid", "unit", "shop"); },
       {"analytics:LogRewardedAdRewardEarnedEvent(pid,unit,shop)"}},
      {"rewarded display failed",
       [](AdManager& a) { a.OnRewardedShowFailed.Raise("pid", "unit", "shop", AdFailReason::DisplayFailed); },
       {"analytics:LogRewardedAdShowFailedEvent(pid,unit,shop,DisplayFailed)"}},
      {"rewarded impression",
       [](AdManager& a) { a.OnRewardedImpression.Raise("pid", "unit", "shop", kRewardedInfo); },
       {"attribution:TrackRevenueEvent(pid,1.500000,Network,unit,Placement,Rewarded)",
        "analytics:LogRewardedAdImpressionEvent(pid,unit,shop,Network)"}},
  };
  // The rows are meaningful only with a real ad manager, so a dummy one stops the test before the
  // loop.
  ASSERT_FALSE(Ads().IsDummy());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    journal.clear();
    row.raise(Ads());
    EXPECT_EQ(AdapterCalls(), row.calls);
  }
}

// The limit covers the missed opportunity calls to both adapters, while the show failure is logged
// each time. The attempt at 3 s does not restart the window: the next report is allowed 5 s after
// the first one, which is only 2 s after that attempt.
TEST_F(BootstrapEventsTest, ARewardedMissedOpportunityIsReportedAtMostOnceInFiveSeconds) {
  RewardedNotReady();
  EXPECT_EQ(AdapterCalls(), (Journal{"attribution:TrackRewardedMissedOpportunityEvent",
                                     "analytics:LogRewardedMissedOpportunityEvent(pid,unit,shop)",
                                     "analytics:LogRewardedAdShowFailedEvent(pid,unit,shop,NotReady)"}));
  EXPECT_FALSE(sdk.CanTrackRewardedMissedOpportunity());

  Step(12, 0.25);  // 3 s
  journal.clear();
  RewardedNotReady();
  EXPECT_EQ(AdapterCalls(), Journal{"analytics:LogRewardedAdShowFailedEvent(pid,unit,shop,NotReady)"});

  // Eight steps of 0.25 s add 2 s to the earlier 3 s, so this lands on the limit itself, where
  // reporting is allowed again.
  Step(8, 0.25);  // 5 s after the first
  EXPECT_TRUE(sdk.CanTrackRewardedMissedOpportunity());
  journal.clear();
  RewardedNotReady();
  EXPECT_EQ(Entries("attribution:").size(), 1u);
  EXPECT_EQ(Entries("analytics:LogRewardedMissedOpportunityEvent").size(), 1u);

  // Interstitials are not held back.
  journal.clear();
  // Two failures without a frame between them give two reports, so interstitials have no window at
  // all.
  Ads().OnInterstitialShowFailed.Raise("pid", "unit", AdFailReason::NotReady);
  Ads().OnInterstitialShowFailed.Raise("pid", "unit", AdFailReason::NotReady);
  EXPECT_EQ(Entries("attribution:TrackInterstitialMissedOpportunityEvent").size(), 2u);
}

// Four events give three calls, because closing the panel with a rejection sends nothing. The
// parameter name ConsentRequirmentReason is compared letter by letter; correcting its spelling
// would change the name under which the data arrives.
TEST_F(BootstrapEventsTest, ConsentResultsBecomeAnalyticsEvents) {
  DataCollectionManager& consent = *sdk.DataCollectionManagerInstance();
  consent.OnGDPRConsentPanelShown.Raise(GDPRConsentRequirmentReason::UserCountryObligation);
  consent.OnConsentPanelClosed.Raise(false);
  consent.OnConsentPanelClosed.Raise(true);
  consent.OnATTDialogResult.Raise(ATTStatus::Authorized);
  EXPECT_EQ(AdapterCalls(),
            (Journal{"analytics:LogGenericEventWithParams(ConsentPanelShown,ConsentRequirmentReason="
                     "UserCountryObligation)",
                     "analytics:LogGenericEvent(UserAcceptedConsent)",
                     "analytics:LogGenericEventWithParams(ATTDialogResult,Status=Authorized)"}));
}

TEST_F(BootstrapEventsTest, AConversionValueUpdateSetsFourUserProperties) {
  AppTrackingManager& tracking = *sdk.AppTrackingManagerInstance();
  // The update event carries no values, so they have to be set on the tracking manager first; the
  // bootstrap reads them back when the event is raised. The float 12.0 is sent as "12", without
  // decimals.
  tracking.ConversionValue(12.0f);
  tracking.ShownBannerCount(3);
  tracking.ShownInterstitialCount(2);
  tracking.ShownRewardedCount(1);
  tracking.OnConversionValueUpdated.Raise();
  EXPECT_TRUE(
      Logged("] Sending conversion value params as user property to analytics with the value : 12 | "));
  EXPECT_EQ(AdapterCalls(), (Journal{"analytics:SetUserProperty(ConversionValue,12)",
                                     "analytics:SetUserProperty(ConversionBannerCount,3)",
                                     "analytics:SetUserProperty(ConversionInterstitialCount,2)",
                                     "analytics:SetUserProperty(ConversionRewardedCount,1)"}));
}

// The stored id equals the loaded one, which would normally suppress the report, so the two calls
// here come from the first session alone. The same loading event also passes the 45 s cooldown to
// the ad manager and activates the clock.
TEST_F(BootstrapEventsTest, LoadedRemoteValuesSetTheCooldownReportTheExperimentAndActivateTheClock) {
  // These values are static and are read when loading completes, so they must be in place before
  // SetLoadingCompleted is called.
  MarketingSDKRemoteConfigs::InterstitialCooldown = 45;
  MarketingSDKRemoteConfigs::ExperimentID = "exp1";
  engine::Preferences::SetString(MarketingSDK::LastExperimentIDKey, "exp1");
  ASSERT_TRUE(sdk.IsFirstSession);
  sdk.RemoteConfigManagerInstance()->SetLoadingCompleted();
  EXPECT_FLOAT_EQ(Ads().InterstitialCooldown(), 45.0f);
  EXPECT_EQ(AdapterCalls(), (Journal{"analytics:LogGenericEvent(Experiment_exp1)",
                                     "analytics:SetUserProperty(ExperimentID,exp1)"}))
      << "a first session reports the experiment even when it is the last one reported";
  EXPECT_TRUE(TimeManager::IsActivated());

  // Later sessions report only a change of experiment.
  sdk.IsFirstSession = false;
  journal.clear();
  // Raising the event directly repeats the notification on the same bootstrap. With exp1 still
  // stored even the user property is left out; exp2 brings both calls and replaces the stored id.
  sdk.RemoteConfigManagerInstance()->OnLoadingCompleted.Raise();
  EXPECT_TRUE(AdapterCalls().empty());
  MarketingSDKRemoteConfigs::ExperimentID = "exp2";
  sdk.RemoteConfigManagerInstance()->OnLoadingCompleted.Raise();
  EXPECT_EQ(AdapterCalls(), (Journal{"analytics:LogGenericEvent(Experiment_exp2)",
                                     "analytics:SetUserProperty(ExperimentID,exp2)"}));
  EXPECT_EQ(sdk.LastExperimentID(), "exp2");
}

// The user property is still sent, with nothing after the comma, so that analytics does not keep
// an old experiment. The event is left out because its name would end after "Experiment_".
TEST_F(BootstrapEventsTest, NoExperimentSendsNoExperimentEvent) {
  MarketingSDKRemoteConfigs::ExperimentID = "";
  ASSERT_TRUE(sdk.IsFirstSession);
  sdk.RemoteConfigManagerInstance()->SetLoadingCompleted();
  EXPECT_EQ(AdapterCalls(), (Journal{"analytics:SetUserProperty(ExperimentID,)"}));

  // Leaving an experiment clears the property and the stored id, still with no bare event.
  sdk.IsFirstSession = false;
  // A stored exp1 against no current experiment counts as a change, which is why the property is
  // sent although this is not a first session.
  engine::Preferences::SetString(MarketingSDK::LastExperimentIDKey, "exp1");
  journal.clear();
  sdk.RemoteConfigManagerInstance()->OnLoadingCompleted.Raise();
  EXPECT_EQ(AdapterCalls(), (Journal{"analytics:SetUserProperty(ExperimentID,)"}));
  EXPECT_EQ(sdk.LastExperimentID(), "");
}

}  // namespace
}  // namespace vowline::marketing::bootstraptest
