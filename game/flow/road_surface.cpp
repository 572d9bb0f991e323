/*
 * Gives the MeshRenderer the SplineMesh's shared mesh, at most once per component.
 */
#include "game/flow/road_surface.h"

#include "platform/engine/object.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/spline/spline_mesh.h"

namespace vowline::game {

void RoadSurface::Bind() {
  if (_bound) return;
  auto* mesh = GetObject().GetComponent<spline::SplineMesh>();
  auto* renderer = GetObject().GetComponent<engine::MeshRenderer>();
  // Leaves _bound false, so a later call tries again once both components exist.
  if (!mesh || !renderer) return;
  renderer->mesh = mesh->SharedMesh();
  _bound = true;
}

}  // namespace vowline::game
