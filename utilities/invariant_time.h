#pragma once
// Dates in one invariant form for log lines, files and tools: calendar fields computed from
// DateTime ticks, never a text formatted or parsed by the device's culture.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "utilities/date_time.h"

namespace vowline::utilities {

namespace invariant_time {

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

}  // namespace invariant_time
}  // namespace vowline::utilities
