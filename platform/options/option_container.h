#pragma once
// A named set of options that the game registers with an options panel. Options are bound, not
// stored: each one is a getter and a setter (option.h), so a container is usually a small class whose
// constructor binds its options to the settings it exposes:
//
//   class DebugOptions : public options::OptionContainer {
//    public:
//     DebugOptions() : OptionContainer("Debug") {
//       AddInt({.name = "MaxQueueCount", .category = "Notifications", .increment = 1},
//              [] { return Settings().maxQueue; }, [](int v) { Settings().maxQueue = v; });
//     }
//   };
//
// Options keep their order of addition. A container may sit in several panels and may change while it
// is in them; it leaves every panel it is in when it is destroyed, and a panel that goes first leaves
// its containers alone, so neither side can outlive the other into a dangling pointer.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/color.h"
#include "platform/options/option.h"

namespace vowline::options {

class OptionsPanel;

class OptionContainer {
 public:
  explicit OptionContainer(std::string name);
  virtual ~OptionContainer();
  OptionContainer(const OptionContainer&) = delete;
  OptionContainer& operator=(const OptionContainer&) = delete;

  const std::string& Name() const { return _name; }

  // Each returns the new option, or null (with a warning) when the name is empty or taken, or the
  // getter is missing. The option lives until it is removed or the container dies.
  Option* AddInt(OptionDef def, std::function<int()> get, std::function<void(const int&)> set = {});
  Option* AddFloat(OptionDef def, std::function<float()> get, std::function<void(const float&)> set = {});
  Option* AddString(OptionDef def, std::function<std::string()> get,
                    std::function<void(const std::string&)> set = {});
  Option* AddColor(OptionDef def, std::function<engine::Color()> get,
                   std::function<void(const engine::Color&)> set = {});
  Option* AddVector3(OptionDef def, std::function<glm::vec3()> get,
                     std::function<void(const glm::vec3&)> set = {});
  Option* AddBool(OptionDef def, std::function<bool()> get, std::function<void(const bool&)> set = {});
  // Binds an option straight to a variable that outlives the container.
  template <OptionValue T>
  Option* Bind(OptionDef def, T& variable) {
    return Add<T>(std::move(def),
                  {[&variable] { return variable; }, [&variable](const T& v) { variable = v; }});
  }

  bool Remove(std::string_view name);
  Option* Find(std::string_view name) const;
  std::size_t Count() const { return _options.size(); }
  Option& At(std::size_t index) const { return *_options[index]; }

 private:
  friend class OptionsPanel;

  template <OptionValue T>
  Option* Add(OptionDef def, OptionBinding<T> binding);
  Option* Insert(OptionDef def, Option::Binding binding, bool hasGetter);
  void Changed();

  std::string _name;
  std::vector<std::unique_ptr<Option>> _options;
  std::vector<OptionsPanel*> _panels;  // the panels this container is in
};

template <OptionValue T>
Option* OptionContainer::Add(OptionDef def, OptionBinding<T> binding) {
  const bool hasGetter = static_cast<bool>(binding.get);
  return Insert(std::move(def), Option::Binding(std::move(binding)), hasGetter);
}

}  // namespace vowline::options
