#include "marketing/notification/notification_remote_configs.h"

#include "marketing/core/manager_apis.h"
#include "marketing/notification/notification_period_time.h"
#include "platform/engine/reflection.h"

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
  NotificationEndTime = "0100";
  NotificationStartTime = "0800";
  NotificationAddTime = 2.0f;
  MaxDelayedNotificationCount = 3;
}

void RegisterNotificationRemoteConfigs() {
  engine::ReflectionRegistry::RegisterStaticClass<NotificationRemoteConfigs>(
      "NotificationRemoteConfigs", {{std::string(kRemoteConfigDefinitionClass), ""}});
}

}  // namespace vowline::marketing
