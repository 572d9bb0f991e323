/*
 * Answers local notification calls without a notification service: requests end as log lines,
 * permission is granted on the spot, and sending returns a fixed id. No call leaves state behind,
 * so the methods work in any order and a cancel or dismiss has no effect on earlier sends.
 */
#include "marketing/adapters/offline/dummy_local_notification_platform.h"

#include "marketing/core/sdk_log.h"
#include "utilities/invariant_time.h"

namespace vowline::marketing {

DummyLocalNotificationPlatform::DummyLocalNotificationPlatform(engine::Component& hostComponent,
                                                               marketing::Settings& settings, bool isEnabled)
    : LocalNotificationPlatformBase(hostComponent, settings, isEnabled) {
  PlatformID("Dummy");
}

void DummyLocalNotificationPlatform::RequestPermission(
    std::function<void(const AuthorizationRequest&)> onComplete) {
  // The callback runs before this method returns, so the caller must have its own state ready
  // before asking. The check matters because calling an empty std::function throws
  // std::bad_function_call.
  if (onComplete) onComplete(AuthorizationRequest{true, true, "", ""});
}

void DummyLocalNotificationPlatform::SubscribeNotificationChannels(
    const std::vector<GameNotificationChannel>& channels) {
  for (const GameNotificationChannel& channel : channels) {
    SDKLog::Info("Dummy - Subscribed notification channel with \"" + channel.Id + "\" id.");
  }
}

void DummyLocalNotificationPlatform::UnsubscribeNotificationChannels(
    const std::vector<std::string>& channelIds) {
  for (const std::string& id : channelIds)
    SDKLog::Info("Dummy - Unsubscribed notification channel with \"" + id + "\" id.");
}

// Only the delivery time is named, since it is the one argument the log line uses.
int DummyLocalNotificationPlatform::SendNotification(const std::string&, const std::string&,
                                                     utilities::DateTime deliveryTime, int,
                                                     std::optional<int>, bool, const std::string&,
                                                     const std::string&, const std::string&,
                                                     const std::string&) {
  // The time is logged as its tick count, not as a calendar date.
  SDKLog::Info("Dummy - Send notification. Delivery time: " +
               utilities::invariant_time::FormatInvariant(deliveryTime.Ticks()));
  // Each send returns the same id, so a caller cannot tell two notifications apart by it.
  return -1;
}

// No id is looked up, so one that was never returned by SendNotification is logged like any other.
void DummyLocalNotificationPlatform::CancelNotification(int notificationId) {
  SDKLog::Info("Dummy - Canceled notification with \"" + std::to_string(notificationId) + "\" id.");
}

void DummyLocalNotificationPlatform::CancelAllNotifications() {
  SDKLog::Info("Dummy - Canceled all notifications.");
}

void DummyLocalNotificationPlatform::DismissNotification(int notificationId) {
  SDKLog::Info("Dummy - Dismissed notification with \"" + std::to_string(notificationId) + "\" id.");
}

void DummyLocalNotificationPlatform::DismissAllNotifications() {
  SDKLog::Info("Dummy - Dismissed all notifications.");
}

void DummyLocalNotificationPlatform::OpenNotificationSettings() {
  SDKLog::Info("Dummy - Opened Notification Settings.");
}

}  // namespace vowline::marketing
