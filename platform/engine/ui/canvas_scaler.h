#pragma once
// How big a canvas unit is on the screen. With ScaleWithScreenSize a layout made for the reference
// resolution (a 1080x1920 portrait phone) fills any screen: the scale follows the screen's width,
// its height, or a blend of both in log space (matchWidthOrHeight 0 = width, 1 = height), or the
// smaller (Expand) or larger (Shrink) of the two ratios. ConstantPixelSize uses `scaleFactor`.
// Sits on the canvas object.

#include <cstdint>

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace vowline::engine {

enum class ScaleMode : std::uint8_t { ConstantPixelSize, ScaleWithScreenSize };
BOOST_DESCRIBE_ENUM(ScaleMode, ConstantPixelSize, ScaleWithScreenSize)

enum class ScreenMatchMode : std::uint8_t { MatchWidthOrHeight, Expand, Shrink };
BOOST_DESCRIBE_ENUM(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)

class CanvasScaler : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1.0f;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;

  // Screen pixels per canvas unit on a screen of this size (always above 0).
  float ScaleFactorFor(glm::vec2 screenSize) const;

  BOOST_DESCRIBE_CLASS(CanvasScaler, (Component),
                       (uiScaleMode, scaleFactor, referenceResolution, screenMatchMode, matchWidthOrHeight),
                       (), ())
};

}  // namespace vowline::engine
