#pragma once
// ImGui's frame output turned into the engine's interface draw list. Private to the ImGui backend.

struct ImDrawData;

namespace vowline::engine {
struct UiDrawList;
}

namespace vowline::backends {

// Appends `data` to `out`: positions and clip rectangles flipped from ImGui's top-left origin to the
// screen's bottom-left one (within a screen `screenHeight` pixels tall), texture ids read as engine
// textures, the atlas's top-down v flipped to match the texture's bottom-up rows. Commands that share
// a texture and a clip rectangle are merged; ones clipped away entirely are dropped. Allocates only
// while `out` grows.
void AppendDrawData(const ImDrawData& data, float screenHeight, engine::UiDrawList& out);

}  // namespace vowline::backends
