#pragma once
// Conversions between screen pixels and interface rectangles.

#include <glm/glm.hpp>

namespace vowline::engine {

class Camera;
class RectTransform;

class RectTransformUtility {
 public:
  // The point of the rectangle's plane under `screenPoint` (pixels, origin bottom-left), in the
  // rectangle's own space relative to its pivot. False, with `local` untouched, when the rectangle
  // is seen edge-on.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                 glm::vec2& local);
  // The same through `camera`, the camera of the rectangle's canvas when it renders through one
  // (Canvas::RenderCamera): the screen point is taken to the canvas plane in front of the camera and
  // from there into the rectangle. A null camera, or a rectangle on an overlay canvas, converts as
  // the overlay does. False also when the canvas plane is not in front of the camera.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                 const Camera* camera, glm::vec2& local);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint);
  // Where an own-space point of the rectangle is on the screen, in pixels.
  static glm::vec2 LocalPointToScreenPoint(const RectTransform& rect, glm::vec2 local);
};

}  // namespace vowline::engine
