#pragma once
// Draws the world's interface: every frame in FramePhase::Render it lays out all enabled root
// canvases (by sortOrder) and turns their elements, in drawing order, into one UiDrawList in screen
// pixels, which the renderer draws over the 3D scene. Element meshes are kept between frames and
// made again only when they change, and the list's storage is reused, so a steady interface builds
// its list without touching the heap. Elements under masks carry the stencil state of the material
// they are drawn with (Graphic::MaterialForRendering); after a mask's subtree its shape is drawn once
// more, unseen, to clear its stencil bit.
//
// The composition root owns it (one per world, destroyed before the world); while it lives it is the
// world's UiRenderer service. Right after it is built the list goes to the submit function when one
// is set, else to the world's RenderScene (SubmitUi), which draws it over the scene; DrawList()
// reads it any time after. Sent to a render scene whose backend only counts (CountsOnly), the list
// has its commands alone: vertices and indices are left out, index offsets and counts kept.

#include <functional>

#include "platform/engine/render/ui_draw_list.h"
#include "platform/engine/world.h"

namespace vowline::engine {

class Graphic;
struct UiFrame;
struct UiWalkState;

class UiRenderer {
 public:
  explicit UiRenderer(World& world);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Builds the list now (the frame hook calls it).
  const UiDrawList& Build();
  const UiDrawList& DrawList() const { return _list; }
  void SetSubmit(std::function<void(const UiDrawList&)> submit) { _submit = std::move(submit); }

 private:
  void Append(Graphic& graphic, const UiFrame& frame, const UiWalkState& state,
              const UiStencilState& stencil);

  World& _world;
  UiDrawList _list;
  bool _countsOnly = false;
  std::uint32_t _indexEnd = 0;  // indices in the list, written or (counting only) not
  World::HookToken _hook = 0;
  std::function<void(const UiDrawList&)> _submit;
};

}  // namespace vowline::engine
