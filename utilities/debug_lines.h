#pragma once
// The lines of one world's debug view: straight segments with a colour, kept for a while in game time.
// The debug and gizmo drawing helpers (tide_helpers.h) append here; the composition root hands
// Lines() to the render scene as its line source, which draws them over the scene while its lines
// are shown.
//
// A line added with a duration above zero is listed in every frame whose game time is at most its
// start plus the duration; a line with no duration is listed until the next frame begins, so a
// helper called once per frame shows a steady line even while the game is paused. Expired lines are
// dropped in the Physics phase, after time has advanced and before Update, where this frame's lines
// get drawn.
//
// While it lives it is the world's DebugLines service; whoever wants a debug view (the composition
// root of a windowed run, a test) owns one and destroys it before the world. Without it the
// drawing helpers draw nothing. The list keeps its storage, so a scene that draws the same lines
// every frame does not allocate.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/color.h"
#include "platform/engine/world.h"

namespace vowline::utilities {

struct DebugLine {
  glm::vec3 start{0.0f};
  glm::vec3 end{0.0f};
  engine::Color color;
  double expiresAt = 0.0;       // game time; the line goes once time has passed it
  std::int64_t addedFrame = 0;  // never dropped in the frame it was added in
};

class DebugLines {
 public:
  explicit DebugLines(engine::World& world);
  ~DebugLines();
  DebugLines(const DebugLines&) = delete;
  DebugLines& operator=(const DebugLines&) = delete;

  // The world's debug view, or null when it has none.
  static DebugLines* Of(const engine::World& world) { return world.GetService<DebugLines>(); }
  // The world's debug view while its render scene shows the lines, else null. Game code that draws
  // every frame asks this first, so hidden lines cost it nothing.
  static DebugLines* Shown(const engine::World& world);

  // A duration of zero or less (or not finite) lasts this frame only.
  void Add(const glm::vec3& start, const glm::vec3& end, const engine::Color& color, float duration);
  std::span<const DebugLine> Lines() const { return _lines; }
  void Clear() { _lines.clear(); }

 private:
  void DropExpired();

  engine::World& _world;
  engine::World::HookToken _hook = 0;
  std::vector<DebugLine> _lines;
};

}  // namespace vowline::utilities
