#pragma once
// Where a runner's feet are: the lowest point of the body as it is shown, and how far it lies above
// the road the runner is on. Shared by the headless run of the shipped game and the window run that
// photographs it.

#include <vector>

#include <glm/glm.hpp>

#include "game/characters/player_controller.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/spline/spline_path.h"

namespace vowline::app {

// The lowest point of the runner's shown body, under the middle of the lowest mesh; y is 1e9 when
// nothing is shown.
inline glm::vec3 LowestBodyPoint(const game::PlayerController& runner,
                                 std::vector<engine::MeshRenderer*>& scratch) {
  scratch.clear();
  glm::vec3 lowest(0.0f, 1e9f, 0.0f);
  if (!runner.player) return lowest;
  runner.player->GetComponentsInChildren<engine::MeshRenderer>(scratch);
  for (const engine::MeshRenderer* r : scratch) {
    if (!r->IsActiveAndEnabled()) continue;
    const engine::Bounds b = r->GetBounds();
    if (b.Min().y < lowest.y) lowest = {b.center.x, b.Min().y, b.center.z};
  }
  return lowest;
}

// How far the lowest point of a runner's shown body lies above the road under it: negative when the
// body sinks into the road; 1e9 when there is no body or road.
inline float HeightAboveRoad(const game::PlayerController& runner,
                             std::vector<engine::MeshRenderer*>& scratch) {
  const glm::vec3 lowest = LowestBodyPoint(runner, scratch);
  const spline::SplinePath* path = runner.CurrentSpline();
  if (!path || lowest.y > 1e8f) return 1e9f;
  return lowest.y - path->Project(lowest).position.y;
}

}  // namespace vowline::app
