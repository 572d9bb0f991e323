/*
 * Lays out interface rectangles on demand. Resolve collects the chain from an element up through
 * its parents, starts at the outermost canvas found and works back down, each frame giving a
 * rectangle in the element's own space and a matrix to the screen. Every query goes through it
 * again, so even const getters such as rect() may write Transform positions along the chain. The
 * setters store their value and resolve at once, which brings the Transform into step.
 */
#include "platform/engine/ui/rect_transform.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/input/input.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/ui_layout.h"
#include "platform/engine/world.h"

namespace vowline::engine {

// These slots are filled when components awake, as in Graphic::Awake and Mask::Awake; setting one
// again replaces the earlier entry.
Graphic* UiLayout::GraphicOf(const RectTransform& r) { return r._graphic.Get(); }
CanvasGroup* UiLayout::GroupOf(const RectTransform& r) { return r._group.Get(); }
Canvas* UiLayout::CanvasOf(const RectTransform& r) { return r._canvas.Get(); }
void UiLayout::SetGraphic(RectTransform& r, Graphic* g) { r._graphic = g; }
void UiLayout::SetGroup(RectTransform& r, CanvasGroup* g) { r._group = g; }
Mask* UiLayout::MaskOf(const RectTransform& r) { return r._mask.Get(); }
void UiLayout::SetMask(RectTransform& r, Mask* m) { r._mask = m; }
void UiLayout::SetCanvas(RectTransform& r, Canvas* c) { r._canvas = c; }

glm::mat4 UiLayout::LocalMatrix(const Transform& t) {
  // Translation * rotation * scale, written out: the rotation's columns scaled, the position last.
  const glm::mat3 r = glm::mat3_cast(t.LocalRotation());
  const glm::vec3& s = t.LocalScale();
  return {glm::vec4(r[0] * s.x, 0.0f), glm::vec4(r[1] * s.y, 0.0f), glm::vec4(r[2] * s.z, 0.0f),
          glm::vec4(t.LocalPosition(), 1.0f)};
}

UiFrame UiLayout::CanvasFrame(Canvas& canvas) {
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const float scale = canvas.ScaleFactor();
  // With a 1920x1080 screen and scale 2 the size is 960x540 and the rectangle starts at (-480,
  // -270); toScreen doubles that and adds (960, 540), giving screen (0, 0). The scale factor must
  // not be zero.
  const glm::vec2 size = screen / scale;
  if (RectTransform* r = canvas.GetObject().GetComponent<RectTransform>()) {
    // The canvas's own rectangle is dictated by the screen, so values set on it are replaced at
    // each layout.
    r->anchorMin = r->anchorMax = glm::vec2(0.0f);
    r->pivot = glm::vec2(0.5f);
    r->sizeDelta = size;
    r->anchoredPosition = size * 0.5f;
    // Should this canvas later be laid out as a child, its position is then not mistaken for a
    // move by hand.
    r->_synced = false;
  }
  Transform& t = canvas.GetTransform();
  // Only a canvas without a parent has its Transform driven; its z is kept. The frame below is
  // built from the screen in either case.
  if (!t.Parent()) {
    const glm::vec3 position(screen * 0.5f, t.LocalPosition().z);
    if (t.LocalPosition() != position) t.SetLocalPosition(position);
    if (t.LocalScale() != glm::vec3(scale)) t.SetLocalScale(glm::vec3(scale));
  }
  UiFrame frame;
  frame.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  frame.toScreen =
      glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(screen * 0.5f, 0.0f)), glm::vec3(scale));
  return frame;
}

