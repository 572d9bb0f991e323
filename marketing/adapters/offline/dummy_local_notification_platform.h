/*
 * Declares a local notification platform that finishes initialising inside Initialize and reports
 * itself authorised from then on and before. Lifecycle changes are ignored because there is no
 * service to pass them to, while the request methods are defined in the source file, where they
 * log.
 */
#pragma once
// The offline local notification adapter: ready and authorised as soon as it starts; it schedules
// nothing, stores nothing and raises no events, and logs each request it is given instead.

#include "marketing/notification/local_notification_platform_base.h"

namespace vowline::marketing {

class DummyLocalNotificationPlatform : public LocalNotificationPlatformBase {
 public:
  DummyLocalNotificationPlatform(engine::Component& hostComponent, marketing::Settings& settings,
                                 bool isEnabled);

  // Readiness is reported before Initialize returns, whatever the argument says, so code that
  // depends on it must be prepared before the call.
  void Initialize(bool) override { InitializeFinished(); }
  void DataSharableChanged(bool) override {}
  void ApplicationFocusChanged(bool) override {}
  void ApplicationPaused(bool) override {}
  void Shutdown() override {}
  void RequestPermission(std::function<void(const AuthorizationRequest&)> onComplete) override;
  // This agrees with the grant RequestPermission gives, but does not depend on it: a caller that
  // never asks still reads Authorized.
  PermissionStatus GetPermissionStatus() override { return PermissionStatus::Authorized; }
  void SubscribeNotificationChannels(const std::vector<GameNotificationChannel>& channels) override;
  void UnsubscribeNotificationChannels(const std::vector<std::string>& channelIds) override;
  int SendNotification(const std::string& title, const std::string& body, utilities::DateTime deliveryTime,
                       int priority, std::optional<int> badgeNumber, bool reschedule, const std::string& data,
                       const std::string& channelId, const std::string& smallIcon,
                       const std::string& largeIcon) override;
  void CancelNotification(int notificationId) override;
  void CancelAllNotifications() override;
  void DismissNotification(int notificationId) override;
  void DismissAllNotifications() override;
  void OpenNotificationSettings() override;
  // Nothing is ever delivered, so there is no opened notification whose data could be returned.
  std::optional<std::string> GetOpenedNotificationData() override { return std::nullopt; }
};

}  // namespace vowline::marketing
