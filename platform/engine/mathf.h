#pragma once
// Float helpers with the engine's own rounding rules, so every component compares the same way.

#include <algorithm>
#include <cmath>
#include <limits>

namespace vowline::engine {

// Equal up to float rounding: within a millionth of the larger magnitude. Next to zero that means
// equal to zero, since the floor is a few of the smallest denormals.
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8.0f);
}

// The smallest integer not below `value`, computed in float and clamped to the int range, so a wild
// value cannot overflow; not-a-number gives 0.
inline int CeilToInt(float value) {
  if (std::isnan(value)) return 0;
  constexpr float kLow = static_cast<float>(std::numeric_limits<int>::min());
  constexpr float kHigh = 2147483520.0f;  // the largest float below 2^31
  return static_cast<int>(std::clamp(std::ceil(value), kLow, kHigh));
}

}  // namespace vowline::engine
