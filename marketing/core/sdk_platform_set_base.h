#pragma once
// A platform set: the adapter type names of one way of running the layer (all offline, all
// vendor services, ...), from which tooling fills the settings' nine names. The run-time code reads
// only the settings.

#include <string>
#include <vector>

namespace vowline::marketing {

class ISDKPlatformSetBase {
 public:
  virtual ~ISDKPlatformSetBase() = default;
  virtual std::vector<std::string> GetAnalyticsPlatformTypeNames() const = 0;
  virtual std::string GetAdsPlatformTypeName() const = 0;
  virtual std::string GetAppTrackingPlatformTypeName() const = 0;
  virtual std::string GetRemoteConfigPlatformTypeName() const = 0;
  virtual std::string GetGDPRPlatformTypeName() const = 0;
  virtual std::string GetATTPlatformTypeName() const = 0;
  virtual std::string GetAppGroupPlatformTypeName() const = 0;
  virtual std::string GetLocalNotificationPlatformTypeName() const = 0;
  virtual std::string GetRemoteNotificationPlatformTypeName() const = 0;
};

}  // namespace vowline::marketing
