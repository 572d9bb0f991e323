#pragma once
// Save definition classes: classes of static fields that the save manager stores and restores.
//
// A class becomes one by registration, which stands for the class marker: its full name (namespace
// path and class name joined by dots) and an optional custom key name that replaces the full name
// as its save key. Its saved fields are the static members listed in its Boost.Describe
// description. Public ones are listed as usual; listing a protected or private static member is how
// the class marks it saved (the field marker), and one left out of the description is not saved.
// Constant members are never saved, even when described.
//
//   class Progress {
//    public:
//     static inline int level = 1;             // saved
//     static inline std::vector<int> stars;    // saved
//    private:
//     static inline int _bestStreak = 0;       // saved: listed below
//     static inline int _sessionTaps = 0;      // not saved: not listed
//     BOOST_DESCRIBE_CLASS(Progress, (), (level, stars), (), (_bestStreak))
//   };
//   RegisterSaveDefinitionClass<Progress>("Vowline.Game.Progress", "Progress");
//
// Registration goes into the engine's one reflection registry (the class carries the attribute
// "SaveDefinitionClass" with the custom key name as its value), and the save system's accessors
// for the class are attached to that entry as a SaveClassAccess facet. Registering a class again
// replaces its entry. The field types are those SaveSystemSerializer documents.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/json/json.h"
#include "utilities/save_system_deserializer.h"
#include "utilities/save_system_serializer.h"

namespace vowline::utilities {

inline constexpr std::string_view kSaveDefinitionClassAttribute = "SaveDefinitionClass";

struct SaveFieldAccess {
  std::string name;
  bool isPublic = true;
  // A copy of the field's current value.
  std::function<std::any()> get;
  // Sets the field from a value of its exact type; an empty value resets it to its type's default.
  // A value of any other type is logged and ignored.
  std::function<void(const std::any&)> set;
};

struct SaveClassAccess {
  std::string fullName;
  std::string customKeyName;
  std::vector<SaveFieldAccess> fields;  // in declaration order
  // The JSON text of the class's saved fields (SaveSystemSerializer::SerializeType).
  std::function<std::string()> serialize;
  // Fills the static fields from a parsed node (SaveSystemDeserializer::DeserializeType); false,
  // with the reason in `error`, when the read ended with a failure. Fields set before the failure
  // keep their new values.
  std::function<bool(const json::JsonNode&, std::string& error)> apply;

  // The key the class is stored under: the custom key name when there is one, else the full name.
  const std::string& SaveKey() const { return customKeyName.empty() ? fullName : customKeyName; }
};

struct SaveDefinitionClass {
  std::type_index type;
  const SaveClassAccess* access;  // owned by the registry entry
};

// The registered save definition classes, in registration order.
std::vector<SaveDefinitionClass> SaveDefinitionClasses();

namespace save_detail {

template <typename D>
SaveFieldAccess MakeFieldAccess(const std::string& className) {
  using M = std::remove_cvref_t<decltype(*D::pointer)>;
  SaveFieldAccess field;
  field.name = D::name;
  field.isPublic = kIsPublicField<D>;
  field.get = [] { return std::any(*D::pointer); };
  field.set = [className](const std::any& value) {
    if (!value.has_value()) {
      *D::pointer = M{};
    } else if (const M* typed = std::any_cast<M>(&value)) {
      *D::pointer = *typed;
    } else {
      engine::Log::Error("A value of another type cannot be set to " + className + "." + D::name + ".");
    }
  };
  return field;
}

}  // namespace save_detail

template <typename T>
void RegisterSaveDefinitionClass(std::string fullName, std::string customKeyName = "") {
  static_assert(boost::describe::has_describe_members<T>::value, "describe the class's saved fields");
  auto access = std::make_shared<SaveClassAccess>();
  access->fullName = fullName;
  access->customKeyName = customKeyName;
  save_detail::ForEachSavedField<T, true>(
      [&](auto d) { access->fields.push_back(save_detail::MakeFieldAccess<decltype(d)>(access->fullName)); });
  access->serialize = [] { return SaveSystemSerializer::SerializeType<T>(); };
  access->apply = [](const json::JsonNode& node, std::string& error) {
    const DeserializeStatus status = SaveSystemDeserializer::DeserializeType<T>(node);
    error = status.error;
    return status.Ok();
  };
  engine::ReflectionRegistry::RegisterStaticClass<T>(
      fullName, {{std::string(kSaveDefinitionClassAttribute), std::move(customKeyName)}});
  engine::ReflectionRegistry::AttachFacet<SaveClassAccess>(fullName, std::move(access));
}

}  // namespace vowline::utilities
