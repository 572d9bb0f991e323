#pragma once
// The offline platform set: the type names of the offline adapters, one for every manager.

#include "marketing/core/sdk_platform_set_base.h"

namespace vowline::marketing {

class DummySDKPlatformSet : public ISDKPlatformSetBase {
 public:
  std::vector<std::string> GetAnalyticsPlatformTypeNames() const override;
  std::string GetAdsPlatformTypeName() const override;
  std::string GetAppTrackingPlatformTypeName() const override;
  std::string GetRemoteConfigPlatformTypeName() const override;
  std::string GetGDPRPlatformTypeName() const override;
  std::string GetATTPlatformTypeName() const override;
  std::string GetAppGroupPlatformTypeName() const override;
  std::string GetLocalNotificationPlatformTypeName() const override;
  std::string GetRemoteNotificationPlatformTypeName() const override;
};

}  // namespace vowline::marketing
