#pragma once
// Reads JSON text written by SaveSystemSerializer back into values, objects and classes of static
// fields. The text is parsed by the platform JSON reader; the node tree is then walked by the C++
// type of each target.
//
//   auto result = SaveSystemDeserializer::Deserialize<Settings>(text);   // a new value
//   SaveSystemDeserializer::DeserializeInto(text, settings);              // fill an existing one
//   SaveSystemDeserializer::DeserializeType<Progress>(text);              // a class's static fields
//
// Reading is forgiving about values and strict about structure it cannot represent:
// - a value that does not parse (a number, a bool, a date) is skipped and the field keeps its value;
// - members naming no saved field are ignored, and saved fields without a member keep their values;
// - an object member read into a described struct fills the struct in place, so its members that
//   are absent from the text keep theirs;
// - an enumeration text that is neither a member name (any letter case) nor a number, or a map key
//   that is not a number where the map is keyed by an integer, ends the whole read: the error is
//   logged and returned, and the fields already set stay set (the save manager restores them).
// Argument errors are only returned: no text names "jsonString", text that is not JSON names
// "node". No exception leaves these calls.
//
// Building a value has no constructor to match members to (C++ has no parameter names at run
// time), so a struct is default-constructed and its fields filled from the members.

#include <algorithm>
#include <any>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>

#include "platform/json/json.h"
#include "utilities/save_system_serializer.h"

namespace vowline::utilities {

// How a read ended.
struct DeserializeStatus {
  // The argument at fault for an argument error ("jsonString" or "node"); empty for other errors.
  std::string argument;
  // Why the read failed; empty when it succeeded.
  std::string error;

  bool Ok() const { return error.empty(); }
  explicit operator bool() const { return Ok(); }
};

template <typename T>
struct DeserializeResult : DeserializeStatus {
  // None when the node was null or the read failed.
  std::optional<T> value;
};

namespace save_detail {

struct ReadContext {
  std::string path;  // where the reader is, for messages: "settings.tags[2]"
  std::string error;
  int depth = 0;  // nesting of general (std::any) values, which follow the text, not the type

  bool Failed() const { return !error.empty(); }
  // Logs the failure as an error and ends the read.
  void Fail(std::string message);
};

// Field paths grow and shrink with the walk.
class PathScope {
 public:
  PathScope(ReadContext& ctx, std::string_view name) : _ctx(ctx), _mark(ctx.path.size()) {
    if (!ctx.path.empty()) ctx.path += '.';
    ctx.path += name;
  }
  PathScope(ReadContext& ctx, std::size_t index) : _ctx(ctx), _mark(ctx.path.size()) {
    ctx.path += '[';
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, index);
    ctx.path.append(buffer, result.ptr);
    ctx.path += ']';
  }
  PathScope(const PathScope&) = delete;
  PathScope& operator=(const PathScope&) = delete;
  ~PathScope() { _ctx.path.resize(_mark); }

 private:
  ReadContext& _ctx;
  std::size_t _mark;
};

// ---- scalar readers (save_system_deserializer.cpp); none when the text does not parse ----
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<DateTime> ParseDateTime(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::optional<std::any> ReadAny(const json::JsonNode& node, ReadContext& ctx);
void FailEnum(ReadContext& ctx, std::string_view text);
void FailMapKey(ReadContext& ctx, std::string_view key);

template <typename I>
std::optional<I> ParseInteger(std::string_view text) {
  I value{};
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || stop != end || text.empty()) return std::nullopt;
  return value;
}

template <typename E>
std::optional<E> ParseEnum(std::string_view text) {
  if constexpr (boost::describe::has_describe_enumerators<E>::value) {
    std::optional<E> named;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
      if (!named && EqualsIgnoreCase(text, decltype(d)::name)) named = decltype(d)::value;
    });
    if (named) return named;
  }
  // Any number of the underlying type, named or not, as flag combinations are.
  if (auto number = ParseInteger<std::underlying_type_t<E>>(text)) return static_cast<E>(*number);
  return std::nullopt;
}

template <typename T>
std::optional<T> Read(const json::JsonNode& node, ReadContext& ctx);
template <typename T>
void SetField(const json::JsonNode& node, T& field, ReadContext& ctx);
template <typename T, bool kStaticOnly>
void Fill(const json::JsonNode& node, T* object, ReadContext& ctx);

inline float Component(const json::JsonNode& node, std::string_view name) {
  return ParseFloat(node.Member(name).Value()).value_or(0.0f);
}

