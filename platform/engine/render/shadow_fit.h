#pragma once
// Where the directional light's shadow map goes: an orthographic box from the light around the part
// of the camera's view within the shadow distance. Private to the render scene.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/render/render_frame.h"

namespace vowline::engine {

struct ShadowView {
  glm::vec3 cameraPosition{0.0f};
  glm::quat cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;  // vertical, degrees
  float aspect = 1.0f;
  float nearPlane = 0.3f;
  float distance = 40.0f;  // the far end of the shadowed range
};

// The box is a sphere around the view's slice, so it keeps its size as the camera turns, and its
// centre moves in whole texels, so shadow edges do not crawl as the camera moves.
glm::mat4 FitShadowBox(const ShadowView& view, const glm::quat& lightRotation, int mapSize, float& texelSize);

}  // namespace vowline::engine
