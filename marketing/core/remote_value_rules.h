#pragma once
// What a remote value may be. Every remote configuration definition class registers, beside its
// fields, one rule per key; a value from the service that breaks its key's rule is refused where it
// enters (one error line naming the key) and the field keeps the value it had, so a bad server entry
// can never narrow, wrap or reach the game silently:
//
//   RegisterRemoteConfigDefinitionClass<RemoteValues>("RemoteValues", {
//       IntegerRule("Lives", 1, 9),
//       TableRule("Weights", 4),
//   });
//
// A key without a rule is refused whatever its value; a test walks every key to keep that from
// happening.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "marketing/core/manager_apis.h"
#include "platform/engine/reflection.h"

namespace vowline::marketing {

struct RemoteValueRule {
  std::string key;
  // Integers, floats and the entries of arrays: the inclusive range. An integer's range lies inside
  // its field's type; NaN and infinities are refused for every float.
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  // Arrays: the exact number of entries; none takes any number.
  std::optional<std::size_t> length;
  // Texts: what a valid one is; none takes any text.
  std::function<bool(std::string_view)> text;
  // The rule in words, for the refusal line and the developer's tool.
  std::string description;
};

// The rules of one definition class, attached to its registration.
struct RemoteValueRules {
  std::vector<RemoteValueRule> rules;
  const RemoteValueRule* Find(std::string_view key) const;
};

// A 32-bit integer from `min` to `max`.
RemoteValueRule IntegerRule(std::string key, std::int64_t min,
                            std::int64_t max = std::numeric_limits<std::int32_t>::max());
// A finite float from `min` to `max`.
RemoteValueRule FloatRule(std::string key, double min, double max);
// A table of exactly `length` finite floats.
RemoteValueRule TableRule(std::string key, std::size_t length);
// Any text.
RemoteValueRule AnyTextRule(std::string key);
// A time of day as four digits, hours then minutes ("0830").
RemoteValueRule TimeOfDayRule(std::string key);

// Registers `T` as a remote configuration definition class named `name`, with its rules.
template <typename T>
void RegisterRemoteConfigDefinitionClass(const std::string& name, std::vector<RemoteValueRule> rules) {
  engine::ReflectionRegistry::RegisterStaticClass<T>(name, {{std::string(kRemoteConfigDefinitionClass), ""}});
  engine::ReflectionRegistry::AttachFacet<RemoteValueRules>(
      name, std::make_shared<const RemoteValueRules>(RemoteValueRules{std::move(rules)}));
}

}  // namespace vowline::marketing
