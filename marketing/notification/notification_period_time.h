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
//
// The quiet period is computed from calendar fields, never through the device's culture. A quiet
// period that runs over midnight (EndHour later in the day than StartHour) covers both its evening
// part and the early hours that belong to the period begun the evening before: with 2200-0800, 02:00
// is quiet. Hours that are not four digits "HHmm" of a real time of day do not switch the quiet
// period off: the defaults 0100-0800 stand in for the pair, with one warning per bad pair.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "utilities/date_time.h"

namespace vowline::marketing {

struct NotificationPeriodTimeFields;

class NotificationPeriodTime {
 public:
  static constexpr const char* kEndHourKey = "NotificationPeriodTime_EndHour";
  static constexpr const char* kStartHourKey = "NotificationPeriodTime_StartHour";
  static constexpr const char* kAddMaxHoursKey = "NotificationPeriodTime_AddMaxHours";
  static constexpr const char* kMaxQueueCountKey = "NotificationPeriodTime_MaxQueueCount";

  static constexpr const char* kDefaultEndHour = "0100";
  static constexpr const char* kDefaultStartHour = "0800";

  // A span of DateTime ticks (100 ns).
  using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, utilities::DateTime::kTicksPerSecond>>;

  explicit NotificationPeriodTime(NotificationPeriodTimeFields& fields) : _fields(&fields) {}

  std::string EndHour() const;
  void EndHour(const std::string& value);
  std::string StartHour() const;
  void StartHour(const std::string& value);
  float AddMaxHours() const;
  void AddMaxHours(float value);
  int MaxQueueCount() const;
  void MaxQueueCount(int value);

  // Whether `deliveryTime` (local) lies in the quiet period, both ends included; `remainingTime` is
  // then the time from it to the period's end. Outside the period `remainingTime` is the time to the
  // end of the period anchored at the delivery's own date (negative once that end has passed).
  bool IsInsideRestrictTime(utilities::DateTime deliveryTime, TimeSpan& remainingTime) const;
  // Whether `now` (local) lies between today's StartHour and AddMaxHours later, both ends included.
  bool IsInsideAddMaxHours(utilities::DateTime now) const;
  bool IsInsideAddMaxHours() const { return IsInsideAddMaxHours(utilities::DateTime::Now()); }
  // A random spread of whole seconds from 0 to AddMaxHours, both ends possible.
  TimeSpan GetAddRandomMinutes() const;

  // "HHmm" as minutes after midnight; none unless four digits (white space around them allowed)
  // naming a time of day.
  static std::optional<int> ParseHourText(const std::string& text);

 private:
  struct QuietHours {
    int endMinute;    // the quiet period starts
    int startMinute;  // the quiet period ends
  };
  QuietHours ReadQuietHours() const;

  NotificationPeriodTimeFields* _fields;
};

}  // namespace vowline::marketing
