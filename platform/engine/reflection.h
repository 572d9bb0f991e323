#pragma once
// The registry of described types. One registry serves every place where names in data meet C++:
// component types and their editor fields (templates), and classes of static fields with attributes
// (save definitions, remote configuration definitions). Types are described with Boost.Describe
// next to their declaration and registered explicitly by the module that owns them, e.g.
//
//   class Spinner : public Component {
//    public:
//     float speed = 90;
//     BOOST_DESCRIBE_CLASS(Spinner, (Component), (speed), (), ())
//   };
//   ReflectionRegistry::RegisterComponent<Spinner>("Spinner");
//
// Fields of described public bases are included; a field hiding a base field of the same name wins.
//
//   struct RemoteValues { static inline int Lives = 3; };
//   BOOST_DESCRIBE_STRUCT(RemoteValues, (), (Lives))
//   ReflectionRegistry::RegisterStaticClass<RemoteValues>("RemoteValues", {{"RemoteConfigClass", ""}});

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/object.h"

namespace vowline::engine {

// The copies made of a tree of scene things: original to copy, objects and components alike. A
// reference copied into the new tree that points at an original is turned to its copy; one that
// points outside the tree is kept.
struct CopyRemap {
  std::unordered_map<const HandleTarget*, HandleTarget*> copies;
  HandleTarget* Find(const HandleTarget* original) const {
    const auto it = copies.find(original);
    return it == copies.end() ? nullptr : it->second;
  }
};

namespace detail {

template <typename T>
struct IsRef : std::false_type {};
template <typename T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Points every reference inside `value` (itself, list items, described struct members) that names an
// original of `remap` at its copy.
template <typename T>
void RemapRefs(T& value, const CopyRemap& remap) {
  if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    if (HandleTarget* copy = remap.Find(value.Get())) value = Ref<Target>(dynamic_cast<Target*>(copy));
  } else if constexpr (IsVector<T>::value) {
    for (auto& item : value) RemapRefs(item, remap);
  } else if constexpr (std::is_class_v<T> && boost::describe::has_describe_members<T>::value) {
    ForEachPublicMember<T>([&](auto d) { RemapRefs(value.*decltype(d)::pointer, remap); });
  }
}

}  // namespace detail

struct ComponentField {
  std::string name;
  std::function<bool(Component&, const Json&, FieldContext&, std::string& problem)> read;
  std::function<Json(const Component&)> write;
  // Copies the field's value from one component to another of the same type, references remapped.
  std::function<void(const Component& from, Component& to, const CopyRemap& remap)> copy;
};

struct ComponentType {
  std::string name;
  std::type_index type;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<ComponentField> fields;
  const ComponentField* FindField(std::string_view fieldName) const;
};

struct StaticField {
  std::string name;
  std::type_index type;
  void* address;  // the static member itself
  std::function<Json()> write;
  std::function<bool(const Json&, std::string& problem)> read;
};

struct StaticClassInfo {
  std::string name;
  std::type_index type;
  std::map<std::string, std::string, std::less<>> attributes;
  std::vector<StaticField> fields;
  bool HasAttribute(std::string_view attribute) const {
    return attributes.find(attribute) != attributes.end();
  }
  // The attribute's value, or empty when absent or given without a value.
  std::string_view Attribute(std::string_view attribute) const;

  // Data a module keeps about the class beside its registration (the save system's field
  // accessors, say), at most one of each type; null when none of type F is attached. The pointer
  // stays valid until the class is registered again or the registry is cleared.
  template <typename F>
  const F* Facet() const {
    auto it = facets.find(std::type_index(typeid(F)));
    return it == facets.end() ? nullptr : static_cast<const F*>(it->second.get());
  }
  std::map<std::type_index, std::shared_ptr<const void>> facets;
};

class ReflectionRegistry {
 public:
  template <typename T>
  static void RegisterComponent(std::string name);
  static const ComponentType* FindComponent(std::string_view name);
  static std::string_view ComponentTypeName(const Component& component);
  // The registration of the component's own (most derived) type, or null.
  static const ComponentType* FindComponentType(const Component& component);

