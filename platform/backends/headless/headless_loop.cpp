#include "platform/backends/headless/headless_loop.h"

#include <algorithm>
#include <chrono>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/application.h"
#include "platform/engine/time.h"

namespace vowline::backends {

HeadlessRunStats RunHeadless(engine::World& world, const HeadlessLoopSettings& settings,
                             const std::function<bool()>& shouldStop) {
  using Clock = std::chrono::steady_clock;
  HeadlessRunStats stats;
  const auto runStart = Clock::now();
  double totalMs = 0.0;
  std::uint64_t steadyAllocations = 0;
  std::int64_t steadyFrames = 0;
  while (!engine::Application::quitRequested() &&
         (settings.maxFrames <= 0 || stats.frames < settings.maxFrames)) {
    if (shouldStop && shouldStop()) break;
    const std::uint64_t allocsBefore = engine::HeapAllocationCount();
    const auto frameStart = Clock::now();
    world.Step(settings.step);
    const auto frameEnd = Clock::now();
    const std::uint64_t allocsAfter = engine::HeapAllocationCount();
    const double ms = std::chrono::duration<double, std::milli>(frameEnd - frameStart).count();
    totalMs += ms;
    stats.frameMsMax = std::max(stats.frameMsMax, ms);
    ++stats.frames;
    if (engine::Time::realtimeSinceStartup() > 1.0) {
      steadyAllocations += allocsAfter - allocsBefore;
      ++steadyFrames;
    }
    if (settings.afterFrame) settings.afterFrame({ms, allocsAfter - allocsBefore});
  }
  stats.wallTimeSeconds = std::chrono::duration<double>(Clock::now() - runStart).count();
  stats.gameTimeSeconds = engine::Time::time();
  stats.frameMsMean = stats.frames > 0 ? totalMs / static_cast<double>(stats.frames) : 0.0;
  stats.allocationsPerFrame =
      steadyFrames > 0 ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0.0;
  return stats;
}

}  // namespace vowline::backends
