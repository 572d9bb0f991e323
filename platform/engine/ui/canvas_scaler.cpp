#include "platform/engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace vowline::engine {

namespace {

float Positive(float v) { return std::isfinite(v) && v > 1e-4f ? v : 1.0f; }

}  // namespace

float CanvasScaler::ScaleFactorFor(glm::vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return Positive(scaleFactor);
  const float byWidth = Positive(screen.x) / Positive(referenceResolution.x);
  const float byHeight = Positive(screen.y) / Positive(referenceResolution.y);
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink:
      return std::max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Blending in log space keeps a width-and-height match symmetric: half way between "twice as wide"
  // and "half as tall" is no scaling at all.
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logScale = std::log2(byWidth) * (1.0f - match) + std::log2(byHeight) * match;
  return std::exp2(logScale);
}

}  // namespace vowline::engine
