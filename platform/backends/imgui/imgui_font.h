#pragma once
// The layer's font: rasterised once into the ImGui font atlas, then copied into an engine texture that
// the draw lists name. Private to the ImGui backend.

#include <memory>
#include <string>

struct ImFontAtlas;

namespace vowline::engine {
struct Texture;
}

namespace vowline::backends {

// Adds one font of `pixels` height to `atlas` from `path` (empty: $VOWLINE_FONT, then the system's
// DejaVu Sans), falling back to ImGui's built-in font when no file loads, and returns the atlas as a
// texture (rows bottom-up, as engine textures are). The atlas keeps the texture's address as its id
// and drops its own copy of the pixels.
std::shared_ptr<engine::Texture> BuildFontTexture(ImFontAtlas& atlas, const std::string& path, float pixels);

}  // namespace vowline::backends
