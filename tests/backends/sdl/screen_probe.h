#pragma once
// What a window test checks a screenshot for: an element's colour where the scene says the element
// is. A probe is a screen rectangle and a colour read from the scene as it stands when the frame is
// drawn, so a layout change moves the probe with it.

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/color.h"
#include "platform/engine/ui/rect.h"
#include "tests/backends/sdl/screenshot_image.h"

namespace vowline::backends {

// How far a channel may stray from the colour the scene sets (blending, filtering, rounding).
constexpr float kProbeTolerance = 0.08f;

struct ScreenProbe {
  std::string what;
  engine::Rect rect;
  engine::Color colour;
  bool glyphs = false;  // text: some pixel of the rect has the colour; else most of its middle does
};

inline bool NearColour(const glm::vec3& pixel, const engine::Color& c) {
  return std::abs(pixel.r - c.r) <= kProbeTolerance && std::abs(pixel.g - c.g) <= kProbeTolerance &&
         std::abs(pixel.b - c.b) <= kProbeTolerance;
}

// Whether any pixel of `r` shows the colour (glyphs of a text).
inline bool AnyPixelShows(const ScreenshotImage& image, const engine::Rect& r, const engine::Color& c) {
  for (float y = r.y; y < r.y + r.height; y += 1.0f)
    for (float x = r.x; x < r.x + r.width; x += 1.0f)
      if (NearColour(image.At({x, y}), c)) return true;
  return false;
}

// The share of a grid over the middle of the rect (clear of rounded corners and borders) that shows
// the colour, or for glyphs whether any pixel of the whole rect does.
inline float ShareShowing(const ScreenshotImage& image, const ScreenProbe& probe) {
  const engine::Rect& r = probe.rect;
  if (probe.glyphs) return AnyPixelShows(image, r, probe.colour) ? 1.0f : 0.0f;
  constexpr int kGrid = 9;
  int hits = 0;
  for (int i = 0; i < kGrid; ++i) {
    for (int j = 0; j < kGrid; ++j) {
      const float fx = 0.25f + 0.5f * float(i) / float(kGrid - 1);
      const float fy = 0.25f + 0.5f * float(j) / float(kGrid - 1);
      if (NearColour(image.At({r.x + fx * r.width, r.y + fy * r.height}), probe.colour)) ++hits;
    }
  }
  return float(hits) / float(kGrid * kGrid);
}

inline glm::vec2 Centre(const engine::Rect& r) { return {r.x + 0.5f * r.width, r.y + 0.5f * r.height}; }

}  // namespace vowline::backends
