#pragma once
// The scene camera: a perspective lens on its object's transform. The camera looks along the
// transform's forward axis (+Z) with +Y up and +X to the right; its scale is ignored.
//
// Screen points are in pixels with the origin at the bottom-left corner of the screen, x to the right
// and y up, the same convention as touch positions. The screen functions take the screen size in
// pixels and use its aspect ratio, so they are right even in a frame where the backend has not yet
// updated `aspect`. The z of a screen point is the distance in world units in front of the camera
// along its forward axis; a negative z means the world point is behind the camera.

#include <glm/glm.hpp>

#include "platform/engine/bounds.h"
#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace vowline::engine {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Width over height. The backend writes it from the window or the device screen every frame; the
  // default is a portrait phone.
  float aspect = 9.0f / 16.0f;
  // Width over height of the screen the lens was chosen for. On a screen narrower than this the
  // vertical field widens so that the horizontal field stays what it is at this aspect: a taller
  // phone sees more road above and below instead of losing the sides. A wider screen keeps
  // `fieldOfView` as its vertical field and sees more at the sides. 0 or less turns the fit off.
  float designAspect = 0.0f;

  // The vertical field, degrees, that a screen of `aspectRatio` is drawn with.
  float VerticalFieldOfView(float aspectRatio) const;
  float VerticalFieldOfView() const { return VerticalFieldOfView(aspect); }
  // The rule on its own: `verticalDegrees` is the field at `designRatio`; the result keeps that
  // horizontal field at a narrower `aspectRatio` and is `verticalDegrees` at a wider one.
  static float FitVerticalFieldOfView(float verticalDegrees, float designRatio, float aspectRatio);

  // Camera space to clip space for the renderer: left-handed, depth mapped to [-1, 1].
  glm::mat4 ProjectionMatrix() const { return ProjectionMatrix(aspect); }
  glm::mat4 ProjectionMatrix(float aspectRatio) const;
  // World space to camera space (+Z forward).
  glm::mat4 ViewMatrix() const;

  glm::vec3 WorldToScreenPoint(const glm::vec3& worldPoint, const glm::vec2& screenSize) const;
  // The world point at the screen point's x and y and at depth z in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint, const glm::vec2& screenSize) const;
  // The ray from the near clip plane through the screen point (x and y; z is ignored).
  Ray ScreenPointToRay(const glm::vec3& screenPoint, const glm::vec2& screenSize) const;

  BOOST_DESCRIBE_CLASS(Camera, (Component), (fieldOfView, nearClipPlane, farClipPlane, designAspect), (), ())

 private:
  // The camera-space direction through a screen point, scaled so that its z is 1.
  glm::vec3 ViewDirection(const glm::vec3& screenPoint, const glm::vec2& screenSize) const;
  float ScreenAspect(const glm::vec2& screenSize) const;
};

}  // namespace vowline::engine
