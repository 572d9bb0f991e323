#include "marketing/adapters/offline/dummy_local_notification_platform.h"

#include <cstdio>

#include "marketing/core/sdk_log.h"

namespace vowline::marketing {

namespace {

// "yyyy-MM-dd HH:mm:ss" of a date-time's own calendar fields.
std::string DateTimeText(const utilities::DateTime& time) {
  const std::int64_t seconds = time.Ticks() / utilities::DateTime::kTicksPerSecond;
  std::int64_t days = seconds / 86'400;
  const std::int64_t secondOfDay = seconds % 86'400;
  // Days since 0001-01-01 to a civil date (era-based, proleptic Gregorian).
  days += 306;  // from 0000-03-01
  const std::int64_t era = days / 146'097;
  const std::int64_t dayOfEra = days - era * 146'097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1'460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthShifted = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthShifted + 2) / 5 + 1);
  const int month = static_cast<int>(monthShifted < 10 ? monthShifted + 3 : monthShifted - 9);
  const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02d %02d:%02d:%02d", year, month, day,
                static_cast<int>(secondOfDay / 3'600), static_cast<int>(secondOfDay / 60 % 60),
                static_cast<int>(secondOfDay % 60));
  return text;
}

}  // namespace

DummyLocalNotificationPlatform::DummyLocalNotificationPlatform(engine::Component& hostComponent,
                                                               marketing::Settings& settings, bool isEnabled)
    : LocalNotificationPlatformBase(hostComponent, settings, isEnabled) {
  PlatformID("Dummy");
}

void DummyLocalNotificationPlatform::RequestPermission(
    std::function<void(const AuthorizationRequest&)> onComplete) {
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

int DummyLocalNotificationPlatform::SendNotification(const std::string&, const std::string&,
                                                     utilities::DateTime deliveryTime, int,
                                                     std::optional<int>, bool, const std::string&,
                                                     const std::string&, const std::string&,
                                                     const std::string&) {
  SDKLog::Info("Dummy - Send notification. Delivery time: " + DateTimeText(deliveryTime));
  return -1;
}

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