  template <typename T>
  static void RegisterStaticClass(std::string name,
                                  std::map<std::string, std::string, std::less<>> attributes = {});
  static const StaticClassInfo* FindStaticClass(std::string_view name);
  // Registered static classes carrying `attribute`, in registration order.
  static std::vector<const StaticClassInfo*> StaticClassesWith(std::string_view attribute);
  // Attaches `facet` to the static class registered as `name`, replacing one of the same type.
  // False (and nothing attached) when no class of that name is registered.
  template <typename F>
  static bool AttachFacet(std::string_view name, std::shared_ptr<const F> facet) {
    return AttachFacet(name, std::type_index(typeid(F)), std::move(facet));
  }

  // Drops every registration (tests that register their own types start clean).
  static void ClearForTests();

 private:
  static void Add(ComponentType type);
  static void Add(StaticClassInfo info);
  static bool AttachFacet(std::string_view name, std::type_index type, std::shared_ptr<const void> facet);
};

template <typename T>
template <typename C>
C* FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<HandleTarget, T>>>::FindComponentOn(Object& o) {
  return o.GetComponent<C>();
}

template <typename T>
void ReflectionRegistry::RegisterComponent(std::string name) {
  static_assert(std::is_base_of_v<Component, T>);
  ComponentType type{std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); }, {}};
  if constexpr (boost::describe::has_describe_members<T>::value) {
    detail::ForEachPublicMember<T>([&](auto d) {
      using D = decltype(d);
      using M = std::remove_cvref_t<decltype(std::declval<T&>().*D::pointer)>;
      if constexpr (HasFieldCodec<M>) {
        if (type.FindField(D::name)) return;  // hidden by a more derived member met earlier
        type.fields.push_back(ComponentField{
            D::name,
            [](Component& c, const Json& j, FieldContext& ctx, std::string& problem) {
              return FieldCodec<M>::Read(j, static_cast<T&>(c).*D::pointer, ctx, problem);
            },
            [](const Component& c) { return FieldCodec<M>::Write(static_cast<const T&>(c).*D::pointer); },
            [](const Component& from, Component& to, const CopyRemap& remap) {
              if constexpr (std::is_copy_assignable_v<M>) {
                M& field = static_cast<T&>(to).*D::pointer;
                field = static_cast<const T&>(from).*D::pointer;
                detail::RemapRefs(field, remap);
              }
            }});
      }
    });
  }
  Add(std::move(type));
}

template <typename T>
void ReflectionRegistry::RegisterStaticClass(std::string name,
                                             std::map<std::string, std::string, std::less<>> attributes) {
  StaticClassInfo info{std::move(name), std::type_index(typeid(T)), std::move(attributes), {}, {}};
  using Statics =
      boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_static>;
  boost::mp11::mp_for_each<Statics>([&](auto d) {
    using D = decltype(d);
    using M = std::remove_cvref_t<decltype(*D::pointer)>;
    // Constants are described for their names but are not fields anyone can set.
    if constexpr (HasFieldCodec<M> && !std::is_const_v<std::remove_reference_t<decltype(*D::pointer)>>) {
      info.fields.push_back(StaticField{D::name, std::type_index(typeid(M)), static_cast<void*>(D::pointer),
                                        [] { return FieldCodec<M>::Write(*D::pointer); },
                                        // Problems inside a struct or list are logged by the codec; name the
                                        // class and field so that line says where it came from.
                                        [className = info.name](const Json& j, std::string& problem) {
                                          FieldContext ctx;
                                          ctx.file = className;
                                          ctx.path = D::name;
                                          M value = *D::pointer;
                                          if (!FieldCodec<M>::Read(j, value, ctx, problem)) return false;
                                          *D::pointer = std::move(value);
                                          return true;
                                        }});
    }
  });
  Add(std::move(info));
}

}  // namespace vowline::engine
