/*
 * Builds the local and remote notification adapters and passes calls, permissions and events
 * between them and the rest of the game. The constructor reads the saved switch, creates the
 * adapters and subscribes to them; Initialize then starts both with the data permission of that
 * moment. Later data permission changes go straight to a ready adapter and otherwise wait in a
 * pending value. The local adapter schedules notifications and answers for the notification
 * permission; the remote one is told when that is Authorized. Calls to a null adapter are skipped.
 */
#include "marketing/notification/notification_manager.h"

#include <cmath>
#include <utility>

#include "marketing/core/marketing_platforms.h"
#include "marketing/core/marketing_settings.h"
#include "marketing/core/sdk_log.h"
#include "marketing/notification/notification_remote_configs.h"
#include "platform/engine/preferences.h"

namespace vowline::marketing {

NotificationManager::NotificationManager(engine::Component& hostComponent, marketing::Settings& settings)
    : ManagerBase(hostComponent, settings), _periodTime(settings.notificationPeriodTime) {
  InitializeTime = ManagerInitializeTime::ConsentResult;
  InitializeDelay = 0.0f;
  NotificationRemoteConfigs::TakeDefaultsOnce(_periodTime);
  // A device with nothing stored counts as switched on. This has to be read before the adapters
  // are made, since both are given it at creation.
  _isEnabled = engine::Preferences::GetInt(IsEnabledPrefsKey, 1) == 1;
  _localNotificationPlatform = CreatePlatform<LocalNotificationPlatformBase>(
      settings.LocalNotificationPlatformTypeName, DummyLocalPlatformTypeName, hostComponent, settings,
      _isEnabled);
  _remoteNotificationPlatform = CreatePlatform<RemoteNotificationPlatformBase>(
      settings.RemoteNotificationPlatformTypeName, DummyRemotePlatformTypeName, hostComponent, settings,
      _isEnabled);
  // A permission change before an adapter is ready waits for it, so the newest value reaches it.
  if (_localNotificationPlatform) {
    _localNotificationPlatform->OnInitializeFinished.Subscribe(
        [this] {
          // InitializeFinished sets IsInitialized before it raises this event, so a change
          // arriving from now on goes straight through. The exchange empties the slot first, so a
          // repeated event cannot send an old value again.
          if (const auto pending = std::exchange(_pendingLocalDataSharable, std::nullopt))
            _localNotificationPlatform->DataSharableChanged(*pending);
        },
        this);
  }
  if (_remoteNotificationPlatform) {
    _remoteNotificationPlatform->OnInitializeFinished.Subscribe(
        [this] {
          if (const auto pending = std::exchange(_pendingRemoteDataSharable, std::nullopt))
            _remoteNotificationPlatform->DataSharableChanged(*pending);
        },
        this);
  }
  if (_localNotificationPlatform) {
    _localNotificationPlatform->OnLocalNotificationDelivered().Subscribe(
        [this](const NotificationInfo& info) { OnLocalNotificationDelivered.Raise(info); }, this);
    _localNotificationPlatform->OnLocalNotificationExpired().Subscribe(
        [this](const NotificationInfo& info) { OnLocalNotificationExpired.Raise(info); }, this);
  }
  SDKLog::Info("Notification Manager created.");
}

NotificationManager::~NotificationManager() = default;

void NotificationManager::Initialize(bool dataSharable, bool, utilities::DateTime) {
  SDKLog::Info("Initializing Notification Manager.");
  // The permission of this moment is newer than any change heard before.
  _pendingLocalDataSharable.reset();
  // Both slots are emptied before the adapters start, because one that finishes inside Initialize
  // raises its event at once and would get the older value last.
  _pendingRemoteDataSharable.reset();
  if (_localNotificationPlatform) _localNotificationPlatform->Initialize(dataSharable);
  if (_remoteNotificationPlatform) _remoteNotificationPlatform->Initialize(dataSharable);
  if (Settings->isAutoRequestNotificationPermission) RequestPermission();
  // Permission may already stand while the automatic request is off; no callback runs then, so the
  // remote adapter is told here.
  if (PermissionStatus() == PermissionStatus::Authorized && _remoteNotificationPlatform) {
    _remoteNotificationPlatform->Authorized();
  }
}

void NotificationManager::OnDataSharableChanged(bool dataSharable) {
  if (IsRemoteInitialized()) {
    _remoteNotificationPlatform->DataSharableChanged(dataSharable);
  } else {
    // Each change overwrites the one before: false and then true while waiting hands on just true.
    // A missing adapter also counts as not ready, so its value stays here unused.
    _pendingRemoteDataSharable = dataSharable;
  }
  if (IsLocalInitialized()) {
    _localNotificationPlatform->DataSharableChanged(dataSharable);
  } else {
    _pendingLocalDataSharable = dataSharable;
  }
}

void NotificationManager::ApplicationPaused(bool pause) {
  if (_localNotificationPlatform) _localNotificationPlatform->ApplicationPaused(pause);
}

void NotificationManager::Shutdown() {
  if (_localNotificationPlatform) _localNotificationPlatform->Shutdown();
  if (_remoteNotificationPlatform) _remoteNotificationPlatform->Shutdown();
}

marketing::PermissionStatus NotificationManager::PermissionStatus() const {
  // With no local adapter the answer is never Authorized, so the remote adapter is not told of a
  // permission either.
  return _localNotificationPlatform ? _localNotificationPlatform->GetPermissionStatus()
                                    : PermissionStatus::NotDetermined;
}

void NotificationManager::IsEnabled(bool value) {
  _isEnabled = value;
  // Written as 1 or 0 to match the constructor's test for 1. The adapters are told even when the
  // value is the same as before.
  engine::Preferences::SetInt(IsEnabledPrefsKey, value ? 1 : 0);
  if (_localNotificationPlatform) _localNotificationPlatform->OnIsEnabledChanged(value);
  if (_remoteNotificationPlatform) _remoteNotificationPlatform->OnIsEnabledChanged(value);
}

void NotificationManager::RequestPermission(std::function<void(const AuthorizationRequest&)> onComplete) {
  // Without a local adapter nothing is asked, onComplete does not run and OnPermissionChanged is
  // not raised.
  if (!_localNotificationPlatform) return;
  _localNotificationPlatform->RequestPermission(
      [this, onComplete = std::move(onComplete)](const AuthorizationRequest& request) {
        // Asked from the adapter again, not taken from the request. The namespace is needed
        // because the plain name means the method inside this class; before :: a method is not
        // considered, so PermissionStatus::Authorized still finds the enum.
        const marketing::PermissionStatus status = PermissionStatus();
        if (status == PermissionStatus::Authorized && _remoteNotificationPlatform) {
          _remoteNotificationPlatform->Authorized();
        }
        OnPermissionChanged.Raise(status);
        if (onComplete) onComplete(request);
      });
}

void NotificationManager::SubscribeNotificationChannels(
    const std::vector<GameNotificationChannel>& channels) {
  if (_localNotificationPlatform) _localNotificationPlatform->SubscribeNotificationChannels(channels);
  if (_remoteNotificationPlatform) _remoteNotificationPlatform->SubscribeNotificationChannels(channels);
}

void NotificationManager::UnsubscribeNotificationChannels(const std::vector<std::string>& channelIds) {
  if (_localNotificationPlatform) _localNotificationPlatform->UnsubscribeNotificationChannels(channelIds);
  if (_remoteNotificationPlatform) _remoteNotificationPlatform->UnsubscribeNotificationChannels(channelIds);
}

int NotificationManager::SendNotification(const std::string& title, const std::string& body, double seconds,
                                          const std::string& data, int priority,
                                          std::optional<int> badgeNumber, bool reschedule,
                                          const std::string& channelId, const std::string& smallIcon,
                                          const std::string& largeIcon) {
  const utilities::DateTime now = utilities::DateTime::Now();
  // Rounded to the nearest tick, so fractions of a second count; a negative value gives a time
  // already past, which is passed on as it is.
  const auto ticks = static_cast<std::int64_t>(std::llround(seconds * utilities::DateTime::kTicksPerSecond));
  const utilities::DateTime deliveryTime(now.Ticks() + ticks, now.Kind());
  return SendNotification(title, body, deliveryTime, data, priority, badgeNumber, reschedule, channelId,
                          smallIcon, largeIcon);
}

int NotificationManager::SendNotification(const std::string& title, const std::string& body,
                                          utilities::DateTime deliveryTime, const std::string& data,
                                          int priority, std::optional<int> badgeNumber, bool reschedule,
                                          const std::string& channelId, const std::string& smallIcon,
                                          const std::string& largeIcon) {
  // The adapter also returns -1 when it has no id to give, so callers need one test. Quiet hours
  // are not applied here; PeriodTime answers for them.
  if (!_localNotificationPlatform) return -1;
  // The data argument moves behind reschedule here. It stands next to other strings, so a wrong
  // order would still compile.
  return _localNotificationPlatform->SendNotification(title, body, deliveryTime, priority, badgeNumber,
                                                      reschedule, data, channelId, smallIcon, largeIcon);
}

void NotificationManager::CancelNotification(int notificationId) {
  if (_localNotificationPlatform) _localNotificationPlatform->CancelNotification(notificationId);
}

void NotificationManager::CancelAllNotification() {
  if (_localNotificationPlatform) _localNotificationPlatform->CancelAllNotifications();
}

void NotificationManager::DismissNotification(int notificationId) {
  if (_localNotificationPlatform) _localNotificationPlatform->DismissNotification(notificationId);
}

void NotificationManager::DismissAllNotifications() {
  if (_localNotificationPlatform) _localNotificationPlatform->DismissAllNotifications();
}

void NotificationManager::OpenNotificationSettings() {
  if (_localNotificationPlatform) _localNotificationPlatform->OpenNotificationSettings();
}

std::optional<std::string> NotificationManager::GetOpenedNotificationData() {
  return _localNotificationPlatform ? _localNotificationPlatform->GetOpenedNotificationData() : std::nullopt;
}

// Empty data still counts as opened by a notification, since this tests for presence and not for
// content.
bool NotificationManager::IsAppOpenedUsingNotification() { return GetOpenedNotificationData().has_value(); }

void NotificationManager::SetRemoteValues() {
  // The hour texts are stored unchecked; one that is no time of day is caught by ReadQuietHours,
  // which then uses both defaults.
  _periodTime.EndHour(NotificationRemoteConfigs::NotificationEndTime);
  _periodTime.StartHour(NotificationRemoteConfigs::NotificationStartTime);
  _periodTime.AddMaxHours(NotificationRemoteConfigs::NotificationAddTime);
  _periodTime.MaxQueueCount(NotificationRemoteConfigs::MaxDelayedNotificationCount);
}

}  // namespace vowline::marketing
