/*
 * Builds the rules that remote values are checked against. Each builder fills only the limits its
 * kind needs, leaving the others at their open defaults, and adds a description in words.
 */
#include "marketing/core/remote_value_rules.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "marketing/core/sdk_text.h"

namespace vowline::marketing {

// Returns the first match, so a duplicate key's later rule is never used. The pointer refers into
// the vector and lasts only as long as it is unchanged.
const RemoteValueRule* RemoteValueRules::Find(std::string_view key) const {
  for (const RemoteValueRule& rule : rules) {
    if (rule.key == key) return &rule;
  }
  return nullptr;
}

RemoteValueRule IntegerRule(std::string key, std::int64_t min, std::int64_t max) {
  constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
  // Clamped before the description is written, so the text states the range in force: a max of
  // 5000000000 becomes 2147483647.
  min = std::max(min, lowest);
  max = std::min(max, highest);
  RemoteValueRule rule;
  rule.key = std::move(key);
  // A double holds every 32-bit integer exactly, so the limits lose nothing.
  rule.min = static_cast<double>(min);
  rule.max = static_cast<double>(max);
  rule.description = "an integer from " + NumberText(min) + " to " + NumberText(max);
  return rule;
}

RemoteValueRule FloatRule(std::string key, double min, double max) {
  RemoteValueRule rule;
  rule.key = std::move(key);
  rule.min = min;
  rule.max = max;
  rule.description = "a number from " + NumberText(min) + " to " + NumberText(max);
  return rule;
}

RemoteValueRule TableRule(std::string key, std::size_t length) {
  RemoteValueRule rule;
  rule.key = std::move(key);
  rule.length = length;
  rule.description = NumberText(length) + " finite numbers";
  return rule;
}

RemoteValueRule AnyTextRule(std::string key) {
  RemoteValueRule rule;
  rule.key = std::move(key);
  rule.description = "any text";
  return rule;
}

RemoteValueRule TimeOfDayRule(std::string key) {
  RemoteValueRule rule;
  rule.key = std::move(key);
  rule.text = [](std::string_view text) {
    // Must come first, since the code below reads four characters by index.
    if (text.size() != 4) return false;
    for (const char c : text) {
      // The cast matters because isdigit is undefined for negative char values.
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    const int hours = (text[0] - '0') * 10 + (text[1] - '0');
    const int minutes = (text[2] - '0') * 10 + (text[3] - '0');
    // "0830" gives 8 and 30 and passes; "2400" fails on the hours and "1260" on the minutes.
    return hours < 24 && minutes < 60;
  };
  rule.description = "a time of day as HHmm";
  return rule;
}

}  // namespace vowline::marketing
