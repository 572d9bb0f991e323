/*
 * Turns the lens settings and the object's transform into view and projection matrices, and
 * converts between world points, screen points and rays. Drawing and picking both take their field
 * of view from VerticalFieldOfView, so a picked point matches what is drawn at the same aspect.
 * Matrices are computed anew on each call.
 */
#include "platform/engine/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/transform.h"

namespace vowline::engine {

namespace {

// Lens values come from templates and the camera brain; out-of-range ones are bent into range here
// rather than reported, because this runs every frame and a degenerate matrix would poison a whole
// frame of rendering.
float SafeFieldOfView(float degrees) {
  // std::clamp would let NaN through, hence the separate finite test. The limits keep the tangent
  // of the half angle positive and finite.
  return std::isfinite(degrees) ? std::clamp(degrees, 0.01f, 179.0f) : 60.0f;
}

}  // namespace

float Camera::ScreenAspect(const glm::vec2& screenSize) const {
  if (screenSize.x > 0.0f && screenSize.y > 0.0f) return screenSize.x / screenSize.y;
  return aspect > 0.0f && std::isfinite(aspect) ? aspect : 9.0f / 16.0f;
}

float Camera::FitVerticalFieldOfView(float verticalDegrees, float designRatio, float aspectRatio) {
  const float vertical = SafeFieldOfView(verticalDegrees);
  // The negated comparisons also catch NaN, which a plain `<= 0` would miss.
  if (!(designRatio > 0.0f) || !std::isfinite(designRatio) || !(aspectRatio > 0.0f) ||
      !std::isfinite(aspectRatio) || aspectRatio >= designRatio) {
    return vertical;
  }
  // The horizontal half extent is tan(vertical / 2) times the aspect, so holding it fixed scales
  // the tangent, not the angle. For 60 degrees designed at 0.5625 and shown at 0.45, 0.577 becomes
  // 0.722, about 71.6 degrees.
  const float halfHeight = std::tan(glm::radians(vertical) * 0.5f) * designRatio / aspectRatio;
  return SafeFieldOfView(glm::degrees(2.0f * std::atan(halfHeight)));
}

float Camera::VerticalFieldOfView(float aspectRatio) const {
  return FitVerticalFieldOfView(fieldOfView, designAspect, aspectRatio);
}

glm::mat4 Camera::ProjectionMatrix(float aspectRatio) const {
  if (!(aspectRatio > 0.0f) || !std::isfinite(aspectRatio)) aspectRatio = 9.0f / 16.0f;
  const float zNear = std::isfinite(nearClipPlane) ? std::max(nearClipPlane, 1e-4f) : 0.3f;
  // Far must stay beyond near, or the projection divides by zero: near 0.3 with far 0.1 gives a
  // far of 0.3003.
  const float zFar = std::isfinite(farClipPlane) ? std::max(farClipPlane, zNear * 1.001f) : 1000.0f;
  return glm::perspectiveLH_NO(glm::radians(VerticalFieldOfView(aspectRatio)), aspectRatio, zNear, zFar);
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // The inverse of the camera's pose: move the camera to the origin first, then undo its rotation.
  // The conjugate is the inverse only for a unit quaternion.
  return glm::mat4_cast(glm::conjugate(t.Rotation())) * glm::translate(glm::mat4(1.0f), -t.Position());
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& worldPoint, const glm::vec2& screenSize) const {
  const glm::vec4 view = ViewMatrix() * glm::vec4(worldPoint, 1.0f);
  const glm::vec4 clip = ProjectionMatrix(ScreenAspect(screenSize)) * view;
  // A point in the camera's own plane has no screen position; keep the result finite.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : (clip.w < 0.0f ? -1e-6f : 1e-6f);
  const glm::vec2 ndc = glm::vec2(clip) / w;
  // Returns camera-space z, not clip depth, so the result can go straight back into
  // ScreenToWorldPoint.
  return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, view.z};
}

glm::vec3 Camera::ViewDirection(const glm::vec3& screenPoint, const glm::vec2& screenSize) const {
  const float halfHeight = std::tan(glm::radians(VerticalFieldOfView(ScreenAspect(screenSize))) * 0.5f);
  // A screen without a size leaves this at the centre, so the direction is straight ahead.
  glm::vec2 ndc(0.0f);
  if (screenSize.x > 0.0f && screenSize.y > 0.0f) {
    ndc = glm::vec2(screenPoint) / screenSize * 2.0f - 1.0f;
  }
  return {ndc.x * halfHeight * ScreenAspect(screenSize), ndc.y * halfHeight, 1.0f};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint, const glm::vec2& screenSize) const {
  const Transform& t = GetTransform();
  // As the direction has z 1, multiplying by the depth gives a distance along the forward axis,
  // not along the slanted line.
  return t.Position() + t.Rotation() * (ViewDirection(screenPoint, screenSize) * screenPoint.z);
}

Ray Camera::ScreenPointToRay(const glm::vec3& screenPoint, const glm::vec2& screenSize) const {
  const Transform& t = GetTransform();
  const glm::vec3 dir = ViewDirection(screenPoint, screenSize);
  const float zNear = std::isfinite(nearClipPlane) ? std::max(nearClipPlane, 0.0f) : 0.3f;
  Ray ray;
  // Uses the direction before normalising; a unit vector would fall short of the near plane away
  // from the screen's centre.
  ray.origin = t.Position() + t.Rotation() * (dir * zNear);
  ray.direction = glm::normalize(t.Rotation() * dir);
  return ray;
}

}  // namespace vowline::engine
