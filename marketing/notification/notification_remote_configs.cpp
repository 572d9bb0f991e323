/*
 * Fills the notification holder's static values from the period settings once per process and
 * registers the holder together with the rules its values must meet. A flag outside the class
 * records that the copy has been made.
 */
#include "marketing/notification/notification_remote_configs.h"

#include "marketing/core/remote_value_rules.h"
#include "marketing/notification/notification_period_time.h"

namespace vowline::marketing {

namespace {
bool defaultsTaken = false;
}  // namespace

void NotificationRemoteConfigs::TakeDefaultsOnce(const NotificationPeriodTime& period) {
  if (defaultsTaken) return;
  defaultsTaken = true;
  NotificationEndTime = period.EndHour();
  NotificationStartTime = period.StartHour();
  NotificationAddTime = period.AddMaxHours();
  MaxDelayedNotificationCount = period.MaxQueueCount();
}

void NotificationRemoteConfigs::ResetForTests() {
  defaultsTaken = false;
  // These literals repeat the initialisers in the header, so a change to one needs the same change
  // to the other.
  NotificationEndTime = "0100";
  NotificationStartTime = "0800";
  NotificationAddTime = 2.0f;
  MaxDelayedNotificationCount = 3;
}

void RegisterNotificationRemoteConfigs() {
  RegisterRemoteConfigDefinitionClass<NotificationRemoteConfigs>(
      "NotificationRemoteConfigs",
      {TimeOfDayRule("NotificationEndTime"), TimeOfDayRule("NotificationStartTime"),
       FloatRule("NotificationAddTime", 0.0, 24.0), IntegerRule("MaxDelayedNotificationCount", 0)});
}

}  // namespace vowline::marketing