UiFrame UiLayout::ChildFrame(const UiFrame& parent, Transform& t, RectTransform* r) {
  UiFrame frame;
  // A plain Transform only passes its matrix on, and its frame keeps the default rectangle.
  if (!r) {
    frame.toScreen = parent.toScreen * LocalMatrix(t);
    return frame;
  }
  const glm::vec2 parentMin = parent.rect.min();
  const glm::vec2 parentSize = parent.rect.size();
  // Parent rectangle (-200, -100) sized 400x200, anchors (0, 0) to (1, 0), sizeDelta (-20, 50),
  // pivot (0.5, 0): the size becomes 380x50 and the reference point (0, -100). An anchoredPosition
  // of (0, 10) then puts the pivot at (0, -90).
  const glm::vec2 anchorLow = parentMin + parentSize * r->anchorMin;
  const glm::vec2 anchorHigh = parentMin + parentSize * r->anchorMax;
  const glm::vec2 size = anchorHigh - anchorLow + r->sizeDelta;
  const glm::vec2 reference = anchorLow + (anchorHigh - anchorLow) * r->pivot;

  const glm::vec3 local = t.LocalPosition();
  // Exact comparison works because _writtenPosition holds the very value last laid out. On the
  // first layout _synced is false, so the Transform's earlier x and y are overwritten, not
  // adopted.
  if (r->_synced && (local.x != r->_writtenPosition.x || local.y != r->_writtenPosition.y)) {
    // Someone moved the Transform since the last layout: that is a move of the rectangle.
    r->anchoredPosition += glm::vec2(local) - r->_writtenPosition;
  }
  const glm::vec2 wanted = reference + r->anchoredPosition;
  if (local.x != wanted.x || local.y != wanted.y) t.SetLocalPosition({wanted, local.z});
  r->_writtenPosition = wanted;
  r->_synced = true;

  // The origin of own space is the pivot: 380x50 with pivot (0.5, 0) starts at (-190, 0).
  frame.rect = {-size.x * r->pivot.x, -size.y * r->pivot.y, size.x, size.y};
  // LocalMatrix reads the Transform, so this must follow the position write above.
  frame.toScreen = parent.toScreen * LocalMatrix(t);
  return frame;
}

UiFrame UiLayout::Resolve(Transform& t) {
  // Deeper chains than this are not interface layouts; they are laid out from the 64th ancestor.
  constexpr std::size_t kMaxDepth = 64;
  std::array<Transform*, kMaxDepth> chain{};
  std::size_t depth = 0;
  std::size_t canvasAt = kMaxDepth;
  for (Transform* p = &t; p && depth < kMaxDepth; p = p->Parent()) {
    // Overwritten on the way up, so the outermost canvas wins and nested canvases are laid out as
    // ordinary children.
    if (p->GetObject().GetComponent<Canvas>()) canvasAt = depth;
    chain[depth++] = p;
  }
  UiFrame frame;
  std::size_t next = depth;
  if (canvasAt < kMaxDepth) {
    frame = CanvasFrame(*chain[canvasAt]->GetObject().GetComponent<Canvas>());
    next = canvasAt;
  }
  // Goes from the outside in, since each frame needs its parent's. Without a canvas it begins at
  // the top of the chain with a default frame as parent.
  while (next > 0) {
    Transform& node = *chain[--next];
    frame = ChildFrame(frame, node, node.GetObject().GetComponent<RectTransform>());
  }
  return frame;
}

RectTransform& RequireRectTransform(Object& object) {
  if (auto* r = object.GetComponent<RectTransform>()) return *r;
  return object.AddComponent<RectTransform>();
}

bool ScreenToPlane(const glm::mat4& m, glm::vec2 p, glm::vec2& local) {
  // Screen x, y of an own-space point (x, y, 0) is the 2x2 block of m times (x, y) plus m's translation.
  const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  const float det = a * d - b * c;
  // Edge-on when the projected area is (nearly) nothing against the rectangle's own, whatever the scale.
  const float x2 = glm::dot(glm::vec3(m[0]), glm::vec3(m[0]));
  const float y2 = glm::dot(glm::vec3(m[1]), glm::vec3(m[1]));
  // Comparing against the axis lengths keeps small but face-on rectangles valid: at scale 0.001,
  // det squared and x2 * y2 are both about 1e-12. The negated form also rejects zero scale and
  // NaN, and `local` is then left untouched.
  if (!(det * det > 1e-10f * x2 * y2)) return false;
  const float rx = p.x - m[3][0];
  const float ry = p.y - m[3][1];
  // Inverse of the 2x2 block: with scale 2 and translation (100, 50), the point (110, 70) gives
  // (5, 10).
  local = {(d * rx - b * ry) / det, (a * ry - c * rx) / det};
  return true;
}

