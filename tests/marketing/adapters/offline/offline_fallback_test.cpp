// Every manager makes its adapter from the name in the settings and falls back to its offline
// adapter for an empty or unknown name.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "marketing/adapters/offline/dummy_ad_platform.h"
#include "marketing/adapters/offline/dummy_analytics_platform.h"
#include "marketing/adapters/offline/dummy_app_group_platform.h"
#include "marketing/adapters/offline/dummy_app_tracking_platform.h"
#include "marketing/adapters/offline/dummy_att_platform.h"
#include "marketing/adapters/offline/dummy_gdpr_platform.h"
#include "marketing/adapters/offline/dummy_local_notification_platform.h"
#include "marketing/adapters/offline/dummy_remote_config_platform.h"
#include "marketing/adapters/offline/dummy_remote_notification_platform.h"
#include "marketing/adapters/offline/dummy_sdk_platform_set.h"
#include "marketing/core/ad_manager.h"
#include "marketing/core/analytics_manager.h"
#include "marketing/core/app_group_manager.h"
#include "marketing/core/app_tracking_manager.h"
#include "marketing/core/data_collection_manager.h"
#include "marketing/core/marketing_platforms.h"
#include "marketing/core/offline_platform_names.h"
#include "marketing/notification/notification_manager.h"
#include "marketing/remoteconfig/remote_config_manager.h"
#include "tests/marketing/adapters/offline/offline_fixture.h"

