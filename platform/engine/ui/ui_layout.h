#pragma once
// Rectangle layout shared by the canvas walk, the hit test and the on-demand queries of
// RectTransform. Private to the interface folder.

#include <cmath>

#include <glm/glm.hpp>

#include "platform/engine/transform.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/rect_transform.h"

namespace vowline::engine {

class Canvas;
class CanvasGroup;
class Graphic;
class Mask;

// Where an element is: its rectangle in own space and the matrix from own space to screen pixels.
struct UiFrame {
  Rect rect;
  glm::mat4 toScreen{1.0f};
};

// Screen pixels per own-space unit of a frame (the geometric mean of its two axes' scales).
inline float PixelsPerUnitOf(const UiFrame& frame) {
  const glm::mat4& m = frame.toScreen;
  return std::sqrt(std::fabs(m[0][0] * m[1][1] - m[1][0] * m[0][1]));
}

struct UiLayout {
  static glm::mat4 LocalMatrix(const Transform& t);
  // The frame of a root canvas: the whole screen in canvas units. Drives the canvas's own rectangle
  // fields, and its Transform when the canvas object is a scene root, so world positions of
  // interface elements read in screen pixels.
  static UiFrame CanvasFrame(Canvas& canvas);
  // The frame of `t` inside its parent's, keeping the rectangle and the Transform in step.
  static UiFrame ChildFrame(const UiFrame& parent, Transform& t, RectTransform* rect);
  // The frame of any transform, laid out from the topmost canvas above it (or from the scene root
  // when there is none).
  static UiFrame Resolve(Transform& t);

  static Graphic* GraphicOf(const RectTransform& r);
  static CanvasGroup* GroupOf(const RectTransform& r);
  static Canvas* CanvasOf(const RectTransform& r);
  static void SetGraphic(RectTransform& r, Graphic* g);
  static void SetGroup(RectTransform& r, CanvasGroup* g);
  static void SetCanvas(RectTransform& r, Canvas* c);
  static Mask* MaskOf(const RectTransform& r);
  static void SetMask(RectTransform& r, Mask* m);
};

// Finds or adds the rectangle of an interface component's object.
RectTransform& RequireRectTransform(Object& object);

// Solves own-space x, y for a screen point under an own-space-to-screen matrix (orthographic along
// the screen's z); false when the plane is seen edge-on.
bool ScreenToPlane(const glm::mat4& toScreen, glm::vec2 screenPoint, glm::vec2& local);

}  // namespace vowline::engine