Rect RectTransform::rect() const {
  // The frame of the root canvas itself is the canvas's; everything else comes from its parents.
  return UiLayout::Resolve(GetTransform()).rect;
}

glm::mat4 RectTransform::LocalToScreenMatrix() const { return UiLayout::Resolve(GetTransform()).toScreen; }

std::array<glm::vec2, 4> RectTransform::GetScreenCorners() const {
  const UiFrame frame = UiLayout::Resolve(GetTransform());
  const glm::vec2 lo = frame.rect.min();
  const glm::vec2 hi = frame.rect.max();
  const auto place = [&](float x, float y) {
    return glm::vec2(frame.toScreen * glm::vec4(x, y, 0.0f, 1.0f));
  };
  // Order in own space: bottom-left, top-left, top-right, bottom-right.
  return {place(lo.x, lo.y), place(lo.x, hi.y), place(hi.x, hi.y), place(hi.x, lo.y)};
}

Rect RectTransform::ScreenRect() const {
  const auto corners = GetScreenCorners();
  // Takes the extremes of all four corners because a turned rectangle can have any of them
  // outermost; the result is then larger than the rectangle itself.
  glm::vec2 lo = corners[0];
  glm::vec2 hi = corners[0];
  for (const glm::vec2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return Rect::MinMax(lo, hi);
}

bool RectTransform::ScreenPointToLocal(glm::vec2 screenPoint, glm::vec2& local) const {
  return ScreenToPlane(LocalToScreenMatrix(), screenPoint, local);
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
  anchoredPosition = position;
  UiLayout::Resolve(GetTransform());
}

void RectTransform::SetSizeDelta(glm::vec2 size) {
  sizeDelta = size;
  UiLayout::Resolve(GetTransform());
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  anchorMin = min;
  anchorMax = max;
  UiLayout::Resolve(GetTransform());
}

void RectTransform::SetPivot(glm::vec2 value) {
  // anchoredPosition stays, so the rectangle shifts around it: moving the pivot from 0.5 to 0 on
  // an unscaled 100-wide element with point anchors shifts it right by 50.
  pivot = value;
  UiLayout::Resolve(GetTransform());
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float length) {
  const int i = axis == RectAxis::Horizontal ? 0 : 1;
  Transform* parent = GetTransform().Parent();
  const float parentLength = parent ? UiLayout::Resolve(*parent).rect.size()[i] : 0.0f;
  // Removes the part the anchors already span: parent 400, anchors 0.25 to 0.75 and length 300
  // give a sizeDelta of 100. Without a parent the length is used as it is.
  sizeDelta[i] = length - parentLength * (anchorMax[i] - anchorMin[i]);
  UiLayout::Resolve(GetTransform());
}

Canvas* RectTransform::GetCanvas() const {
  Canvas* root = nullptr;
  for (const Object* o = &GetObject(); o; o = o->Parent()) {
    // No early exit, so the last hit, the outermost canvas, is returned.
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  }
  return root;
}

RectTransform& CreateUiElement(World& world, Object& parent, const char* name, glm::vec2 anchorMin,
                               glm::vec2 anchorMax) {
  auto& rect = world.CreateObject(name, &parent).AddComponent<RectTransform>();
  rect.SetAnchors(anchorMin, anchorMax);
  // With zero sizeDelta and position the element covers exactly the area between its anchors;
  // equal anchors give it no size.
  rect.SetSizeDelta({0, 0});
  rect.SetAnchoredPosition({0, 0});
  return rect;
}

}  // namespace vowline::engine
