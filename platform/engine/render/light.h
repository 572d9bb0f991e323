#pragma once
// The scene's light: one directional light shining along its object's forward axis (+Z), and the
// scene-wide render settings (ambient light, background, shadow range). With several enabled, the
// render scene uses the one enabled first.

#include <boost/describe.hpp>

#include "platform/engine/color.h"
#include "platform/engine/component.h"

namespace vowline::engine {

class Light : public Component {
 public:
  Color color = Color::White();
  float intensity = 1.0f;
  // The shadow map is also switched off for the whole application by ShadowQuality::Disable.
  bool shadows = true;
  float shadowStrength = 1.0f;  // 0: shadows do not darken, 1: only ambient light in shadow

  BOOST_DESCRIBE_CLASS(Light, (Component), (color, intensity, shadows, shadowStrength), (), ())

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class RenderSettings : public Component {
 public:
  static constexpr Color kDefaultAmbient{0.42f, 0.45f, 0.52f, 1.0f};
  static constexpr Color kDefaultBackground{0.56f, 0.74f, 0.92f, 1.0f};
  static constexpr float kDefaultShadowDistance = 40.0f;
  static constexpr int kDefaultShadowResolution = 2048;

  Color ambientColor = kDefaultAmbient;
  Color backgroundColor = kDefaultBackground;       // what the camera clears to
  float shadowDistance = kDefaultShadowDistance;    // shadows are drawn up to this far from the camera
  int shadowResolution = kDefaultShadowResolution;  // shadow map side in texels, 256 to 4096

  BOOST_DESCRIBE_CLASS(RenderSettings, (Component),
                       (ambientColor, backgroundColor, shadowDistance, shadowResolution), (), ())

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace vowline::engine
