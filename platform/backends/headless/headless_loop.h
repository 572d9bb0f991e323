#pragma once
// The headless backend's frame loop: no window, no renderer, a fixed time step, as fast as the CPU
// allows. A run is reproducible frame by frame for the same seed, content and flags.

#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/engine/world.h"

namespace vowline::backends {

struct HeadlessFrameSample {
  double ms = 0.0;                // real time the frame took
  std::uint64_t allocations = 0;  // heap allocations made in it
};

// The application's lifecycle: before each frame the loop sends the frame's application events (the
// `beforeFrame` hook's, then those of the world's HeadlessInput script). A quit ends the run before
// the frame; while the world's application is paused a frame passes without a step, as a minimised
// window steps nothing. Paused frames count toward maxFrames, so a run paused to its end still ends,
// but not in the run's figures, which are those of the frames the world ran.
struct HeadlessLoopSettings {
  double step = 1.0 / 60.0;    // real seconds per frame, paused or not
  std::int64_t maxFrames = 0;  // 0: until the application quits or `shouldStop` says so
  // Called before every frame with the real seconds of the run before it (frames so far times the
  // step), to send application events.
  std::function<void(double runSeconds)> beforeFrame;
  // Called after every frame, outside its timing and allocation count.
  std::function<void(const HeadlessFrameSample&)> afterFrame;
};

struct HeadlessRunStats {
  std::int64_t frames = 0;
  double gameTimeSeconds = 0.0;
  double wallTimeSeconds = 0.0;
  double frameMsMean = 0.0;
  double frameMsMax = 0.0;
  // Mean heap allocations per frame, counting only frames after the first second of real time.
  double allocationsPerFrame = 0.0;
};

// Sums frames into the figures above; a window run's loop uses it as well, so both report alike.
class RunStatsTally {
 public:
  RunStatsTally();
  void Add(double frameMs, std::uint64_t allocations);
  // The figures so far, with the wall time since construction.
  HeadlessRunStats Finish() const;

 private:
  std::chrono::steady_clock::time_point _runStart;
  HeadlessRunStats _stats;
  double _totalMs = 0.0;
  std::uint64_t _steadyAllocations = 0;
  std::int64_t _steadyFrames = 0;
};

HeadlessRunStats RunHeadless(engine::World& world, const HeadlessLoopSettings& settings,
                             const std::function<bool()>& shouldStop = {});

}  // namespace vowline::backends
