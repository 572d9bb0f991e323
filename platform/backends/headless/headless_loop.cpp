/*
 * Runs a world at a fixed step until a quit, a frame limit or the caller's own condition ends it.
 * Each round first sends application events, then steps the world unless it is paused, and
 * measures the step alone. RunStatsTally gathers those measurements as sums and a maximum; Finish
 * turns the sums into means on a copy, so the tally can go on afterwards.
 */
#include "platform/backends/headless/headless_loop.h"

#include <algorithm>
#include <chrono>

#include "platform/backends/headless/touch_script.h"
#include "platform/engine/alloc_stats.h"
#include "platform/engine/application.h"
#include "platform/engine/time.h"

namespace vowline::backends {

RunStatsTally::RunStatsTally() : _runStart(std::chrono::steady_clock::now()) {}

void RunStatsTally::Add(double frameMs, std::uint64_t allocations) {
  _totalMs += frameMs;
  _stats.frameMsMax = std::max(_stats.frameMsMax, frameMs);
  ++_stats.frames;
  if (engine::Time::realtimeSinceStartup() > 1.0) {
    _steadyAllocations += allocations;
    ++_steadyFrames;
  }
}

HeadlessRunStats RunStatsTally::Finish() const {
  HeadlessRunStats stats = _stats;
  stats.wallTimeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _runStart).count();
  stats.gameTimeSeconds = engine::Time::time();
  // A run that ended before its first step reports 0 instead of dividing by zero.
  stats.frameMsMean = stats.frames > 0 ? _totalMs / static_cast<double>(stats.frames) : 0.0;
  stats.allocationsPerFrame =
      _steadyFrames > 0 ? static_cast<double>(_steadyAllocations) / static_cast<double>(_steadyFrames) : 0.0;
  return stats;
}

HeadlessRunStats RunHeadless(engine::World& world, const HeadlessLoopSettings& settings,
                             const std::function<bool()>& shouldStop) {
  using Clock = std::chrono::steady_clock;
  RunStatsTally tally;
  std::int64_t frames = 0;
  while (!engine::Application::quitRequested() && (settings.maxFrames <= 0 || frames < settings.maxFrames)) {
    if (shouldStop && shouldStop()) break;
    // Computed from the frame count, not summed step by step, so rounding does not build up: with
    // 90 frames done at 1/60 s it passes 1.5 s.
    if (settings.beforeFrame) settings.beforeFrame(static_cast<double>(frames) * settings.step);
    auto* input = world.GetService<HeadlessInput>();
    // PlayAppEvents also advances the script's frame while paused; without that a scripted Resume
    // would never come due.
    const bool runs = input ? input->PlayAppEvents(world) : !world.applicationPaused();
    if (engine::Application::quitRequested()) break;
    ++frames;
    if (!runs) continue;
    const std::uint64_t allocsBefore = engine::HeapAllocationCount();
    const auto frameStart = Clock::now();
    world.Step(settings.step);
    const auto frameEnd = Clock::now();
    const std::uint64_t made = engine::HeapAllocationCount() - allocsBefore;
    const double ms = std::chrono::duration<double, std::milli>(frameEnd - frameStart).count();
    tally.Add(ms, made);
    if (settings.afterFrame) settings.afterFrame({ms, made});
  }
  return tally.Finish();
}

}  // namespace vowline::backends
