#include "marketing/notification/notification_period_time.h"

#include "marketing/core/marketing_settings.h"
#include "platform/engine/preferences.h"

namespace vowline::marketing {

using engine::Preferences;

std::string NotificationPeriodTime::EndHour() const {
  if (Preferences::HasKey(kEndHourKey)) _fields->endHour = Preferences::GetString(kEndHourKey);
  return _fields->endHour;
}

void NotificationPeriodTime::EndHour(const std::string& value) {
  _fields->endHour = value;
  Preferences::SetString(kEndHourKey, value);
}

std::string NotificationPeriodTime::StartHour() const {
  if (Preferences::HasKey(kStartHourKey)) _fields->startHour = Preferences::GetString(kStartHourKey);
  return _fields->startHour;
}

void NotificationPeriodTime::StartHour(const std::string& value) {
  _fields->startHour = value;
  Preferences::SetString(kStartHourKey, value);
}

float NotificationPeriodTime::AddMaxHours() const {
  if (Preferences::HasKey(kAddMaxHoursKey)) _fields->addMaxHours = Preferences::GetFloat(kAddMaxHoursKey);
  return _fields->addMaxHours;
}

void NotificationPeriodTime::AddMaxHours(float value) {
  _fields->addMaxHours = value;
  Preferences::SetFloat(kAddMaxHoursKey, value);
}

int NotificationPeriodTime::MaxQueueCount() const {
  if (Preferences::HasKey(kMaxQueueCountKey)) _fields->maxQueueCount = Preferences::GetInt(kMaxQueueCountKey);
  return _fields->maxQueueCount;
}

void NotificationPeriodTime::MaxQueueCount(int value) {
  _fields->maxQueueCount = value;
  Preferences::SetInt(kMaxQueueCountKey, value);
}

}  // namespace vowline::marketing
