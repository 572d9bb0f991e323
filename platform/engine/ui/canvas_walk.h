#pragma once
// The depth-first walk over one root canvas that drawing and the pointer test share: it lays every
// active rectangle out, carries the canvas groups' alpha and switches down the tree, skips disabled
// nested canvases, and hands each active, enabled graphic to the visitor in drawing order. Private to
// the interface folder.

#include <cstddef>

#include "platform/engine/object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/ui_layout.h"

namespace vowline::engine {

struct UiWalkState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

namespace detail {

template <typename Visit>
void WalkNode(Transform& t, RectTransform* r, const UiFrame& frame, UiWalkState state, Visit& visit) {
  if (r) {
    if (const Canvas* nested = UiLayout::CanvasOf(*r); nested && !nested->Enabled()) return;
    if (const CanvasGroup* g = UiLayout::GroupOf(*r); g && g->IsActiveAndEnabled()) {
      if (g->ignoreParentGroups) state = UiWalkState{};
      state.alpha *= g->alpha;
      state.interactable = state.interactable && g->interactable;
      state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
    if (Graphic* graphic = UiLayout::GraphicOf(*r); graphic && graphic->IsActiveAndEnabled()) {
      visit(*graphic, frame, state);
    }
  }
  // By index: a visitor may not change the hierarchy, but a stale reference must not crash either.
  for (std::size_t i = 0; i < t.ChildCount(); ++i) {
    Transform& child = *t.GetChild(i);
    if (!child.GetObject().ActiveInHierarchy()) continue;
    RectTransform* childRect = child.GetObject().GetComponent<RectTransform>();
    WalkNode(child, childRect, UiLayout::ChildFrame(frame, child, childRect), state, visit);
  }
}

}  // namespace detail

template <typename Visit>
void WalkCanvas(Canvas& canvas, Visit&& visit) {
  Transform& t = canvas.GetTransform();
  if (!canvas.IsActiveAndEnabled()) return;
  detail::WalkNode(t, t.GetObject().GetComponent<RectTransform>(), UiLayout::CanvasFrame(canvas),
                   UiWalkState{}, visit);
}

}  // namespace vowline::engine
