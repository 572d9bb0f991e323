/*
 * Routes typed reads and writes to the getter or setter held in a variant. Get and Set first check
 * that the variant holds the requested type, then call the bound function inside a try block, so
 * an exception ends in ReportFailure and a fallback result. Type() casts the variant's index to
 * OptionType, so the order of the alternatives in Binding and of the enum's values must stay the
 * same.
 */
#include "platform/options/option.h"

#include <exception>
#include <string>
#include <utility>

#include <boost/describe/enum_to_string.hpp>

#include "platform/engine/log.h"

namespace vowline::options {

namespace {

template <OptionValue T>
constexpr OptionType TypeOf() {
  if constexpr (std::same_as<T, int>) return OptionType::Int;
  if constexpr (std::same_as<T, float>) return OptionType::Float;
  if constexpr (std::same_as<T, std::string>) return OptionType::String;
  if constexpr (std::same_as<T, engine::Color>) return OptionType::Color;
  if constexpr (std::same_as<T, glm::vec3>) return OptionType::Vector3;
  if constexpr (std::same_as<T, bool>) return OptionType::Bool;
}

const char* NameOf(OptionType type) { return boost::describe::enum_to_string(type, "?"); }

}  // namespace

Option::Option(OptionDef def, Binding binding) : _def(std::move(def)), _binding(std::move(binding)) {}

bool Option::IsReadOnly() const {
  return std::visit([](const auto& b) { return !b.set; }, _binding);
}

template <OptionValue T>
T Option::Get() const {
  const auto* binding = std::get_if<OptionBinding<T>>(&_binding);
  // Types must match exactly, with no conversion: reading an Int option as float warns and gives
  // 0.
  if (!binding) {
    engine::Log::Warning("Options: " + _def.name + " is " + NameOf(Type()) + ", read as " +
                         NameOf(TypeOf<T>()));
    return T{};
  }
  try {
    return binding->get();
  } catch (const std::exception& e) {
    ReportFailure(e.what());
  } catch (...) {
    ReportFailure("unknown error");
  }
  return T{};
}

template <OptionValue T>
bool Option::Set(const T& value) {
  auto* binding = std::get_if<OptionBinding<T>>(&_binding);
  if (!binding) {
    engine::Log::Warning("Options: " + _def.name + " is " + NameOf(Type()) + ", written as " +
                         NameOf(TypeOf<T>()));
    return false;
  }
  if (!binding->set) {
    engine::Log::Warning("Options: " + _def.name + " is read-only");
    return false;
  }
  try {
    binding->set(value);
    return true;
  } catch (const std::exception& e) {
    ReportFailure(e.what());
  } catch (...) {
    ReportFailure("unknown error");
  }
  return false;
}

void Option::ReportFailure(const char* what) const {
  // One flag serves both directions and is never cleared, so after a failed read a later failed
  // write is not logged.
  if (_failureReported) return;
  _failureReported = true;
  engine::Log::Error("Options: " + _def.name + " failed: " + what);
}

// The template bodies live in this file, so other files can link only against the types
// instantiated here. A new option type needs a line in both groups.
template int Option::Get<int>() const;
template float Option::Get<float>() const;
template std::string Option::Get<std::string>() const;
template engine::Color Option::Get<engine::Color>() const;
template glm::vec3 Option::Get<glm::vec3>() const;
template bool Option::Get<bool>() const;
template bool Option::Set<int>(const int&);
template bool Option::Set<float>(const float&);
template bool Option::Set<std::string>(const std::string&);
template bool Option::Set<engine::Color>(const engine::Color&);
template bool Option::Set<glm::vec3>(const glm::vec3&);
template bool Option::Set<bool>(const bool&);

}  // namespace vowline::options
