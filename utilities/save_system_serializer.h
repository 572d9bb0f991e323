#pragma once
// Writes the saved fields of a class (its static members) or of an object as JSON text, the form the
// save manager stores and SaveSystemDeserializer reads back.
//
// Saved fields are the members listed in the type's Boost.Describe description, public or not,
// instance and static, in the order they are listed (public, then protected, then private, as
// Boost.Describe hands them out), members of the bases first (a base listed in a description must be
// described too). Listing a non-public member is what marks it saved; a member left out of the
// description is never saved. Constant members are skipped.
//
// The JSON forms:
//   bool                         true / false
//   integers (any width)         decimal digits
//   float / double               7 / 15 significant digits, shortest general form, dot decimal
//                                point in every device language: 0.1, -2, 1E-05, 1.234568E+07
//   described enum               its underlying number
//   std::string                  a JSON string; invalid UTF-8 is written as U+FFFD so the text
//                                always reads back
//   DateTime                     a JSON string of its packed 64-bit form:
//                                "5248820354427387904" is 2020-01-01 00:00 UTC
//   glm::vec2/vec3/vec4          {"x":..,"y":..[,"z":..[,"w":..]]}
//   glm::quat                    {"x":..,"y":..,"z":..,"w":..}
//   engine::Color                {"r":..,"g":..,"b":..,"a":..}
//   engine::Rect                 {"x":..,"y":..,"width":..,"height":..}
//   engine::Bounds               {"center":vec3,"extents":vec3}
//   std::map / std::unordered_map with string or integer keys
//                                {"key":value,...}: keys as strings, in the map's order
//   std::vector, std::array      [value,...]
//   std::optional                its value, or nothing (below)
//   std::any                     its bool, integer, float, double, string, vector<any> or
//                                map<string, any>; nothing for any other content
//   described struct or class    {"field":value,...}
// A value that has no form (an empty optional, a non-finite float, an unknown std::any) leaves its
// member out of an object, its entry out of a map and is written as null inside a sequence. A map
// entry whose key is the empty string is left out as well. Any other member type is a compile error.

#include <any>
#include <array>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/bounds.h"
#include "platform/engine/color.h"
#include "platform/engine/ui/rect.h"
#include "utilities/date_time.h"

