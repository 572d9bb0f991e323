#include "platform/engine/render/shadow_fit.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace vowline::engine {

glm::mat4 FitShadowBox(const ShadowView& view, const glm::quat& lightRotation, int mapSize,
                       float& texelSize) {
  const float halfHeight = std::tan(glm::radians(std::clamp(view.fieldOfView, 0.01f, 179.0f)) * 0.5f);
  const float halfWidth = halfHeight * std::max(view.aspect, 1e-3f);
  const float zNear = std::max(view.nearPlane, 1e-3f);
  const float zFar = std::max(view.distance, zNear + 1e-2f);
  const float zMid = (zNear + zFar) * 0.5f;
  const float nearCorner = glm::length(glm::vec3(halfWidth * zNear, halfHeight * zNear, zNear - zMid));
  const float farCorner = glm::length(glm::vec3(halfWidth * zFar, halfHeight * zFar, zFar - zMid));
  // Rounded up so tiny changes of the lens do not resize the box every frame.
  const float radius = std::ceil(std::max(nearCorner, farCorner) * 16.0f) / 16.0f;
  const glm::vec3 center = view.cameraPosition + view.cameraRotation * glm::vec3(0.0f, 0.0f, zMid);

  const glm::mat4 lightView = glm::mat4_cast(glm::conjugate(lightRotation));
  glm::vec3 c(lightView * glm::vec4(center, 1.0f));
  texelSize = 2.0f * radius / static_cast<float>(std::max(mapSize, 1));
  c.x = std::floor(c.x / texelSize) * texelSize;
  c.y = std::floor(c.y / texelSize) * texelSize;
  // Casters between the light and the shadowed range are outside the sphere; reach back for them.
  const float reach = std::max(2.0f * radius, 20.0f);
  const glm::mat4 projection = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                               c.z - radius - reach, c.z + radius);
  return projection * lightView;
}

}  // namespace vowline::engine
