#pragma once
// How editor values in JSON become C++ fields and back. Templates, data assets and static classes all
// go through these codecs, so a field type works everywhere once it has one. A codec's Read returns
// false and fills `problem` with a short reason; the caller adds the file, object and field name.
//
// JSON forms: numbers and booleans as themselves; enums by name ("Gameplay") or by number; vectors
// as arrays ([x, y, z]); quaternions as [x, y, z, w] or Euler degrees [x, y, z]; colours as [r, g, b]
// or [r, g, b, a] or "#RRGGBB[AA]"; described structs as objects by member name; lists as arrays;
// object and component references as "#path" (relative to the object holding the field) or "#/path"
// (relative to the template root); asset references as "@path" under the content root.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/describe.hpp>
#include <boost/mp11.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/color.h"
#include "platform/engine/handle.h"

namespace vowline::engine {

using Json = nlohmann::json;
class Object;
class Component;

template <typename E>
std::string_view EnumName(E value) {
  static_assert(std::is_enum_v<E>);
  std::string_view name;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
    using D = decltype(d);
    if (name.empty() && D::value == value) name = D::name;
  });
  return name;
}

template <typename E>
std::optional<E> EnumFromName(std::string_view name) {
  std::optional<E> result;
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
    using D = decltype(d);
    if (!result && name == D::name) result = D::value;
  });
  return result;
}

namespace detail {

// Calls fn(descriptor) for each public data member of T and of its described public bases, the most
// derived first, so a member that hides a base member of the same name is met before it. Boost's own
// mod_inherited walk insists that every listed base be described, and Component is not.
template <typename T, typename Fn>
void ForEachPublicMember(Fn&& fn) {
  if constexpr (boost::describe::has_describe_members<T>::value) {
    boost::mp11::mp_for_each<boost::describe::describe_members<T, boost::describe::mod_public>>(fn);
  }
  if constexpr (boost::describe::has_describe_bases<T>::value) {
    boost::mp11::mp_for_each<boost::describe::describe_bases<T, boost::describe::mod_public>>([&](auto base) {
      using B = typename decltype(base)::type;
      if constexpr (boost::describe::has_describe_members<B>::value) ForEachPublicMember<B>(fn);
    });
  }
}

// "path[i]" and "path.member", written in place over what follows the first `base` characters.
inline void AppendIndex(std::string& path, std::size_t index) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof(digits), index).ptr;
  path += '[';
  path.append(digits, end);
  path += ']';
}
inline void SetMemberPath(std::string& path, std::size_t base, std::string_view member) {
  path.resize(base);
  if (base != 0) path += '.';
  path += member;
}

}  // namespace detail

// Calls fn with every described value of E, in declaration order.
template <typename E, typename Fn>
void ForEachEnumValue(Fn&& fn) {
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) { fn(d.value); });
}

template <typename E>
constexpr std::size_t EnumCount() {
  return boost::mp11::mp_size<boost::describe::describe_enumerators<E>>::value;
}

// Where a value is being read: enough to resolve references and to say where a problem is.
// What codecs made of values of a document that is read again and again (every copy of a template
// reads the same fields), by the JSON value each came from, so a costly value (an inline material) is
// made once and copied after. Whoever owns the document keeps this beside it and drops it with it.
class CompiledValues {
 public:
  std::shared_ptr<const void> Find(const Json* value) const {
    const auto it = _values.find(value);
    return it == _values.end() ? nullptr : it->second;
  }
  void Store(const Json* value, std::shared_ptr<const void> made) { _values[value] = std::move(made); }
  std::size_t Count() const { return _values.size(); }

 private:
  std::unordered_map<const Json*, std::shared_ptr<const void>> _values;
};

struct FieldContext {
  std::string_view file;
  Object* self = nullptr;  // the object holding the field, for "#path"
  Object* root = nullptr;  // the template root, for "#/path"
  // Problems inside nested values (struct members, list items) are reported through this, so one
  // bad member does not discard its siblings.
  void (*report)(const FieldContext&, std::string_view path, std::string_view problem) = nullptr;
  const void* reportState = nullptr;
  // Dotted field path of the value being read. A codec reading nested values appends to it and cuts
  // it back to its old length when done, never replaces it, so lists and structs need not copy it.
  std::string path;
  // Null when the document is read once.
  CompiledValues* compiled = nullptr;
};