// Vectors, colours, rectangles and bounds from their named components; a missing or unreadable
// component is 0, and a node that is not an object gives all zeros.
template <typename T>
T ReadComponents(const json::JsonNode& node, ReadContext& ctx) {
  if constexpr (std::is_same_v<T, engine::Color>) {
    return {Component(node, "r"), Component(node, "g"), Component(node, "b"), Component(node, "a")};
  } else if constexpr (std::is_same_v<T, engine::Rect>) {
    return {Component(node, "x"), Component(node, "y"), Component(node, "width"), Component(node, "height")};
  } else if constexpr (std::is_same_v<T, engine::Bounds>) {
    return {ReadComponents<glm::vec3>(node.Member("center"), ctx),
            ReadComponents<glm::vec3>(node.Member("extents"), ctx)};
  } else if constexpr (std::is_same_v<T, glm::vec2>) {
    return {Component(node, "x"), Component(node, "y")};
  } else if constexpr (std::is_same_v<T, glm::vec3>) {
    return {Component(node, "x"), Component(node, "y"), Component(node, "z")};
  } else if constexpr (std::is_same_v<T, glm::vec4>) {
    return {Component(node, "x"), Component(node, "y"), Component(node, "z"), Component(node, "w")};
  } else {
    // By name: glm's constructor argument order depends on its configuration.
    glm::quat q;
    q.x = Component(node, "x");
    q.y = Component(node, "y");
    q.z = Component(node, "z");
    q.w = Component(node, "w");
    return q;
  }
}

template <typename T>
T ReadSequence(const json::JsonNode& node, ReadContext& ctx) {
  using Element = typename T::value_type;
  T result{};
  if (node.Kind() != json::JsonKind::Array) return result;
  if constexpr (IsVector<T>::value) result.reserve(node.Count());
  std::size_t index = 0;
  for (const json::JsonNode element : node.Values()) {
    if constexpr (IsStdArray<T>::value) {
      if (index == result.size()) break;
    }
    PathScope scope(ctx, index);
    std::optional<Element> value = Read<Element>(element, ctx);
    if (ctx.Failed()) return result;
    // An element without a value (null) still takes its place, so positions keep their meaning.
    if constexpr (IsVector<T>::value) {
      result.push_back(value ? std::move(*value) : Element{});
    } else {
      result[index] = value ? std::move(*value) : Element{};
    }
    ++index;
  }
  return result;
}

template <typename T>
T ReadMap(const json::JsonNode& node, ReadContext& ctx) {
  using Key = typename T::key_type;
  using Mapped = typename T::mapped_type;
  static_assert(std::is_same_v<Key, std::string> || kIsInteger<Key>,
                "saved maps are keyed by std::string or by an integer type");
  T result;
  for (const json::JsonMember member : node.Members()) {
    Key key{};
    if constexpr (std::is_same_v<Key, std::string>) {
      key = std::string(member.key);
    } else {
      const std::optional<Key> number = ParseInteger<Key>(member.key);
      // A text key has no place in a map keyed by numbers.
      if (!number) {
        FailMapKey(ctx, member.key);
        return result;
      }
      key = *number;
    }
    PathScope scope(ctx, member.key);
    std::optional<Mapped> value = Read<Mapped>(member.value, ctx);
    if (ctx.Failed()) return result;
    if (value) result.insert_or_assign(std::move(key), std::move(*value));
  }
  return result;
}

// A new value of type T from a node. None for a null node and for a value that does not parse; on
// a failure that ends the read, ctx.Failed() is set and the result is meaningless.
template <typename T>
std::optional<T> Read(const json::JsonNode& node, ReadContext& ctx) {
  if (node.IsNull()) return std::nullopt;
  if constexpr (std::is_same_v<T, std::any>) {
    return ReadAny(node, ctx);
  } else if constexpr (IsOptional<T>::value) {
    std::optional<typename T::value_type> inner = Read<typename T::value_type>(node, ctx);
    if (!inner) return std::nullopt;
    return T(std::move(*inner));
  } else if constexpr (std::is_enum_v<T>) {
    const std::string text = node.Value();
    std::optional<T> value = ParseEnum<T>(text);
    if (!value) FailEnum(ctx, text);
    return value;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (node.Kind() != json::JsonKind::Boolean) return std::nullopt;
    return node.AsBool();
  } else if constexpr (kIsInteger<T>) {
    return ParseInteger<T>(node.Value());
  } else if constexpr (std::is_same_v<T, float>) {
    return ParseFloat(node.Value());
  } else if constexpr (std::is_same_v<T, double>) {
    return ParseDouble(node.Value());
  } else if constexpr (std::is_same_v<T, DateTime>) {
    return ParseDateTime(node.Value());
  } else if constexpr (std::is_same_v<T, std::string>) {
    return node.Value();
  } else if constexpr (kIsComponentValue<T>) {
    return ReadComponents<T>(node, ctx);
  } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
    return ReadSequence<T>(node, ctx);
  } else if constexpr (IsMap<T>::value) {
    return ReadMap<T>(node, ctx);
  } else if constexpr (kIsDescribedClass<T>) {
    static_assert(std::is_default_constructible_v<T>, "a saved struct needs a default constructor");
    T value{};
    if (node.Kind() == json::JsonKind::Object && node.Count() > 0) Fill<T, false>(node, &value, ctx);
    return value;
  } else {
    static_assert(kAlwaysFalse<T>, "this type has no saved form; describe it or change the field's type");
    return std::nullopt;
  }
}

