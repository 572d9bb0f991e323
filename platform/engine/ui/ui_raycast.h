#pragma once
// The pointer test: which interface element is under a screen point. Walks the world's enabled root
// canvases in drawing order and keeps the last (topmost) graphic that is a raycastTarget, lies under
// no canvas group with blocksRaycasts off, and whose rectangle contains the point. Hidden elements
// (inactive, disabled, under a disabled canvas) never catch the pointer; transparent ones do. Below
// a mask only the part inside the mask's rectangle catches it.

#include <glm/glm.hpp>

namespace vowline::engine {

class Graphic;
class World;

Graphic* RaycastUi(World& world, glm::vec2 screenPoint);

}  // namespace vowline::engine