void ReportFieldProblem(const FieldContext& ctx, std::string_view problem);
Object* ResolveObjectPath(const FieldContext& ctx, std::string_view reference, std::string& problem);
std::string_view JsonTypeName(const Json& j);

template <typename T, typename Enable = void>
struct FieldCodec;

template <typename T>
concept HasFieldCodec = requires(const Json& j, T& v, FieldContext& c, std::string& p) {
  { FieldCodec<T>::Read(j, v, c, p) } -> std::same_as<bool>;
};

template <>
struct FieldCodec<bool> {
  static bool Read(const Json& j, bool& v, FieldContext&, std::string& problem) {
    if (j.is_boolean()) {
      v = j.get<bool>();
      return true;
    }
    if (j.is_number_integer() && (j.get<std::int64_t>() == 0 || j.get<std::int64_t>() == 1)) {
      v = j.get<std::int64_t>() == 1;
      return true;
    }
    problem = std::string("expected true or false, found ") + std::string(JsonTypeName(j));
    return false;
  }
  static Json Write(bool v) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const Json& j, T& v, FieldContext&, std::string& problem) {
    if (j.is_number_integer()) {
      if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
          v = static_cast<T>(u);
          return true;
        }
      } else {
        const auto s = j.get<std::int64_t>();
        if (std::in_range<T>(s)) {
          v = static_cast<T>(s);
          return true;
        }
      }
      problem = "integer out of range";
      return false;
    }
    problem = std::string("expected an integer, found ") + std::string(JsonTypeName(j));
    return false;
  }
  static Json Write(T v) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool Read(const Json& j, T& v, FieldContext&, std::string& problem) {
    if (j.is_number()) {
      const double d = j.get<double>();
      // Converting a double beyond the target's range is undefined, not infinity.
      if (std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max())) {
        v = static_cast<T>(d);
        return true;
      }
      if (std::isfinite(d)) {
        problem = "number out of range";
        return false;
      }
    }
    problem = std::string("expected a finite number, found ") + std::string(JsonTypeName(j));
    return false;
  }
  static Json Write(T v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(const Json& j, std::string& v, FieldContext&, std::string& problem) {
    if (j.is_string()) {
      v = j.get<std::string>();
      return true;
    }
    problem = std::string("expected a string, found ") + std::string(JsonTypeName(j));
    return false;
  }
  static Json Write(const std::string& v) { return v; }
};

template <typename E>
struct FieldCodec<
    E, std::enable_if_t<std::is_enum_v<E> && boost::describe::has_describe_enumerators<E>::value>> {
  static bool Read(const Json& j, E& v, FieldContext&, std::string& problem) {
    if (j.is_string()) {
      if (auto e = EnumFromName<E>(j.get<std::string>())) {
        v = *e;
        return true;
      }
      problem = "unknown name \"" + j.get<std::string>() + "\"";
      return false;
    }
    if (j.is_number_integer()) {
      // Compare against the described values instead of casting first: a number outside an enum's
      // range is not a value of it at all.
      const bool isUnsigned = j.is_number_unsigned();
      const std::uint64_t u = isUnsigned ? j.get<std::uint64_t>() : 0;
      const std::int64_t s = isUnsigned ? 0 : j.get<std::int64_t>();
      bool found = false;
      boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
        using D = decltype(d);
        const auto raw = static_cast<std::underlying_type_t<E>>(D::value);
        if (!found && (isUnsigned ? std::cmp_equal(raw, u) : std::cmp_equal(raw, s))) {
          found = true;
          v = D::value;
        }
      });
      if (found) return true;
      problem = "no value " + (isUnsigned ? std::to_string(u) : std::to_string(s));
      return false;
    }
    problem = std::string("expected a name, found ") + std::string(JsonTypeName(j));
    return false;
  }
  static Json Write(E v) { return std::string(EnumName(v)); }
};

