/*
 * Fills two registries: the platform registry gets each offline adapter under a shared name
 * constant, paired with the base class it is used through, and the reflection registry gets the ad
 * panels. It must run before a manager asks for an offline adapter by name, including as a
 * fallback for an unknown name.
 */
#include "marketing/adapters/offline/offline_platforms.h"

#include <string>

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
#include "marketing/core/marketing_platforms.h"
#include "marketing/core/marketing_settings.h"
#include "marketing/core/offline_platform_names.h"
#include "platform/engine/reflection.h"

namespace vowline::marketing {

// The aliases below are type lists passed as empty tag objects. They tell the registry which
// constructor to use, so each must match a constructor of its class; changing an adapter's
// constructor means changing its tag here.
void RegisterOfflinePlatforms() {
  using utilities::ConstructorArgs;
  using HostAndSettings = ConstructorArgs<engine::Component&, Settings&>;
  using WithSwitch = ConstructorArgs<engine::Component&, Settings&, bool>;
  utilities::ClassRegistry& platforms = MarketingPlatforms();
  platforms.RegisterClass<DummyAdPlatform, AdPlatformBase>(std::string(kDummyAdPlatformName),
                                                           HostAndSettings{});
  platforms.RegisterClass<DummyAnalyticsPlatform, AnalyticsPlatformBase>(
      std::string(kDummyAnalyticsPlatformName), HostAndSettings{});
  // This adapter takes the data collection manager as a third argument, so neither shared alias
  // fits.
  platforms.RegisterClass<DummyAppTrackingPlatform, AppTrackingPlatformBase>(
      std::string(kDummyAppTrackingPlatformName),
      ConstructorArgs<engine::Component&, Settings&, DataCollectionManager&>{});
  // The app group adapter is built from the settings alone, without a host component.
  platforms.RegisterClass<DummyAppGroupPlatform, AppGroupPlatformBase>(
      std::string(kDummyAppGroupPlatformName), ConstructorArgs<Settings&>{});
  platforms.RegisterClass<DummyGDPRPlatform, GDPRPlatformBase>(std::string(kDummyGDPRPlatformName),
                                                               HostAndSettings{});
  platforms.RegisterClass<DummyATTPlatform, ATTPlatformBase>(std::string(kDummyATTPlatformName),
                                                             HostAndSettings{});
  // This class declares no constructor of its own; the one matched here is inherited from its
  // base.
  platforms.RegisterClass<DummyRemoteConfigPlatform, RemoteConfigPlatformBase>(
      std::string(kDummyRemoteConfigPlatformName), HostAndSettings{});
  // Both notification adapters take a third argument, the isEnabled switch, hence the longer list.
  platforms.RegisterClass<DummyLocalNotificationPlatform, LocalNotificationPlatformBase>(
      std::string(kDummyLocalNotificationPlatformName), WithSwitch{});
  platforms.RegisterClass<DummyRemoteNotificationPlatform, RemoteNotificationPlatformBase>(
      std::string(kDummyRemoteNotificationPlatformName), WithSwitch{});
  // No argument list is given: the set declares no constructor and is built by default.
  platforms.RegisterClass<DummySDKPlatformSet, ISDKPlatformSetBase>(std::string(kDummySDKPlatformSetName));

  // These strings are the lookup names of the panels, so renaming a class does not require
  // changing its string, but changing the string breaks lookups by the old one.
  engine::ReflectionRegistry::RegisterComponent<DummyBannerAd>("DummyBannerAd");
  engine::ReflectionRegistry::RegisterComponent<DummyInterstitialAd>("DummyInterstitialAd");
  engine::ReflectionRegistry::RegisterComponent<DummyRewardedAd>("DummyRewardedAd");
}

}  // namespace vowline::marketing
