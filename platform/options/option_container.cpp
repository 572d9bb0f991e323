/*
 * Builds options from typed bindings, keeps them in order and tells the panels about each change.
 * The typed Add functions all pass through the Add template into Insert, which does the checks and
 * takes ownership. Insert and Remove end in Changed, which marks each panel holding this container
 * as out of date. Container and panel point at each other, so the destructor has to take this
 * container out of its panels.
 */
#include "platform/options/option_container.h"

#include <algorithm>
#include <utility>

#include "platform/engine/log.h"
#include "platform/options/options_panel.h"

namespace vowline::options {

OptionContainer::OptionContainer(std::string name) : _name(std::move(name)) {}

OptionContainer::~OptionContainer() {
  // The panel edits _panels while we walk it, so walk a copy.
  const std::vector<OptionsPanel*> panels = std::move(_panels);
  // The options are members and die only after this body, so they still exist while the panels let
  // go of the container.
  for (OptionsPanel* panel : panels) panel->ContainerDestroyed(*this);
}

// Naming the type here lets callers pass plain lambdas, which convert to std::function. Leaving
// out the setter makes the option read-only.
Option* OptionContainer::AddInt(OptionDef def, std::function<int()> get,
                                std::function<void(const int&)> set) {
  return Add<int>(std::move(def), {std::move(get), std::move(set)});
}
Option* OptionContainer::AddFloat(OptionDef def, std::function<float()> get,
                                  std::function<void(const float&)> set) {
  return Add<float>(std::move(def), {std::move(get), std::move(set)});
}
Option* OptionContainer::AddString(OptionDef def, std::function<std::string()> get,
                                   std::function<void(const std::string&)> set) {
  return Add<std::string>(std::move(def), {std::move(get), std::move(set)});
}
Option* OptionContainer::AddColor(OptionDef def, std::function<engine::Color()> get,
                                  std::function<void(const engine::Color&)> set) {
  return Add<engine::Color>(std::move(def), {std::move(get), std::move(set)});
}
Option* OptionContainer::AddVector3(OptionDef def, std::function<glm::vec3()> get,
                                    std::function<void(const glm::vec3&)> set) {
  return Add<glm::vec3>(std::move(def), {std::move(get), std::move(set)});
}
Option* OptionContainer::AddBool(OptionDef def, std::function<bool()> get,
                                 std::function<void(const bool&)> set) {
  return Add<bool>(std::move(def), {std::move(get), std::move(set)});
}

// The getter is tested in Add, where its type is still known, and arrives here as a flag beside
// the type-erased binding.
Option* OptionContainer::Insert(OptionDef def, Option::Binding binding, bool hasGetter) {
  if (def.name.empty()) {
    engine::Log::Warning("Options: " + _name + ": an option needs a name");
    return nullptr;
  }
  if (Find(def.name)) {
    engine::Log::Warning("Options: " + _name + " already has an option " + def.name);
    return nullptr;
  }
  if (!hasGetter) {
    engine::Log::Warning("Options: " + _name + ": " + def.name + " has no getter");
    return nullptr;
  }
  if (def.increment < 0) {
    engine::Log::Warning("Options: " + _name + ": " + def.name +
                         " has a negative increment; it shows no steps");
    // Unlike the checks above, this one repairs the definition and carries on: -5 becomes 0 and
    // the option is still added.
    def.increment = 0;
  }
  if (def.category.empty()) def.category = kDefaultCategory;
  // Each option has its own allocation, so the pointer returned below stays valid when the vector
  // grows.
  _options.push_back(std::make_unique<Option>(std::move(def), std::move(binding)));
  Changed();
  return _options.back().get();
}

bool OptionContainer::Remove(std::string_view name) {
  const auto it =
      std::find_if(_options.begin(), _options.end(), [&](const auto& o) { return o->Name() == name; });
  if (it == _options.end()) return false;
  // Destroys the option, so pointers to it from Find or an Add call end here. Panels must rebuild
  // before using their lists again, which Changed arranges.
  _options.erase(it);
  Changed();
  return true;
}

Option* OptionContainer::Find(std::string_view name) const {
  for (const auto& option : _options) {
    if (option->Name() == name) return option.get();
  }
  return nullptr;
}

void OptionContainer::Changed() {
  for (OptionsPanel* panel : _panels) panel->ContainerChanged();
}

}  // namespace vowline::options
