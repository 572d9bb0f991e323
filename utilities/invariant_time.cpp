/*
 * Converts between tick counts and calendar text using integer arithmetic alone, with no locale or
 * shared state. Formatting goes through ToCivil and drops the sub-second part; parsing checks the
 * layout by position, then lets DateTime build the ticks, so a formatted time reads back to the
 * whole second.
 */
#include "utilities/invariant_time.h"

#include <cstdio>

namespace vowline::utilities::invariant_time {

// Expects ticks of zero or more, as the divisions truncate toward zero. Years are counted from
// March, which puts the leap day last: tick 0 gives day 306, shifted month 10, and so 0001-01-01.
Civil ToCivil(std::int64_t ticks) {
  const std::int64_t seconds = ticks / DateTime::kTicksPerSecond;
  std::int64_t days = seconds / 86'400;
  const std::int64_t secondOfDay = seconds % 86'400;
  days += 306;  // from 0000-03-01
  const std::int64_t era = days / 146'097;
  const std::int64_t dayOfEra = days - era * 146'097;
  // Takes out leap days before dividing; day 1460, a 29 February, stays in year 3 instead of
  // starting year 4.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1'460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthShifted = (5 * dayOfYear + 2) / 153;
  Civil civil{};
  civil.day = static_cast<int>(dayOfYear - (153 * monthShifted + 2) / 5 + 1);
  civil.month = static_cast<int>(monthShifted < 10 ? monthShifted + 3 : monthShifted - 9);
  civil.year = static_cast<int>(yearOfEra + era * 400 + (civil.month <= 2 ? 1 : 0));
  civil.hour = static_cast<int>(secondOfDay / 3'600);
  civil.minute = static_cast<int>(secondOfDay / 60 % 60);
  civil.second = static_cast<int>(secondOfDay % 60);
  civil.subSecondTicks = ticks % DateTime::kTicksPerSecond;
  return civil;
}

std::string FormatInvariant(std::int64_t ticks) {
  const Civil c = ToCivil(ticks);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                c.second);
  return text;
}

std::optional<std::int64_t> ParseInvariant(std::string_view text) {
  auto number = [&](std::size_t at, std::size_t width) -> std::optional<int> {
    if (at + width > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  // The length test comes first, keeping the fixed indexes in range.
  if (text.size() < 19 || text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') ||
      text[13] != ':' || text[16] != ':')
    return std::nullopt;
  const auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
  const auto hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  std::int64_t fraction = 0;
  if (text.size() > 19) {
    const std::size_t digits = text.size() - 20;
    // Seven digits at most also keeps the value within an int.
    if (text[19] != '.' || digits == 0 || digits > 7) return std::nullopt;
    const auto value = number(20, digits);
    if (!value) return std::nullopt;
    fraction = *value;
    // Scales to ticks: ".5" becomes 5,000,000.
    for (std::size_t i = digits; i < 7; ++i) fraction *= 10;
  }
  // Only digits were checked above, so a month of 13 is still possible here.
  const std::optional<DateTime> civil = DateTime::FromCivil(*year, *month, *day, *hour, *minute, *second);
  if (!civil) return std::nullopt;
  return civil->Ticks() + fraction;
}

}  // namespace vowline::utilities::invariant_time
