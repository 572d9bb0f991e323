#pragma once
// The depth-first walk over one root canvas that drawing and the pointer test share: it lays every
// active rectangle out, carries the canvas groups' alpha and switches down the tree, skips disabled
// nested canvases, and hands each active, enabled graphic to the visitor in drawing order. Below a
// cutting mask the state links the masks above (innermost first), and after a mask's subtree the
// walk tells `leave` about the mask's graphic, so drawing can clear the mask's stencil bit. Private
// to the interface folder.

#include <cstddef>

#include "platform/engine/object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/ui_layout.h"

namespace vowline::engine {

// A mask an element is under: its graphic and where that is.
struct UiMaskLink {
  Graphic* graphic = nullptr;
  UiFrame frame;
  const UiMaskLink* parent = nullptr;
};

struct UiWalkState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  const UiMaskLink* masks = nullptr;  // lives on the walk's stack, valid during the visit only
};

struct UiWalkNoLeave {
  void operator()(Graphic&, const UiFrame&, const UiWalkState&) const {}
};

namespace detail {

template <typename Visit, typename Leave>
void WalkNode(Transform& t, RectTransform* r, const UiFrame& frame, UiWalkState state, Visit& visit,
              Leave& leave) {
  Graphic* maskGraphic = nullptr;
  UiWalkState ownState = state;
  UiMaskLink link;
  if (r) {
    if (const Canvas* nested = UiLayout::CanvasOf(*r); nested && !nested->Enabled()) return;
    if (const CanvasGroup* g = UiLayout::GroupOf(*r); g && g->IsActiveAndEnabled()) {
      if (g->ignoreParentGroups) state = UiWalkState{.masks = state.masks};
      state.alpha *= g->alpha;
      state.interactable = state.interactable && g->interactable;
      state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
    ownState = state;
    if (Graphic* graphic = UiLayout::GraphicOf(*r); graphic && graphic->IsActiveAndEnabled()) {
      visit(*graphic, frame, state);
      if (const Mask* mask = UiLayout::MaskOf(*r); mask && mask->IsActiveAndEnabled()) {
        maskGraphic = graphic;
        link = UiMaskLink{graphic, frame, state.masks};
        state.masks = &link;
      }
    }
  }
  // By index: a visitor may not change the hierarchy, but a stale reference must not crash either.
  for (std::size_t i = 0; i < t.ChildCount(); ++i) {
    Transform& child = *t.GetChild(i);
    if (!child.GetObject().ActiveInHierarchy()) continue;
    RectTransform* childRect = child.GetObject().GetComponent<RectTransform>();
    WalkNode(child, childRect, UiLayout::ChildFrame(frame, child, childRect), state, visit, leave);
  }
  if (maskGraphic) leave(*maskGraphic, frame, ownState);
}

}  // namespace detail

template <typename Visit, typename Leave = UiWalkNoLeave>
void WalkCanvas(Canvas& canvas, Visit&& visit, Leave&& leave = {}) {
  Transform& t = canvas.GetTransform();
  if (!canvas.IsActiveAndEnabled()) return;
  detail::WalkNode(t, t.GetObject().GetComponent<RectTransform>(), UiLayout::CanvasFrame(canvas),
                   UiWalkState{}, visit, leave);
}

}  // namespace vowline::engine