bool ReadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount, std::size_t& count,
                std::string& problem);

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static bool Read(const Json& j, V& v, FieldContext&, std::string& problem) {
    float f[4] = {0, 0, 0, 0};
    std::size_t count = 0;
    if (!ReadFloats(j, f, N, N, count, problem)) return false;
    for (glm::length_t i = 0; i < N; ++i) v[i] = f[i];
    return true;
  }
  static Json Write(const V& v) {
    Json a = Json::array();
    for (glm::length_t i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};

template <>
struct FieldCodec<glm::quat> {
  static bool Read(const Json& j, glm::quat& v, FieldContext& ctx, std::string& problem);
  static Json Write(const glm::quat& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};

template <>
struct FieldCodec<Color> {
  static bool Read(const Json& j, Color& v, FieldContext& ctx, std::string& problem);
  static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
  static bool Read(const Json& j, std::vector<T>& v, FieldContext& ctx, std::string& problem) {
    if (!j.is_array()) {
      problem = std::string("expected a list, found ") + std::string(JsonTypeName(j));
      return false;
    }
    std::vector<T> items;
    items.reserve(j.size());
    // Item paths are written over the end of the field's own, so a list does not build a string
    // per item.
    const std::size_t base = ctx.path.size();
    for (std::size_t i = 0; i < j.size(); ++i) {
      T item{};
      std::string itemProblem;
      ctx.path.resize(base);
      detail::AppendIndex(ctx.path, i);
      if (FieldCodec<T>::Read(j[i], item, ctx, itemProblem)) {
        items.push_back(std::move(item));
      } else {
        // Keep the slot (with its default) so indices stay meaningful to whoever reads the list.
        ReportFieldProblem(ctx, itemProblem);
        items.push_back(T{});
      }
    }
    ctx.path.resize(base);
    v = std::move(items);
    return true;
  }
  static Json Write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const T& item : v) a.push_back(FieldCodec<T>::Write(item));
    return a;
  }
};

// Reads the members of a described struct from a JSON object; unknown and bad members are reported
// one by one and the rest still load.
template <typename T>
struct FieldCodec<T,
                  std::enable_if_t<std::is_class_v<T> && boost::describe::has_describe_members<T>::value>> {
  static bool Read(const Json& j, T& v, FieldContext& ctx, std::string& problem) {
    if (!j.is_object()) {
      problem = std::string("expected an object, found ") + std::string(JsonTypeName(j));
      return false;
    }
    const std::size_t base = ctx.path.size();
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      detail::ForEachPublicMember<T>([&](auto d) {
        using D = decltype(d);
        if (known || it.key() != D::name) return;
        known = true;
        using M = std::remove_cvref_t<decltype(v.*D::pointer)>;
        if constexpr (HasFieldCodec<M>) {
          std::string memberProblem;
          detail::SetMemberPath(ctx.path, base, D::name);
          if (!FieldCodec<M>::Read(it.value(), v.*D::pointer, ctx, memberProblem)) {
            ReportFieldProblem(ctx, memberProblem);
          }
        }
      });
      if (!known) {
        detail::SetMemberPath(ctx.path, base, it.key());
        ReportFieldProblem(ctx, "unknown field");
      }
    }
    ctx.path.resize(base);
    return true;
  }
  static Json Write(const T& v) {
    Json o = Json::object();
    detail::ForEachPublicMember<T>([&](auto d) {
      using D = decltype(d);
      using M = std::remove_cvref_t<decltype(v.*D::pointer)>;
      if constexpr (HasFieldCodec<M>) {
        if (!o.contains(D::name)) o[D::name] = FieldCodec<M>::Write(v.*D::pointer);
      }
    });
    return o;
  }
};

// Object and component references inside a template.
template <typename T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<HandleTarget, T>>> {
  static bool Read(const Json& j, Ref<T>& v, FieldContext& ctx, std::string& problem) {
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
      v.Reset();
      return true;
    }
    if (!j.is_string()) {
      problem = std::string("expected a \"#path\" reference, found ") + std::string(JsonTypeName(j));
      return false;
    }
    Object* target = ResolveObjectPath(ctx, j.get_ref<const std::string&>(), problem);
    if (!target) return false;
    if constexpr (std::is_same_v<T, Object>) {
      v = Ref<Object>(target);
      return true;
    } else {
      T* component = FindComponentOn<T>(*target);
      if (!component) {
        problem = "reference " + j.get<std::string>() + " has no component of the field's type";
        return false;
      }
      v = Ref<T>(component);
      return true;
    }
  }
  static Json Write(const Ref<T>&) { return nullptr; }

  template <typename C>
  static C* FindComponentOn(Object& o);
};

}  // namespace vowline::engine
