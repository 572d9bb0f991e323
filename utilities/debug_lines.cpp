#include "utilities/debug_lines.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/render/render_scene.h"
#include "platform/engine/time.h"

namespace vowline::utilities {

DebugLines::DebugLines(engine::World& world) : _world(world) {
  if (world.GetService<DebugLines>())
    engine::Log::Warning("Debug lines: a second line list replaces the first");
  world.SetService<DebugLines>(this);
  _hook = world.AddPhaseHook(engine::FramePhase::Physics, [this] { DropExpired(); });
}

DebugLines::~DebugLines() {
  _world.RemovePhaseHook(_hook);
  if (_world.GetService<DebugLines>() == this) _world.SetService<DebugLines>(nullptr);
}

DebugLines* DebugLines::Shown(const engine::World& world) {
  const auto* scene = world.GetService<engine::RenderScene>();
  return scene && scene->LinesShown() ? Of(world) : nullptr;
}

void DebugLines::Add(const glm::vec3& start, const glm::vec3& end, const engine::Color& color,
                     float duration) {
  // A one-frame line expires at once by time and is kept by its frame alone, so a paused game (no
  // game time passing) still drops it when the next frame begins.
  const double now = engine::Time::time();
  const double expiresAt = std::isfinite(duration) && duration > 0.0f ? now + duration : -INFINITY;
  _lines.push_back(DebugLine{start, end, color, expiresAt, engine::Time::frameCount()});
}

void DebugLines::DropExpired() {
  const double now = engine::Time::time();
  const std::int64_t frame = engine::Time::frameCount();
  std::erase_if(_lines,
                [&](const DebugLine& line) { return line.addedFrame < frame && line.expiresAt < now; });
}

}  // namespace vowline::utilities
