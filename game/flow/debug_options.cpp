/*
 * Offers the notification window's four values as editable options. The constructor ties each
 * option to a getter and a setter, and these go through PeriodTime() to the marketing settings, or
 * to a fallback when there are none. No value is cached on the way, so a read after an edit goes
 * back to the settings.
 */
#include "game/flow/debug_options.h"

#include "marketing/core/marketing_settings.h"
#include "marketing/notification/notification_period_time.h"

namespace vowline::game {

namespace {

// The settings' window, read afresh each time. Without a settings record (no asset) the window is
// the preference store over the editor defaults, so the panel still shows and keeps what is stored.
marketing::NotificationPeriodTime PeriodTime() {
  // Static, so the fallback fields outlive the call and are shared by every later one.
  static marketing::NotificationPeriodTimeFields fallback;
  marketing::Settings* settings = marketing::Settings::Get();
  return marketing::NotificationPeriodTime(settings ? settings->notificationPeriodTime : fallback);
}

}  // namespace

// The container is built on the first call, so its options are added once; later calls return the
// same object.
DebugOptions& DebugOptions::Current() {
  static DebugOptions current;
  return current;
}

// Getter and setter share one name, so each is wrapped in a lambda whose call picks the overload
// by its arguments. The lambdas capture nothing because the accessors are static.
DebugOptions::DebugOptions() : OptionContainer("DebugOptions") {
  AddString(
      {.name = "NotificationStartTime", .category = kCategory}, [] { return NotificationStartTime(); },
      [](const std::string& v) { NotificationStartTime(v); });
  AddString(
      {.name = "NotificationEndTime", .category = kCategory}, [] { return NotificationEndTime(); },
      [](const std::string& v) { NotificationEndTime(v); });
  AddFloat(
      {.name = "NotificationAddTime", .category = kCategory, .increment = 1},
      [] { return NotificationAddTime(); }, [](const float& v) { NotificationAddTime(v); });
  AddInt(
      {.name = "MaxDelayedNotificationCount", .category = kCategory, .increment = 1},
      [] { return MaxDelayedNotificationCount(); }, [](const int& v) { MaxDelayedNotificationCount(v); });
}

std::string DebugOptions::NotificationStartTime() { return PeriodTime().StartHour(); }
void DebugOptions::NotificationStartTime(const std::string& value) { PeriodTime().StartHour(value); }
std::string DebugOptions::NotificationEndTime() { return PeriodTime().EndHour(); }
void DebugOptions::NotificationEndTime(const std::string& value) { PeriodTime().EndHour(value); }
float DebugOptions::NotificationAddTime() { return PeriodTime().AddMaxHours(); }
void DebugOptions::NotificationAddTime(float value) { PeriodTime().AddMaxHours(value); }
int DebugOptions::MaxDelayedNotificationCount() { return PeriodTime().MaxQueueCount(); }
void DebugOptions::MaxDelayedNotificationCount(int value) { PeriodTime().MaxQueueCount(value); }

}  // namespace vowline::game
