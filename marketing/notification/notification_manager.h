#pragma once
// The manager that owns notifications: one local adapter (scheduled notifications shown by the
// device) and one remote adapter (push messages), made from the settings' type names with the
// offline adapters as fallbacks. It keeps the user's on/off switch in the preference store, relays
// the local adapter's delivered and expired notifications, runs the permission request and writes
// the remote quiet-period values into the settings once remote configuration has loaded.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "marketing/core/manager_apis.h"
#include "marketing/core/manager_base.h"
#include "marketing/core/offline_platform_names.h"
#include "marketing/notification/local_notification_platform_base.h"
#include "marketing/notification/notification_period_time.h"
#include "marketing/notification/remote_notification_platform_base.h"

namespace vowline::marketing {

class NotificationManager : public ManagerBase, public NotificationManagerApi {
 public:
  static constexpr std::string_view DummyLocalPlatformTypeName = kDummyLocalNotificationPlatformName;
  static constexpr std::string_view DummyRemotePlatformTypeName = kDummyRemoteNotificationPlatformName;
  static constexpr const char* IsEnabledPrefsKey = "NotificationIsEnabledPrefsKey";

  NotificationManager(engine::Component& hostComponent, marketing::Settings& settings);
  ~NotificationManager() override;

  engine::Event<const NotificationInfo&> OnLocalNotificationDelivered;
  engine::Event<const NotificationInfo&> OnLocalNotificationExpired;
  engine::Event<marketing::PermissionStatus> OnPermissionChanged;

  void Initialize(bool dataSharable, bool isFirstSession, utilities::DateTime firstSessionTime) override;
  void OnDataSharableChanged(bool dataSharable) override;
  void ApplicationPaused(bool pause) override;
  void ApplicationFocusChanged(bool /*hasFocus*/) override {}
  void Shutdown() override;

  bool IsInitialized() const { return IsLocalInitialized(); }
  bool IsLocalInitialized() const {
    return _localNotificationPlatform && _localNotificationPlatform->IsInitialized;
  }
  bool IsRemoteInitialized() const {
    return _remoteNotificationPlatform && _remoteNotificationPlatform->IsInitialized;
  }
  marketing::PermissionStatus PermissionStatus() const;
  bool IsEnabled() const { return _isEnabled; }
  void IsEnabled(bool value);

  // Asynchronous; `onComplete` (may be empty) gets the local adapter's answer.
  void RequestPermission(std::function<void(const AuthorizationRequest&)> onComplete = {});
  void SubscribeNotificationChannels(const std::vector<GameNotificationChannel>& channels);
  void UnsubscribeNotificationChannels(const std::vector<std::string>& channelIds);
  // Delivered `seconds` after the current local time.
  int SendNotification(const std::string& title, const std::string& body, double seconds,
                       const std::string& data, int priority, std::optional<int> badgeNumber, bool reschedule,
                       const std::string& channelId, const std::string& smallIcon,
                       const std::string& largeIcon);
  int SendNotification(const std::string& title, const std::string& body, utilities::DateTime deliveryTime,
                       const std::string& data, int priority, std::optional<int> badgeNumber, bool reschedule,
                       const std::string& channelId, const std::string& smallIcon,
                       const std::string& largeIcon);
  void CancelNotification(int notificationId);
  void CancelAllNotification();
  void DismissNotification(int notificationId);
  void DismissAllNotifications();
  void OpenNotificationSettings();
  std::optional<std::string> GetOpenedNotificationData();
  bool IsAppOpenedUsingNotification();
  // The remote quiet-period values into the settings (and so the preference store).
  void SetRemoteValues();

  NotificationPeriodTime& PeriodTime() { return _periodTime; }
  LocalNotificationPlatformBase* LocalPlatform() const { return _localNotificationPlatform.get(); }
  RemoteNotificationPlatformBase* RemotePlatform() const { return _remoteNotificationPlatform.get(); }

 private:
  // Permission changes an adapter was not ready for; handed on once it is.
  std::optional<bool> _pendingLocalDataSharable;
  std::optional<bool> _pendingRemoteDataSharable;
  std::unique_ptr<LocalNotificationPlatformBase> _localNotificationPlatform;
  std::unique_ptr<RemoteNotificationPlatformBase> _remoteNotificationPlatform;
  NotificationPeriodTime _periodTime;
  bool _isEnabled = true;
};

}  // namespace vowline::marketing
