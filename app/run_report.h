#pragma once
// The figures of a run beyond the frame loop's own: how play frames allocate, how long level
// builds take, the slow tail of frame times, memory and draw calls at their peak. The loop hands it
// every frame; it allocates nothing after construction, so watching a run does not change it.
//
// A play frame began and ended in the Gameplay state and built no level in between: the frames in
// which a player steers, and which must not allocate.

#include <chrono>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/world.h"

namespace vowline::game {
class LevelManager;
}

namespace vowline::app {

class RunRecorder {
 public:
  using Clock = std::chrono::steady_clock;
  // `startedAt` is when the process began its work, the zero of first_frame_ms.
  explicit RunRecorder(engine::World& world, Clock::time_point startedAt = Clock::now());
  ~RunRecorder();
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  // After each frame: its real time, the heap allocations made in it, the draw calls it cost and
  // whether it was drawn (a window may step a frame without drawing it).
  void AfterFrame(double frameMs, std::uint64_t allocations, std::uint32_t drawCalls, bool drawn = true);

  // Adds play_allocations_per_frame, allocating_play_frames, level_build_ms_max,
  // first_level_build_ms, first_frame_ms, frame_ms_p99, peak_rss_mb and draw_calls_max.
  void AddTo(nlohmann::json& report) const;

  double FrameMsPercentile(double fraction) const;

 private:
  void WatchLevelManager();
  void LevelManager_OnLevelBuilt(double ms);

  engine::World& _world;
  Clock::time_point _startedAt;
  double _firstFrameMs = -1.0;
  engine::Ref<game::LevelManager> _levelManager;
  bool _lookedForLevelManager = false;
  bool _wasPlaying = false;
  std::uint64_t _builds = 0;
  std::uint64_t _buildsAtFrameStart = 0;
  double _firstBuildMs = -1.0;
  double _maxBuildMs = 0.0;
  std::uint64_t _playFrames = 0;
  std::uint64_t _playAllocations = 0;
  std::uint64_t _allocatingPlayFrames = 0;
  std::uint32_t _maxDrawCalls = 0;
  std::uint64_t _frames = 0;
  double _maxFrameMs = 0.0;
  // Frame times in fixed-width buckets, so the percentile needs no per-frame storage.
  std::vector<std::uint32_t> _frameMsBuckets;
};

// The largest resident set the process has had, in megabytes; 0 where the system does not say.
double PeakResidentMegabytes();

}  // namespace vowline::app
