#pragma once
// "UnlockFill", the interface shader of the unlock picture's fill material. It reads "_Progress"
// (0..1) and "_SpriteRect" (the picture's rectangle in its texture: minimum x, minimum y, maximum x,
// maximum y as fractions of the texture) and fills the picture upwards: the part of the picture
// below the fill line keeps its full colour, the part above is shown in grey and dimmed, so the
// locked picture is still recognisable. The line is placed in the picture's own height, so a picture
// that is one cell of a larger texture fills from its own bottom edge to its own top edge. A material
// with no "_SpriteRect" (or an empty one) uses the whole texture.

#include <cstdint>

namespace vowline::widgets {

inline constexpr const char* kUnlockFillShader = "UnlockFill";

// How the part above the fill line looks: the colour's luminance times this, alpha kept.
inline constexpr float kUnlockFillLockedBrightness = 0.45f;

void RegisterUnlockFillShader();

// The locked look of one packed vertex colour (exposed for tests).
std::uint32_t UnlockFillLockedColor(std::uint32_t packed);

}  // namespace vowline::widgets
