/*
 * Names the offline adapter for each kind of platform, using shared constants instead of literals.
 * RegisterOfflinePlatforms registers the classes under the same constants, so a name returned here
 * can be found in the registry once that function has run.
 */
#include "marketing/adapters/offline/dummy_sdk_platform_set.h"

#include "marketing/core/offline_platform_names.h"

namespace vowline::marketing {

std::vector<std::string> DummySDKPlatformSet::GetAnalyticsPlatformTypeNames() const {
  // Analytics is the one kind that takes a list; here it has a single entry. The other getters
  // return one name each, as a string of the caller's own.
  return {std::string(kDummyAnalyticsPlatformName)};
}
std::string DummySDKPlatformSet::GetAdsPlatformTypeName() const { return std::string(kDummyAdPlatformName); }
std::string DummySDKPlatformSet::GetAppTrackingPlatformTypeName() const {
  return std::string(kDummyAppTrackingPlatformName);
}
std::string DummySDKPlatformSet::GetRemoteConfigPlatformTypeName() const {
  return std::string(kDummyRemoteConfigPlatformName);
}
std::string DummySDKPlatformSet::GetGDPRPlatformTypeName() const {
  return std::string(kDummyGDPRPlatformName);
}
std::string DummySDKPlatformSet::GetATTPlatformTypeName() const { return std::string(kDummyATTPlatformName); }
std::string DummySDKPlatformSet::GetAppGroupPlatformTypeName() const {
  return std::string(kDummyAppGroupPlatformName);
}
std::string DummySDKPlatformSet::GetLocalNotificationPlatformTypeName() const {
  return std::string(kDummyLocalNotificationPlatformName);
}
std::string DummySDKPlatformSet::GetRemoteNotificationPlatformTypeName() const {
  return std::string(kDummyRemoteNotificationPlatformName);
}

}  // namespace vowline::marketing
