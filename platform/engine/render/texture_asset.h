#pragma once
// Image files under the content root as textures: PNG, JPEG, TGA and BMP, read into RGBA8 with rows
// from the bottom up. "Textures/Dot" finds Textures/Dot.png when the name has no extension.

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/field_codec.h"
#include "platform/engine/render/texture.h"

namespace vowline::engine {

// Shared with every other holder while any holder remains; null (and one logged line) when the file
// is missing or not an image.
std::shared_ptr<const Texture> LoadTexture(std::string_view name);

// Template fields: "@Textures/Dot" names a file, "White" is Texture::White(), null or "" is none.
template <>
struct FieldCodec<std::shared_ptr<const Texture>> {
  static bool Read(const Json& j, std::shared_ptr<const Texture>& v, FieldContext& ctx, std::string& problem);
  static Json Write(const std::shared_ptr<const Texture>& v);
};

}  // namespace vowline::engine
