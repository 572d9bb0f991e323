#pragma once
// One value a tester can change while the game runs. An option holds no value of its own: it is a
// getter and a setter bound to whatever the game wants exposed (a setting, a field, a property), so
// reading always shows the live value and writing goes straight through. Setting an option raises no
// change notification; whoever owns the bound value decides what a write means.
//
// An option without a setter is read-only: the panel shows it but does not let it be edited.
// A getter or setter that throws is reported in the log (once per option): the read gives the type's
// default and the write is dropped, so a broken binding never takes the frame down with it.

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include "platform/engine/color.h"

namespace vowline::options {

enum class OptionType : std::uint8_t { Int, Float, String, Color, Vector3, Bool };
BOOST_DESCRIBE_ENUM(OptionType, Int, Float, String, Color, Vector3, Bool)

template <typename T>
concept OptionValue = std::same_as<T, int> || std::same_as<T, float> || std::same_as<T, std::string> ||
    std::same_as<T, engine::Color> || std::same_as<T, glm::vec3> || std::same_as<T, bool>;

// What an option is called and where the panel files it.
struct OptionDef {
  std::string name{};      // unique within its container; never empty
  std::string category{};  // the panel's group for it; empty files it under kDefaultCategory
  int increment = 0;       // Int and Float: the step of the panel's -/+ buttons; 0 shows no buttons
};

inline constexpr const char* kDefaultCategory = "General";

template <OptionValue T>
struct OptionBinding {
  std::function<T()> get;
  std::function<void(const T&)> set;  // empty: read-only
};

class Option {
 public:
  using Binding = std::variant<OptionBinding<int>, OptionBinding<float>, OptionBinding<std::string>,
                               OptionBinding<engine::Color>, OptionBinding<glm::vec3>, OptionBinding<bool>>;

  Option(OptionDef def, Binding binding);
  Option(const Option&) = delete;
  Option& operator=(const Option&) = delete;

  const std::string& Name() const { return _def.name; }
  const std::string& Category() const { return _def.category; }
  int Increment() const { return _def.increment; }
  OptionType Type() const { return static_cast<OptionType>(_binding.index()); }
  bool IsReadOnly() const;

  // The bound value now. Asking for another type than Type() logs a warning and gives T{}.
  template <OptionValue T>
  T Get() const;
  // Writes through the setter. False, with a warning, for another type than Type() or a read-only
  // option; false, without one, when the setter failed (already reported).
  template <OptionValue T>
  bool Set(const T& value);

 private:
  void ReportFailure(const char* what) const;

  OptionDef _def;
  Binding _binding;
  mutable bool _failureReported = false;
};

}  // namespace vowline::options
