#pragma once
// Flag sets held in an enumeration value, for enumerations described with BOOST_DESCRIBE_ENUM:
//
//   enum class Channel : std::uint32_t { None = 0, Sound = 1, Music = 2, Haptics = 4 };
//   BOOST_DESCRIBE_ENUM(Channel, None, Sound, Music, Haptics)
//   IsIn(Channel(3), Channel::Music)   true
//   ToNamesStr(Channel(5))             "Sound,Haptics"
//
// Values are compared as signed 32-bit integers. A member is named when it shares a bit with the
// value and the shared bits read as a positive number, so a zero member is never named and neither
// is a member made of the sign bit alone. Names come from the enumeration's description, in
// declaration order.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <boost/describe/enum.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

namespace vowline::utilities {

// Marks an enumeration field that an inspector edits as a set of flags rather than one choice. It
// changes nothing at run time.
struct EnumMaskAttribute {};

namespace EnumMaskExtensions {

template <typename E>
constexpr std::int32_t MaskBits(E value) {
  static_assert(std::is_enum_v<E>);
  return static_cast<std::int32_t>(static_cast<std::underlying_type_t<E>>(value));
}

// Whether every bit of `val` is set in `values`.
template <typename E>
constexpr bool IsIn(E values, E val) {
  return (MaskBits(values) & MaskBits(val)) == MaskBits(val);
}

template <typename E>
std::vector<std::string_view> ToNames(E val) {
  std::vector<std::string_view> names;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
    if ((MaskBits(decltype(d)::value) & MaskBits(val)) > 0) names.push_back(decltype(d)::name);
  });
  return names;
}

// The names joined with ","; empty when no member's bit is set.
template <typename E>
std::string ToNamesStr(E val) {
  std::string joined;
  for (std::string_view name : ToNames(val)) {
    if (!joined.empty()) joined += ',';
    joined += name;
  }
  return joined;
}

}  // namespace EnumMaskExtensions

}  // namespace vowline::utilities
