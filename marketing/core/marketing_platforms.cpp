/*
 * Creates the shared adapter registry on first use and strips whitespace from text.
 */
#include "marketing/core/marketing_platforms.h"

#include <cctype>

namespace vowline::marketing {

utilities::ClassRegistry& MarketingPlatforms() {
  static utilities::ClassRegistry registry;
  return registry;
}

std::string RemoveWhitespace(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (const char c : input) {
    // std::isspace is undefined for negative values, hence the cast.
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  }
  return out;
}

}  // namespace vowline::marketing