namespace vowline::utilities {

namespace save_detail {

template <typename>
inline constexpr bool kAlwaysFalse = false;

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
struct IsStdArray : std::false_type {};
template <typename T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

template <typename T>
struct IsMap : std::false_type {};
template <typename K, typename V, typename C, typename A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <typename K, typename V, typename H, typename E, typename A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

// Character types have no form of their own; std::int8_t and std::uint8_t are signed and unsigned
// char, which count as integers.
template <typename T>
inline constexpr bool kIsCharacter =
    std::is_same_v<T, char> || std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> ||
    std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;
template <typename T>
inline constexpr bool kIsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !kIsCharacter<T>;

// Types written as a fixed set of float (or vector) components.
template <typename T>
inline constexpr bool kIsComponentValue =
    std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> ||
    std::is_same_v<T, glm::quat> || std::is_same_v<T, engine::Color> || std::is_same_v<T, engine::Rect> ||
    std::is_same_v<T, engine::Bounds>;

template <typename T>
inline constexpr bool kIsDescribedClass =
    std::is_class_v<T> && !kIsComponentValue<T> && boost::describe::has_describe_members<T>::value;

using MemberModifiers =
    std::integral_constant<unsigned, boost::describe::mod_any_access | boost::describe::mod_any_member |
                                         boost::describe::mod_inherited>;

template <typename D>
inline constexpr bool kIsInstanceField = std::is_member_object_pointer_v<decltype(D::pointer)>;
template <typename D>
inline constexpr bool kIsStaticField =
    std::is_pointer_v<decltype(D::pointer)>&& std::is_object_v<std::remove_pointer_t<decltype(D::pointer)>>;

// The member a descriptor names, on `object` (ignored for static members).
template <typename D, typename T>
decltype(auto) FieldOf(T* object) {
  if constexpr (kIsStaticField<D>) {
    return (*D::pointer);
  } else {
    return (object->*D::pointer);
  }
}

// Calls fn(descriptor) for every saved field of T: the static ones only, or instance and static.
template <typename T, bool kStaticOnly, typename Fn>
void ForEachSavedField(Fn&& fn) {
  boost::mp11::mp_for_each<boost::describe::describe_members<T, MemberModifiers::value>>([&](auto d) {
    using D = decltype(d);
    constexpr bool kField = kStaticOnly ? kIsStaticField<D> : (kIsStaticField<D> || kIsInstanceField<D>);
    if constexpr (kField) {
      if constexpr (!std::is_const_v<
                        std::remove_reference_t<decltype(FieldOf<D>(static_cast<T*>(nullptr)))>>) {
        fn(d);
      }
    }
  });
}

template <typename D>
inline constexpr bool kIsPublicField = (D::modifiers & boost::describe::mod_public) != 0;

// ---- scalar forms (save_system_serializer.cpp) ----
void AppendString(std::string& out, std::string_view text);
// False, with nothing written, for a non-finite value.
bool AppendFloat(std::string& out, float value);
bool AppendDouble(std::string& out, double value);
void AppendDateTime(std::string& out, const DateTime& value);

template <typename I>
void AppendInteger(std::string& out, I value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

template <typename T>
bool Write(std::string& out, const T& value);
template <typename T, bool kStaticOnly>
void WriteObject(std::string& out, const T* object);
bool WriteAny(std::string& out, const std::any& value);

// Writes "{", then members separated by single commas, then "}". A member whose value has no form
// is taken back out, separator and all, so no comma is left dangling.
class ObjectWriter {
 public:
  explicit ObjectWriter(std::string& out) : _out(out) { _out += '{'; }
  ObjectWriter(const ObjectWriter&) = delete;
  ObjectWriter& operator=(const ObjectWriter&) = delete;
  ~ObjectWriter() { _out += '}'; }

  template <typename V>
  void Member(std::string_view name, const V& value) {
    const std::size_t mark = _out.size();
    if (!_empty) _out += ',';
    AppendString(_out, name);
    _out += ':';
    if (Write(_out, value)) {
      _empty = false;
    } else {
      _out.resize(mark);
    }
  }

 private:
  std::string& _out;
  bool _empty = true;
};

template <typename T>
void WriteComponents(std::string& out, const T& value) {
  ObjectWriter writer(out);
  if constexpr (std::is_same_v<T, engine::Color>) {
    writer.Member("r", value.r);
    writer.Member("g", value.g);
    writer.Member("b", value.b);
    writer.Member("a", value.a);
  } else if constexpr (std::is_same_v<T, engine::Rect>) {
    writer.Member("x", value.x);
    writer.Member("y", value.y);
    writer.Member("width", value.width);
    writer.Member("height", value.height);
  } else if constexpr (std::is_same_v<T, engine::Bounds>) {
    writer.Member("center", value.center);
    writer.Member("extents", value.extents);
  } else {
    writer.Member("x", value.x);
    writer.Member("y", value.y);
    if constexpr (!std::is_same_v<T, glm::vec2>) writer.Member("z", value.z);
    if constexpr (std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>) writer.Member("w", value.w);
  }
}

template <typename T>
void WriteSequence(std::string& out, const T& values) {
  out += '[';
  bool first = true;
  for (const auto& value : values) {
    if (!first) out += ',';
    first = false;
    if (!Write(out, value)) out += "null";
  }
  out += ']';
}

template <typename T>
void WriteMap(std::string& out, const T& map) {
  using Key = typename T::key_type;
  static_assert(std::is_same_v<Key, std::string> || kIsInteger<Key>,
                "saved maps are keyed by std::string or by an integer type");
  ObjectWriter writer(out);
  for (const auto& [key, value] : map) {
    if constexpr (std::is_same_v<Key, std::string>) {
      if (!key.empty()) writer.Member(key, value);
    } else {
      char buffer[24];
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, key);
      writer.Member(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), value);
    }
  }
}

template <typename T>
bool Write(std::string& out, const T& value) {
  if constexpr (IsOptional<T>::value) {
    return value.has_value() && Write(out, *value);
  } else if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
    return true;
  } else if constexpr (kIsInteger<T>) {
    AppendInteger(out, value);
    return true;
  } else if constexpr (std::is_same_v<T, float>) {
    return AppendFloat(out, value);
  } else if constexpr (std::is_same_v<T, double>) {
    return AppendDouble(out, value);
  } else if constexpr (std::is_enum_v<T>) {
    AppendInteger(out, static_cast<std::underlying_type_t<T>>(value));
    return true;
  } else if constexpr (std::is_same_v<T, std::string>) {
    AppendString(out, value);
    return true;
  } else if constexpr (std::is_same_v<T, DateTime>) {
    AppendDateTime(out, value);
    return true;
  } else if constexpr (std::is_same_v<T, std::any>) {
    return WriteAny(out, value);
  } else if constexpr (kIsComponentValue<T>) {
    WriteComponents(out, value);
    return true;
  } else if constexpr (IsMap<T>::value) {
    WriteMap(out, value);
    return true;
  } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
    WriteSequence(out, value);
    return true;
  } else if constexpr (kIsDescribedClass<T>) {
    WriteObject<T, false>(out, &value);
    return true;
  } else {
    static_assert(kAlwaysFalse<T>, "this type has no saved form; describe it or change the field's type");
    return false;
  }
}

template <typename T, bool kStaticOnly>
void WriteObject(std::string& out, const T* object) {
  ObjectWriter writer(out);
  ForEachSavedField<T, kStaticOnly>([&](auto d) {
    using D = decltype(d);
    writer.Member(D::name, FieldOf<D>(object));
  });
}

}  // namespace save_detail

class SaveSystemSerializer {
 public:
  // The JSON object text of T's static saved fields; "{}" when none holds a value.
  template <typename T>
  static std::string SerializeType() {
    static_assert(boost::describe::has_describe_members<T>::value, "describe the class's saved fields");
    std::string out;
    out.reserve(kInitialCapacity);
    save_detail::WriteObject<T, true>(out, static_cast<const T*>(nullptr));
    return out;
  }

  // The JSON object text of an object's saved fields. Any other supported value gives its own form
  // ("[1,2]", "3"), and a value without one (an empty optional) gives "null".
  template <typename T>
  static std::string Serialize(const T& targetObj) {
    std::string out;
    out.reserve(kInitialCapacity);
    if (!save_detail::Write(out, targetObj)) out = "null";
    return out;
  }

 private:
  static constexpr std::size_t kInitialCapacity = 256;
};

}  // namespace vowline::utilities
