/*
 * Turns the screen's safe area into anchors, by carrying two opposite corners of it into the
 * parent's space and dividing by the parent's size.
 */
#include "platform/engine/ui/safe_area_fitter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/input/input.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_layout.h"

namespace vowline::engine {

void SafeAreaFitter::Fit() {
  RectTransform& r = RequireRectTransform(GetObject());
  Transform* parent = GetTransform().Parent();
  if (!parent) return;
  const UiFrame frame = UiLayout::Resolve(*parent);
  const Rect& p = frame.rect;
  // An empty parent would make the divisions below divide by zero.
  if (p.width <= 0 || p.height <= 0) return;
  const SafeArea safe = Screen::safeArea();
  glm::vec2 lo, hi;
  if (!ScreenToPlane(frame.toScreen, {safe.x, safe.y}, lo) ||
      !ScreenToPlane(frame.toScreen, {safe.x + safe.width, safe.y + safe.height}, hi)) {
    return;
  }
  // With a parent from -500 to 500 in x and the safe area's left edge at -450, low.x is (-450 +
  // 500) / 1000 = 0.05. The clamp keeps the anchors inside the parent where the safe area reaches
  // past it.
  const glm::vec2 low = glm::clamp((glm::min(lo, hi) - p.min()) / p.size(), glm::vec2(0.0f), glm::vec2(1.0f));
  const glm::vec2 high =
      glm::clamp((glm::max(lo, hi) - p.min()) / p.size(), glm::vec2(0.0f), glm::vec2(1.0f));
  const glm::vec2 anchorMin(left ? low.x : 0.0f, bottom ? low.y : 0.0f);
  const glm::vec2 anchorMax(right ? high.x : 1.0f, top ? high.y : 1.0f);
  if (r.anchorMin == anchorMin && r.anchorMax == anchorMax && r.anchoredPosition == glm::vec2(0.0f) &&
      r.sizeDelta == glm::vec2(0.0f)) {
    return;
  }
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.anchoredPosition = glm::vec2(0.0f);
  r.sizeDelta = glm::vec2(0.0f);
}

}  // namespace vowline::engine
