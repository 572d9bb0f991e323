#pragma once
// The local notification adapter over the device's notification service. On top of the service it
// keeps its own pending list and applies the settings' operating mode: queued notifications are
// scheduled only when the application goes to the background, and coming back clears the device and
// reschedules the ones marked for it. Notifications due in the nightly quiet period are moved past
// its end with a random spread, at most MaxQueueCount of them at once (lower priorities give way);
// badges are numbered in delivery order; the pending list is kept in "notifications.bin". In a window,
// a notification that comes due while the game runs shows as a banner (see NotificationBanners).

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "marketing/adapters/device/game_notification.h"
#include "marketing/adapters/device/pending_notifications_file.h"
#include "marketing/notification/local_notification_platform_base.h"
#include "platform/engine/routine.h"

namespace vowline::marketing {

class DeviceLocalNotificationPlatform : public LocalNotificationPlatformBase {
 public:
  static constexpr const char* kTypeName = "vowline::marketing::DeviceLocalNotificationPlatform";
  static constexpr std::int64_t MinimumNotificationTicks = 2 * utilities::DateTime::kTicksPerSecond;
  static constexpr const char* DefaultFilename = "notifications.bin";

  DeviceLocalNotificationPlatform(engine::Component& hostComponent, marketing::Settings& settings,
                                  bool isEnabled);
  ~DeviceLocalNotificationPlatform() override;

  // The current local time; tests set a fixed clock.
  std::function<utilities::DateTime()> Clock = [] { return utilities::DateTime::Now(); };
  // The device service; one on the data folder unless set before Initialize.
  std::shared_ptr<notifications::LocalNotificationService> Service;
  std::unique_ptr<AndroidNotificationsPlatform> Platform;
  std::vector<PendingNotification> PendingNotifications;
  std::unique_ptr<IPendingNotificationsSerializer> Serializer;
  bool inForeground = true;

  engine::Event<const PendingNotification&> LocalNotificationDelivered;
  engine::Event<const PendingNotification&> LocalNotificationExpired;

  void OnIsEnabledChanged(bool isEnabled) override;
  void Initialize(bool dataSharable) override;
  void DataSharableChanged(bool) override {}
  void ApplicationFocusChanged(bool) override {}
  void ApplicationPaused(bool pause) override;
  void Shutdown() override;
  void RequestPermission(std::function<void(const AuthorizationRequest&)> onComplete) override;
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
  std::optional<std::string> GetOpenedNotificationData() override;
  std::optional<NotificationInfo> GetLastNotification();

  // None before initialization.
  PendingNotification* CheckAndScheduleNotification(std::shared_ptr<IGameNotification> notification);

 private:
  OperatingMode Mode() const;
  bool AutoBadging() const;
  bool HasMode(OperatingMode flag) const;
  bool Ready(const char* operation) const;
  void ScheduleNotification(IGameNotification& notification, bool checkRestrictTime);
  bool CheckRestrictTime(IGameNotification& notification);
  void OnForegrounding();
  void CheckAndSave();
  std::int32_t NewQueuedId() const;
  engine::Routine UpdateRoutine(std::weak_ptr<bool> alive);
  void Platform_NotificationReceived(IGameNotification& delivered);
  // What the device shows of a due notification while the game runs in a window.
  void ShowBanner(const notifications::NotificationRecord& record);
  NotificationInfo ToInfo(const IGameNotification& notification, const PendingNotification* pending) const;

  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  std::optional<engine::RoutineId> _updateRoutine;
  engine::EventToken _receivedToken{};
  engine::EventToken _bannerToken{};
};

void RegisterDeviceNotificationPlatforms();

}  // namespace vowline::marketing
