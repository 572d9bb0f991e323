#pragma once
// The text forms the layer's log lines and stored values use: numbers in the invariant form (a
// point as the decimal separator, the shortest text that reads back as the same value) and booleans
// as "True" / "False".

#include <charconv>
#include <string>
#include <string_view>

namespace vowline::marketing {

template <typename Number>
std::string NumberText(Number value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

inline std::string_view BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace vowline::marketing
