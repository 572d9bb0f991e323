#include "game/flow/level_data.h"

namespace vowline::game {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<std::string> ParseStageIDs(std::string_view list) {
  std::vector<std::string> ids;
  const std::string_view whole = Trim(list);
  std::size_t begin = 0;
  while (true) {
    const std::size_t comma = whole.find(',', begin);
    const std::string_view element =
        Trim(whole.substr(begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin));
    // Only the part before the first underscore is the ID; it is not trimmed again, so "M2 _b"
    // names "M2 " and fails the lookup like any other typo.
    ids.emplace_back(element.substr(0, element.find('_')));
    if (comma == std::string_view::npos) break;
    begin = comma + 1;
  }
  return ids;
}

}  // namespace vowline::game
