#pragma once
// The layout rectangle of an interface element: a component next to the object's Transform. The
// object hierarchy is the layout hierarchy; each rectangle is placed in its parent's rectangle by
//
//   anchors    anchorMin / anchorMax, fractions of the parent rectangle (equal anchors: a point,
//              different anchors: the rectangle stretches with the parent)
//   pivot      the point of the rectangle (fractions of its size) that its position refers to, and
//              that it rotates and scales about
//   anchoredPosition   the pivot's offset from the anchor point (the anchors interpolated by pivot)
//   sizeDelta  the size beyond the anchors' span (the plain size when the anchors are equal)
//
// all in canvas units (the reference-resolution units of the canvas, see CanvasScaler). The
// Transform's local position is the pivot relative to the parent rectangle's pivot and is kept in
// step with anchoredPosition: moving the Transform (a tween of the local position) moves
// anchoredPosition by the same amount, and a parent that changes size moves the Transform so that
// anchoredPosition holds. Both kinds of change made between two layouts add up. The Transform's local
// z, rotation and scale are used as they are.
//
// Layout runs when the canvas is drawn or hit-tested, and on demand in every query below, so values
// read during a frame are always those of the current screen and parents.

#include <array>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui/rect.h"

namespace vowline::engine {

class Canvas;
class CanvasGroup;
class Graphic;
class Mask;

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  // The rectangle in its own space relative to the pivot (x, y is the bottom-left corner).
  Rect rect() const;
  glm::vec2 size() const { return rect().size(); }
  // Own space to screen pixels (origin bottom-left), through every parent's position, rotation and
  // scale and the canvas scale.
  glm::mat4 LocalToScreenMatrix() const;
  // Corners on the screen in pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec2, 4> GetScreenCorners() const;
  // The smallest screen rectangle holding the corners, in pixels.
  Rect ScreenRect() const;
  // The point of the rectangle's plane under a screen point, in own space; false when the plane is
  // seen edge-on.
  bool ScreenPointToLocal(glm::vec2 screenPoint, glm::vec2& local) const;

  // Setters that also move the Transform at once (writing the fields directly takes effect at the
  // next layout or query).
  void SetAnchoredPosition(glm::vec2 position);
  void SetSizeDelta(glm::vec2 size);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 value);
  // Changes sizeDelta so the rectangle is `size` long along the axis with the current anchors.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);

  // The root canvas this rectangle belongs to (on this object or above), or null.
  Canvas* GetCanvas() const;

  BOOST_DESCRIBE_CLASS(RectTransform, (Component), (anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta),
                       (), ())

 private:
  friend class Canvas;
  friend class CanvasGroup;
  friend class Mask;
  friend class Graphic;
  friend struct UiLayout;

  // Interface components on the same object, recorded by them when they wake, so the canvas walk
  // finds them without searching the object's components every frame.
  Ref<Graphic> _graphic;
  Ref<CanvasGroup> _group;
  Ref<Mask> _mask;
  Ref<Canvas> _canvas;
  mutable glm::vec2 _writtenPosition{0.0f};
  mutable bool _synced = false;
};

class World;
class Object;

// A new interface element under `parent` for screens built in code: anchored from `anchorMin` to
// `anchorMax`, filling that span exactly (no size beyond the anchors, no offset).
RectTransform& CreateUiElement(World& world, Object& parent, const char* name, glm::vec2 anchorMin,
                               glm::vec2 anchorMax);

}  // namespace vowline::engine
