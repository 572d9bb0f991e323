#include "platform/engine/ui/ui_raycast.h"

#include <memory>

#include "platform/engine/ui/canvas_registry.h"
#include "platform/engine/ui/canvas_walk.h"

namespace vowline::engine {

Graphic* RaycastUi(World& world, glm::vec2 screenPoint) {
  CanvasRegistry* service = world.GetService<CanvasRegistry>();
  if (!service) return nullptr;
  // Held for the walk: the last canvas going away must not take the list with it.
  const std::shared_ptr<CanvasRegistry> registry = service->shared_from_this();
  Graphic* hit = nullptr;
  for (Canvas* canvas : registry->RootsInOrder()) {
    WalkCanvas(*canvas, [&](Graphic& graphic, const UiFrame& frame, const UiWalkState& state) {
      if (!graphic.raycastTarget || !state.blocksRaycasts) return;
      glm::vec2 local;
      if (!ScreenToPlane(frame.toScreen, screenPoint, local) || !frame.rect.Contains(local) ||
          !graphic.IsRaycastLocationValid(local)) {
        return;
      }
      // Outside any mask above it the element is cut away, and so is its pointer area.
      for (const UiMaskLink* m = state.masks; m; m = m->parent) {
        glm::vec2 inMask;
        if (!ScreenToPlane(m->frame.toScreen, screenPoint, inMask) || !m->frame.rect.Contains(inMask) ||
            !m->graphic->IsRaycastLocationValid(inMask)) {
          return;
        }
      }
      hit = &graphic;
    });
  }
  return hit;
}

}  // namespace vowline::engine
