#pragma once
// A data asset type may come with a reader of its own for the JSON text of its files, for assets that
// are large and of one plain shape (meshes: long lists of numbers), where building a general JSON
// tree first costs far more than the asset itself. Resources::Load tries it first; it answers false
// for anything it does not read exactly as the general path would (an unexpected key, a value of
// another kind, text that is not JSON), and the general path then reads the file and reports what it
// finds wrong.
//
//   template <>
//   struct AssetTextReader<Mesh> {
//     static constexpr bool kAvailable = true;
//     static bool Read(std::string_view text, Mesh& out);
//   };

#include <string_view>

namespace vowline::engine {

// The first character at or after `p` that is not JSON white space.
inline const char* SkipJsonSpace(const char* p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
  return p;
}

// The end of the JSON number that starts at `p` (before `end`), or null when none starts there;
// `integer` tells whether it has neither a fraction nor an exponent. Shared by the quick readers so
// they agree with each other, and with JSON, on what a number is.
inline const char* ScanJsonNumber(const char* p, const char* end, bool& integer) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (p < end && *p == '-') ++p;
  if (p == end) return nullptr;
  if (*p == '0') {
    ++p;
  } else if (digit(*p)) {
    while (p < end && digit(*p)) ++p;
  } else {
    return nullptr;
  }
  integer = true;
  if (p < end && *p == '.') {
    integer = false;
    if (++p == end || !digit(*p)) return nullptr;
    while (p < end && digit(*p)) ++p;
  }
  if (p < end && (*p == 'e' || *p == 'E')) {
    integer = false;
    if (++p < end && (*p == '+' || *p == '-')) ++p;
    if (p == end || !digit(*p)) return nullptr;
    while (p < end && digit(*p)) ++p;
  }
  return p;
}

template <typename T>
struct AssetTextReader {
  static constexpr bool kAvailable = false;
  static bool Read(std::string_view, T&) { return false; }
};

}  // namespace vowline::engine
