#pragma once
// An RGBA colour with float channels in [0, 1] (values above 1 are allowed for HDR tints).

#include <boost/describe.hpp>
#include <glm/vec4.hpp>

namespace vowline::engine {

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  friend bool operator==(const Color&, const Color&) = default;
};
BOOST_DESCRIBE_STRUCT(Color, (), (r, g, b, a))

inline glm::vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

inline Color Lerp(const Color& from, const Color& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

}  // namespace vowline::engine