namespace vowline::marketing::testing {
namespace {

// Adds one helper to OfflineTest that overwrites the adapter names of the shipped settings; the
// managers have to be built after it runs.
class OfflineFallbackTest : public OfflineTest {
 protected:
  // The same name in every adapter field of the settings.
  void NameEverything(const std::string& name) {
    // The fields in this chain are single names. The analytics names form a list and get their own
    // assignment with one element.
    settings.AdPlatformTypeName = settings.AppTrackingPlatformTypeName =
        settings.RemoteConfigPlatformTypeName = settings.GDPRPlatformTypeName = settings.ATTPlatformTypeName =
            settings.AppGroupPlatformTypeName = settings.LocalNotificationPlatformTypeName =
                settings.RemoteNotificationPlatformTypeName = name;
    settings.AnalyticsPlatformTypeName = {name};
  }
};

// The third name belongs to an ad adapter but is written into the fields of all kinds, so for
// example the analytics manager must still end up with its own offline adapter.
TEST_F(OfflineFallbackTest, EmptyUnknownAndOfflineNamesAllGiveTheOfflineAdapters) {
  for (const std::string name : {"", "vowline::marketing::NoSuchPlatform", "Marketing.DummyAdPlatform"}) {
    SCOPED_TRACE("name \"" + name + "\"");
    NameEverything(name);
    // Built anew in each round, after the names are set. The order follows the references: consent
    // takes the app group, and tracking takes consent.
    AppGroupManager appGroup(Host(), settings);
    DataCollectionManager consent(Host(), settings, appGroup);
    AdManager ads(Host(), settings);
    AppTrackingManager tracking(Host(), settings, consent);
    AnalyticsManager analytics(Host(), settings);
    RemoteConfigManager remote(Host(), settings);
    NotificationManager notifications(Host(), settings);

    // dynamic_cast gives null for another adapter type and for a null pointer, so one check covers
    // both a wrong adapter and none.
    EXPECT_NE(dynamic_cast<DummyAppGroupPlatform*>(appGroup.Platform()), nullptr);
    EXPECT_NE(dynamic_cast<DummyGDPRPlatform*>(consent.GDPRPlatform()), nullptr);
    EXPECT_NE(dynamic_cast<DummyATTPlatform*>(consent.ATTPlatform()), nullptr);
    EXPECT_NE(dynamic_cast<DummyAdPlatform*>(ads.Platform()), nullptr);
    EXPECT_TRUE(ads.IsDummy());
    EXPECT_EQ(ads.PlatformID(), "Dummy");
    EXPECT_NE(dynamic_cast<DummyAppTrackingPlatform*>(tracking.Platform()), nullptr);
    // An ASSERT, because the next line reads index 0 and needs the single adapter to be there.
    ASSERT_EQ(analytics.PlatformCount(), 1);
    EXPECT_NE(dynamic_cast<DummyAnalyticsPlatform*>(analytics.Platform(0)), nullptr);
    EXPECT_NE(dynamic_cast<DummyRemoteConfigPlatform*>(remote.Platform()), nullptr);
    EXPECT_NE(dynamic_cast<DummyLocalNotificationPlatform*>(notifications.LocalPlatform()), nullptr);
    EXPECT_NE(dynamic_cast<DummyRemoteNotificationPlatform*>(notifications.RemotePlatform()), nullptr);
  }
}

// OfflineTest loads the asset in its constructor and leaves the settings as they were if the load
// returns null, so the body checks settings that are already in place.
TEST_F(OfflineFallbackTest, TheShippedSettingsNameTheOfflineAdaptersAndLoadCleanly) {
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
  EXPECT_EQ(settings.LogLevel, LogLevel::Info);
  EXPECT_FALSE(settings.ShowDummyAds);
  EXPECT_TRUE(settings.DummyInterstitialAdTemplate);
  EXPECT_TRUE(settings.DummyRewardedAdTemplate);
  EXPECT_TRUE(settings.DummyBannerAdTemplate);
  const DummySDKPlatformSet offline;
  // Compares whole lists, so the number and order of the analytics names count too.
  EXPECT_EQ(settings.AnalyticsPlatformTypeName, offline.GetAnalyticsPlatformTypeNames());
  // Pairs the name found in the settings with the one the offline set gives for the same kind of
  // adapter.
  const std::pair<std::string, std::string> names[] = {
      {settings.AdPlatformTypeName, offline.GetAdsPlatformTypeName()},
      {settings.AppTrackingPlatformTypeName, offline.GetAppTrackingPlatformTypeName()},
      {settings.RemoteConfigPlatformTypeName, offline.GetRemoteConfigPlatformTypeName()},
      {settings.GDPRPlatformTypeName, offline.GetGDPRPlatformTypeName()},
      {settings.ATTPlatformTypeName, offline.GetATTPlatformTypeName()},
      {settings.AppGroupPlatformTypeName, offline.GetAppGroupPlatformTypeName()},
      {settings.LocalNotificationPlatformTypeName, offline.GetLocalNotificationPlatformTypeName()},
      {settings.RemoteNotificationPlatformTypeName, offline.GetRemoteNotificationPlatformTypeName()},
  };
  for (const auto& [inSettings, offlineName] : names) {
    EXPECT_EQ(inSettings, offlineName);
    // Equality alone would also hold if both sides carried the same unregistered name. The
    // managers would hide that by falling back to the offline adapter, so the registry is asked
    // directly.
    EXPECT_TRUE(MarketingPlatforms().Contains(offlineName)) << offlineName;
  }
  EXPECT_TRUE(MarketingPlatforms().Contains(settings.SDKPlatformSetTypeName));
}

// The body steps no frame, so all these answers must be in place as soon as the Initialize calls
// return.
TEST_F(OfflineFallbackTest, TheOfflineAdaptersAnswerNeutrallyAtOnce) {
  AppGroupManager appGroup(Host(), settings);
  DataCollectionManager consent(Host(), settings, appGroup);
  AppTrackingManager tracking(Host(), settings, consent);
  AnalyticsManager analytics(Host(), settings);
  RemoteConfigManager remote(Host(), settings);
  NotificationManager notifications(Host(), settings);
  // The app group and consent managers are built because others take them by reference, but they
  // are not initialised here.
  tracking.Initialize(true, true, {});
  analytics.Initialize(true, true, {});
  remote.Initialize(true, true, {});
  notifications.Initialize(true, true, {});
  // Called on the class and not on `remote`; the expectations on `remote` below have to hold after
  // it.
  RemoteConfigManager::ResetForTests();

  EXPECT_EQ(tracking.AppTrackingUserId(), "");
  EXPECT_EQ(tracking.AppTrackingConversionData(), std::nullopt);
  // Initialising the tracking manager does not mark its offline adapter as initialised, unlike the
  // analytics adapter, whose status is true below.
  EXPECT_FALSE(tracking.Platform()->IsInitialized);
  EXPECT_TRUE(analytics.GetPlatformInitializeStatus(0));
  EXPECT_EQ(analytics.GetPlatformID(0), "Dummy");
  EXPECT_TRUE(remote.IsInitialized());
  EXPECT_TRUE(remote.IsRemoteFetched());
  EXPECT_TRUE(notifications.IsInitialized());
  EXPECT_TRUE(notifications.IsRemoteInitialized());
  EXPECT_EQ(notifications.PermissionStatus(), PermissionStatus::Authorized);
  EXPECT_TRUE(notifications.RemotePlatform()->IsAuthorized);
  // The offline adapter has no notification to identify, so the result is -1 even though
  // permission reads as Authorized.
  EXPECT_EQ(notifications.SendNotification("t", "b", 60.0, "", 0, std::nullopt, false, "", "", ""), -1);
  // The text stops before the delivery time, which depends on the clock and is not compared.
  EXPECT_TRUE(log.Contains("Dummy - Send notification. Delivery time: "));
  EXPECT_FALSE(notifications.IsAppOpenedUsingNotification());
}

}  // namespace
}  // namespace vowline::marketing::testing
