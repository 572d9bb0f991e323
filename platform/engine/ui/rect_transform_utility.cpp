/*
 * Converts between screen pixels and a rectangle's own space, keeping no state and leaving the
 * matrix work to RectTransform and UiLayout. The camera overload ends in the plain one, first
 * passing the point through the canvas plane when the root canvas renders through a camera.
 */
#include "platform/engine/ui/rect_transform_utility.h"

#include "platform/engine/camera.h"
#include "platform/engine/input/input.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_layout.h"

namespace vowline::engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              glm::vec2 screenPoint, glm::vec2& local) {
  // Solved into a temporary so that a failed conversion leaves the caller's `local` as it was.
  glm::vec2 result;
  if (!rect.ScreenPointToLocal(screenPoint, result)) return false;
  local = result;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              glm::vec2 screenPoint, const Camera* camera,
                                                              glm::vec2& local) {
  Canvas* canvas = rect.GetCanvas();
  if (!camera || !canvas || canvas->rootCanvas().renderMode != RenderMode::ScreenSpaceCamera) {
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local);
  }
  const float distance = canvas->rootCanvas().planeDistance;
  // The negated test refuses a NaN distance along with zero and negative ones.
  if (!(distance > 0.0f)) return false;
  // The canvas plane fills the camera's view at `distance`; its pixels are the screen's.
  const glm::vec2 screenSize(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const glm::vec3 onPlane = camera->ScreenToWorldPoint(glm::vec3(screenPoint, distance), screenSize);
  const glm::vec3 canvasPoint = camera->WorldToScreenPoint(onPlane, screenSize);
  if (!(canvasPoint.z > 0.0f)) return false;
  return ScreenPointToLocalPointInRectangle(rect, glm::vec2(canvasPoint), local);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint) {
  // One resolved frame supplies both matrix and rectangle, so the point and the bounds it is
  // tested against share a layout; an edge-on rectangle contains nothing.
  const UiFrame frame = UiLayout::Resolve(rect.GetTransform());
  glm::vec2 local;
  return ScreenToPlane(frame.toScreen, screenPoint, local) && frame.rect.Contains(local);
}

glm::vec2 RectTransformUtility::LocalPointToScreenPoint(const RectTransform& rect, glm::vec2 local) {
  // The w of 1 lets the matrix's translation apply; the resulting depth is dropped.
  return glm::vec2(rect.LocalToScreenMatrix() * glm::vec4(local, 0.0f, 1.0f));
}

}  // namespace vowline::engine
