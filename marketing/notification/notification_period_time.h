#pragma once
// The nightly quiet period of notifications, over the settings' notificationPeriodTime fields. Each
// value reads its preference key when the store holds it (keeping the value in the field) and the
// editor-set field otherwise; setting a value writes both, so a value pushed from remote
// configuration survives restarts.
//
//   EndHour   "HHmm", when notifications stop being allowed (the quiet period starts)
//   StartHour "HHmm", when they are allowed again (the quiet period ends)
//   AddMaxHours   the random spread after StartHour given to a notification moved out of the period
//   MaxQueueCount the most moved notifications that may wait at once

#include <string>

namespace vowline::marketing {

struct NotificationPeriodTimeFields;

class NotificationPeriodTime {
 public:
  static constexpr const char* kEndHourKey = "NotificationPeriodTime_EndHour";
  static constexpr const char* kStartHourKey = "NotificationPeriodTime_StartHour";
  static constexpr const char* kAddMaxHoursKey = "NotificationPeriodTime_AddMaxHours";
  static constexpr const char* kMaxQueueCountKey = "NotificationPeriodTime_MaxQueueCount";

  explicit NotificationPeriodTime(NotificationPeriodTimeFields& fields) : _fields(&fields) {}

  std::string EndHour() const;
  void EndHour(const std::string& value);
  std::string StartHour() const;
  void StartHour(const std::string& value);
  float AddMaxHours() const;
  void AddMaxHours(float value);
  int MaxQueueCount() const;
  void MaxQueueCount(int value);

 private:
  NotificationPeriodTimeFields* _fields;
};

}  // namespace vowline::marketing
