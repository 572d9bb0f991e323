/*
 * Keeps registered component types and static classes in two process-wide lists and answers
 * lookups by scanning them. The templates in the header build a full description and hand it to
 * Add, which appends it or overwrites the entry it matches. Lookups return pointers into those
 * lists, so an overwrite changes what earlier callers see, and clearing the lists leaves their
 * pointers dangling.
 */
#include "platform/engine/reflection.h"

#include <algorithm>
#include <deque>

#include "platform/engine/log.h"

namespace vowline::engine {
namespace {

// Deques, because callers keep the pointers Find* and StaticClassesWith hand out (a save manager
// looks its classes up once) while other modules go on registering.
struct Registry {
  std::deque<ComponentType> components;
  std::deque<StaticClassInfo> statics;
};

Registry& Instance() {
  static Registry registry;
  return registry;
}

}  // namespace

const ComponentField* ComponentType::FindField(std::string_view fieldName) const {
  for (const ComponentField& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

std::string_view StaticClassInfo::Attribute(std::string_view attribute) const {
  auto it = attributes.find(attribute);
  return it == attributes.end() ? std::string_view{} : std::string_view(it->second);
}

// Matches on name or type: registering one type as "Spinner" and then as "Spin" leaves a single
// entry that answers only to "Spin".
void ReflectionRegistry::Add(ComponentType type) {
  auto& list = Instance().components;
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const ComponentType& t) { return t.name == type.name || t.type == type.type; });
  if (it != list.end()) {
    // Registering twice is harmless (modules may share a registration path); the latest wins.
    *it = std::move(type);
    return;
  }
  list.push_back(std::move(type));
}

// Matches on name alone, so one C++ type may be registered under two names. Replacing an entry
// also drops its facets, which then have to be attached again.
void ReflectionRegistry::Add(StaticClassInfo info) {
  auto& list = Instance().statics;
  auto it =
      std::find_if(list.begin(), list.end(), [&](const StaticClassInfo& s) { return s.name == info.name; });
  if (it != list.end()) {
    *it = std::move(info);
    return;
  }
  list.push_back(std::move(info));
}

const ComponentType* ReflectionRegistry::FindComponent(std::string_view name) {
  for (const ComponentType& t : Instance().components) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

const ComponentType* ReflectionRegistry::FindComponentType(const Component& component) {
  // typeid on a reference gives the object's own class, and the match is exact: an unregistered
  // subclass is not found through its registered base.
  const std::type_index type(typeid(component));
  for (const ComponentType& t : Instance().components) {
    if (t.type == type) return &t;
  }
  return nullptr;
}

std::string_view ReflectionRegistry::ComponentTypeName(const Component& component) {
  const std::type_index type(typeid(component));
  for (const ComponentType& t : Instance().components) {
    if (t.type == type) return t.name;
  }
  return "Component";
}

const StaticClassInfo* ReflectionRegistry::FindStaticClass(std::string_view name) {
  for (const StaticClassInfo& s : Instance().statics) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

std::vector<const StaticClassInfo*> ReflectionRegistry::StaticClassesWith(std::string_view attribute) {
  std::vector<const StaticClassInfo*> result;
  for (const StaticClassInfo& s : Instance().statics) {
    if (s.HasAttribute(attribute)) result.push_back(&s);
  }
  return result;
}

bool ReflectionRegistry::AttachFacet(std::string_view name, std::type_index type,
                                     std::shared_ptr<const void> facet) {
  for (StaticClassInfo& s : Instance().statics) {
    if (s.name == name) {
      // Facet() casts the stored void pointer back by this key, so type must name what facet
      // really points to; the public template overload takes both from F.
      s.facets.insert_or_assign(type, std::move(facet));
      return true;
    }
  }
  return false;
}

void ReflectionRegistry::ClearForTests() {
  Instance().components.clear();
  Instance().statics.clear();
}

}  // namespace vowline::engine
