#pragma once
// The contract of a local notification adapter: notifications the device shows at a chosen time.
// The adapter is built with the user's on/off switch and hears of every change through
// OnIsEnabledChanged; it reports readiness with InitializeFinished and relays delivered and expired
// notifications through its two events.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "marketing/notification/notification_types.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace vowline::marketing {

struct Settings;

class LocalNotificationPlatformBase {
 public:
  LocalNotificationPlatformBase(engine::Component& hostComponent, marketing::Settings& settings,
                                bool isEnabled)
      : HostComponent(&hostComponent), Settings(&settings), IsEnabled(isEnabled) {}
  virtual ~LocalNotificationPlatformBase() = default;
  LocalNotificationPlatformBase(const LocalNotificationPlatformBase&) = delete;
  LocalNotificationPlatformBase& operator=(const LocalNotificationPlatformBase&) = delete;

  bool IsInitialized = false;
  engine::Component* HostComponent;
  marketing::Settings* Settings;
  bool IsEnabled;
  engine::Event<> OnInitializeFinished;

  void InitializeFinished() {
    IsInitialized = true;
    OnInitializeFinished.Raise();
  }

  virtual const std::string& PlatformID() const { return _platformID; }
  virtual void PlatformID(std::string id) { _platformID = std::move(id); }
  virtual void OnIsEnabledChanged(bool isEnabled) { IsEnabled = isEnabled; }
  virtual engine::Event<const NotificationInfo&>& OnLocalNotificationDelivered() { return _delivered; }
  virtual engine::Event<const NotificationInfo&>& OnLocalNotificationExpired() { return _expired; }
  virtual void Initialize(bool dataSharable) = 0;
  virtual void DataSharableChanged(bool dataSharable) = 0;
  virtual void ApplicationFocusChanged(bool hasFocus) = 0;
  virtual void ApplicationPaused(bool pause) = 0;
  virtual void Shutdown() = 0;
  // Asynchronous: `onComplete` runs once with the outcome.
  virtual void RequestPermission(std::function<void(const AuthorizationRequest&)> onComplete) = 0;
  virtual PermissionStatus GetPermissionStatus() = 0;
  virtual void SubscribeNotificationChannels(const std::vector<GameNotificationChannel>& channels) = 0;
  virtual void UnsubscribeNotificationChannels(const std::vector<std::string>& channelIds) = 0;
  // `deliveryTime` is local; returns the notification's id, or -1.
  virtual int SendNotification(const std::string& title, const std::string& body,
                               utilities::DateTime deliveryTime, int priority, std::optional<int> badgeNumber,
                               bool reschedule, const std::string& data, const std::string& channelId,
                               const std::string& smallIcon, const std::string& largeIcon) = 0;
  virtual void CancelNotification(int notificationId) = 0;
  virtual void CancelAllNotifications() = 0;
  virtual void DismissNotification(int notificationId) = 0;
  virtual void DismissAllNotifications() = 0;
  virtual void OpenNotificationSettings() = 0;
  // The data of the notification that opened the application, or none.
  virtual std::optional<std::string> GetOpenedNotificationData() = 0;

 private:
  std::string _platformID;
  engine::Event<const NotificationInfo&> _delivered;
  engine::Event<const NotificationInfo&> _expired;
};

}  // namespace vowline::marketing
