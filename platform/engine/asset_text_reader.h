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

template <typename T>
struct AssetTextReader {
  static constexpr bool kAvailable = false;
  static bool Read(std::string_view, T&) { return false; }
};

}  // namespace vowline::engine
