/*
 * Implements the remote notification platform with empty handlers: Initialize reports readiness at
 * once, and permission, channel and data sharing changes are dropped without a log line. The
 * object keeps no state of its own, so the order of those calls makes no difference.
 */
#pragma once
// The offline remote notification adapter: ready as soon as it starts; receives nothing.

#include "marketing/notification/remote_notification_platform_base.h"

namespace vowline::marketing {

class DummyRemoteNotificationPlatform : public RemoteNotificationPlatformBase {
 public:
  DummyRemoteNotificationPlatform(engine::Component& hostComponent, marketing::Settings& settings,
                                  bool isEnabled)
      : RemoteNotificationPlatformBase(hostComponent, settings, isEnabled) {
    PlatformID("Dummy");
  }

  void Initialize(bool) override { InitializeFinished(); }
  void DataSharableChanged(bool) override {}
  void Shutdown() override {}
  void OnAuthorized() override {}
  void OnUnauthorized() override {}
  void SubscribeNotificationChannels(const std::vector<GameNotificationChannel>&) override {}
  void UnsubscribeNotificationChannels(const std::vector<std::string>&) override {}
};

}  // namespace vowline::marketing
