#pragma once
// The quiet-period arithmetic the local adapter applies, over the settings' notificationPeriodTime
// values, in one invariant form: a day is its midnight in ticks plus "HHmm" as hours and minutes,
// never a text formatted and parsed by the device's culture.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "utilities/date_time.h"

namespace vowline::marketing {

class NotificationPeriodTime;

namespace quiet_period {

inline constexpr const char* kDefaultEndHour = "0100";
inline constexpr const char* kDefaultStartHour = "0800";

// "HHmm" (surrounding white space allowed) as ticks after midnight; none unless 00:00-23:59.
std::optional<std::int64_t> ParseHourOfDay(std::string_view text);

// Whether `deliveryTicks` lies in the quiet period from `endHour` to `startHour` (both ends
// included), and the time from it to the period's end. A period over midnight catches both its
// evening and, from the day before, its morning. Hours that do not parse fall back to the defaults.
bool IsInsideRestrictTime(std::int64_t deliveryTicks, std::string_view endHour, std::string_view startHour,
                          std::int64_t& remainingTicks);
// Whether `nowTicks` lies between today's `startHour` and `addMaxHours` after it (both included).
bool IsInsideAddMaxHours(std::int64_t nowTicks, std::string_view startHour, float addMaxHours);
// A random spread of 0 to `addMaxHours` hours (both included), in whole seconds, as ticks.
std::int64_t GetAddRandomTicks(float addMaxHours);

// The calendar fields of a tick count.
struct Civil {
  int year, month, day, hour, minute, second;
  std::int64_t subSecondTicks;
};
Civil ToCivil(std::int64_t ticks);
// "yyyy-MM-dd HH:mm:ss", the one form dates take in log lines and files.
std::string FormatInvariant(std::int64_t ticks);
// "yyyy-MM-ddTHH:mm:ss[.fffffff]" back to ticks; none unless exactly that form and a real date.
std::optional<std::int64_t> ParseInvariant(std::string_view text);

}  // namespace quiet_period
}  // namespace vowline::marketing