// Sets a field from its member's node, keeping the field's value where the node gives none.
template <typename T>
void SetField(const json::JsonNode& node, T& field, ReadContext& ctx) {
  if (node.Kind() != json::JsonKind::Object || IsMap<T>::value || kIsComponentValue<T> ||
      std::is_same_v<T, std::any>) {
    if (std::optional<T> value = Read<T>(node, ctx); value && !ctx.Failed()) field = std::move(*value);
  } else if constexpr (IsOptional<T>::value) {
    if (field) {
      SetField(node, *field, ctx);
    } else if (auto value = Read<typename T::value_type>(node, ctx); value && !ctx.Failed()) {
      field = std::move(*value);
    }
  } else if constexpr (kIsDescribedClass<T>) {
    Fill<T, false>(node, &field, ctx);
  } else if constexpr (IsVector<T>::value || IsStdArray<T>::value || std::is_same_v<T, std::string>) {
    // An object holds none of a sequence's or a text's saved fields: the field keeps its value.
  } else {
    if (std::optional<T> value = Read<T>(node, ctx); value && !ctx.Failed()) field = std::move(*value);
  }
}

// Fills the saved fields of `object` (or T's static fields) from the members of an object node, in
// the members' order.
template <typename T, bool kStaticOnly>
void Fill(const json::JsonNode& node, T* object, ReadContext& ctx) {
  for (const json::JsonMember member : node.Members()) {
    bool matched = false;
    ForEachSavedField<T, kStaticOnly>([&](auto d) {
      using D = decltype(d);
      if (matched || member.key != std::string_view(D::name)) return;
      matched = true;
      PathScope scope(ctx, member.key);
      SetField(member.value, FieldOf<D>(object), ctx);
    });
    if (ctx.Failed()) return;
  }
}

// Parses the text for the calls below; none with the argument error set in `status`.
std::optional<json::JsonDocument> ParseText(std::string_view jsonString, DeserializeStatus& status);

inline DeserializeStatus StatusOf(const ReadContext& ctx) { return {{}, ctx.error}; }

}  // namespace save_detail

class SaveSystemDeserializer {
 public:
  // A new value read from the text; see DeserializeResult.
  template <typename T>
  static DeserializeResult<T> Deserialize(std::string_view jsonString) {
    DeserializeResult<T> result;
    const auto document = save_detail::ParseText(jsonString, result);
    return document ? Deserialize<T>(document->Root()) : result;
  }
  template <typename T>
  static DeserializeResult<T> Deserialize(const json::JsonNode& node) {
    save_detail::ReadContext ctx;
    DeserializeResult<T> result;
    result.value = save_detail::Read<T>(node, ctx);
    if (ctx.Failed()) {
      result.value.reset();
      result.error = ctx.error;
    }
    return result;
  }

  // Fills an existing value in place: a described struct or class takes the members its object
  // node names and keeps the rest (a node that is not an object leaves it unchanged); any other
  // type is set as a field of that type would be.
  template <typename T>
  static DeserializeStatus DeserializeInto(std::string_view jsonString, T& target) {
    DeserializeStatus status;
    const auto document = save_detail::ParseText(jsonString, status);
    return document ? DeserializeInto(document->Root(), target) : status;
  }
  template <typename T>
  static DeserializeStatus DeserializeInto(const json::JsonNode& node, T& target) {
    save_detail::ReadContext ctx;
    if constexpr (save_detail::kIsDescribedClass<T>) {
      save_detail::Fill<T, false>(node, &target, ctx);
    } else {
      save_detail::SetField(node, target, ctx);
    }
    return save_detail::StatusOf(ctx);
  }

  // Fills T's static saved fields: T stands for itself, as it has no instances to build.
  template <typename T>
  static DeserializeStatus DeserializeType(std::string_view jsonString) {
    DeserializeStatus status;
    const auto document = save_detail::ParseText(jsonString, status);
    return document ? DeserializeType<T>(document->Root()) : status;
  }
  template <typename T>
  static DeserializeStatus DeserializeType(const json::JsonNode& node) {
    static_assert(boost::describe::has_describe_members<T>::value, "describe the class's saved fields");
    save_detail::ReadContext ctx;
    save_detail::Fill<T, true>(node, static_cast<T*>(nullptr), ctx);
    return save_detail::StatusOf(ctx);
  }
};

}  // namespace vowline::utilities
