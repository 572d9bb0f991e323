/*
 * Reads a remote value's text strictly as a 64-bit integer.
 */
#include "platform/services/firebase/firebase_remote_config.h"

#include <charconv>
#include <system_error>

namespace vowline::services::firebase {

// The whole text must be consumed: "12" gives 12, but "12ms" stops early and is rejected, as are
// "+12" and " 12". On success `failure` is left untouched.
std::optional<std::int64_t> ConfigValue::LongValue(std::string* failure) const {
  std::int64_t value = 0;
  const char* begin = _text.data();
  const char* end = begin + _text.size();
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (!_text.empty() && error == std::errc() && stop == end) return value;
  if (failure) {
    *failure = error == std::errc::result_out_of_range
                   ? "\"" + _text + "\" is out of the range of a 64-bit integer"
                   : "\"" + _text + "\" is not a 64-bit integer";
  }
  return std::nullopt;
}

}  // namespace vowline::services::firebase
