#pragma once
// The text forms the layer's log lines and stored values use: numbers in the invariant form (a
// point as the decimal separator, the shortest text that reads back as the same value) and booleans
// as "True" / "False".

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

namespace vowline::marketing {

// Fractions are written in plain decimals (0.0005, not 5e-04) with an exponent only for the very
// small or very large, as the services' own logs and stored values write them.
template <typename Number>
std::string NumberText(Number value) {
  char buffer[64];
  std::to_chars_result result;
  if constexpr (std::is_floating_point_v<Number>) {
    const double magnitude = std::fabs(static_cast<double>(value));
    const bool plain = value == 0 || (magnitude >= 1e-5 && magnitude < 1e15);
    result = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                   : std::to_chars(buffer, buffer + sizeof buffer, value);
  } else {
    result = std::to_chars(buffer, buffer + sizeof buffer, value);
  }
  return std::string(buffer, result.ptr);
}

inline std::string_view BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace vowline::marketing
