/*
 * Converts points between screen pixels and a rectangle's own plane, by way of a layout resolved
 * anew on each call.
 */
#include "platform/engine/ui/rect_transform_utility.h"

#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_layout.h"

namespace vowline::engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              glm::vec2 screenPoint, glm::vec2& local) {
  // The solve goes into a temporary so that a failed call leaves the caller's point as it was.
  glm::vec2 result;
  if (!rect.ScreenPointToLocal(screenPoint, result)) return false;
  local = result;
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint) {
  // One resolve supplies both the matrix and the rectangle, so the two belong to the same layout.
  const UiFrame frame = UiLayout::Resolve(rect.GetTransform());
  glm::vec2 local;
  return ScreenToPlane(frame.toScreen, screenPoint, local) && frame.rect.Contains(local);
}

glm::vec2 RectTransformUtility::LocalPointToScreenPoint(const RectTransform& rect, glm::vec2 local) {
  return glm::vec2(rect.LocalToScreenMatrix() * glm::vec4(local, 0.0f, 1.0f));
}

}  // namespace vowline::engine
