#pragma once
// What the sandbox's analytics clients share to tell which calls a real service would refuse: the
// rule a name must keep, checked without allocating when the name is good, and the one way a refusal
// is reported (a warning line and a {"refused": fault} result line per fault).

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vowline::services::sandbox {

// Which characters a service accepts in a name.
enum class NameCharacters {
  LettersDigitsUnderscores,              // [A-Za-z0-9_]
  LettersDigitsUnderscoresHyphensSpaces  // [A-Za-z0-9_\- ]
};

struct NameRule {
  std::size_t minLength;
  std::size_t maxLength;
  NameCharacters characters;
  bool startsWithLetter;                               // else any accepted character may come first
  std::span<const std::string_view> reservedPrefixes;  // names beginning so are the service's own
};

inline bool IsNameCharacter(char c, NameCharacters characters) {
  const auto u = static_cast<unsigned char>(c);
  if (std::isalnum(u) || c == '_') return true;
  return characters == NameCharacters::LettersDigitsUnderscoresHyphensSpaces && (c == '-' || c == ' ');
}

// Adds to `faults` one text for each way `name` breaks `rule`; `what` names it ("the event name").
inline void CheckName(std::vector<std::string>& faults, std::string_view what, std::string_view name,
                      const NameRule& rule) {
  const auto quoted = [&] { return std::string(what) + " '" + std::string(name) + "'"; };
  if (name.size() < rule.minLength) {
    faults.push_back(name.empty()
                         ? std::string(what) + " is empty"
                         : quoted() + " is shorter than " + std::to_string(rule.minLength) + " characters");
    if (name.empty()) return;
  }
  if (name.size() > rule.maxLength) {
    faults.push_back(quoted() + " is longer than " + std::to_string(rule.maxLength) + " characters");
  }
  const bool characters =
      std::all_of(name.begin(), name.end(), [&](char c) { return IsNameCharacter(c, rule.characters); });
  if (!characters) {
    faults.push_back(quoted() + (rule.characters == NameCharacters::LettersDigitsUnderscores
                                     ? " holds characters other than letters, digits and underscores"
                                     : " holds characters other than letters, digits, underscores, hyphens "
                                       "and spaces"));
  }
  if (rule.startsWithLetter && !std::isalpha(static_cast<unsigned char>(name.front()))) {
    faults.push_back(quoted() + " does not begin with a letter");
  }
  for (const std::string_view prefix : rule.reservedPrefixes) {
    if (name.size() >= prefix.size() &&
        std::equal(prefix.begin(), prefix.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      faults.push_back(quoted() + " begins with the reserved prefix '" + std::string(prefix) + "'");
    }
  }
}

}  // namespace vowline::services::sandbox
