#pragma once
// Log messages of the analytics adapters, built in one buffer kept from message to message, so a
// line written while the game plays allocates nothing once the buffer has grown to its size.

#include <string>
#include <string_view>

namespace vowline::marketing {

// The parts joined; valid until the next call.
template <typename... Parts>
std::string_view AnalyticsMessage(const Parts&... parts) {
  static std::string buffer = [] {
    std::string b;
    b.reserve(256);
    return b;
  }();
  buffer.clear();
  (buffer.append(std::string_view(parts)), ...);
  return buffer;
}

}  // namespace vowline::marketing
