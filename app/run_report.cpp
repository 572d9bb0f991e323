/*
 * Folds each frame's time, allocations and draw calls into running totals, maxima and a histogram,
 * and turns them into JSON figures on request. Level builds arrive on another path, through the
 * level manager's event, and AfterFrame compares the build count between calls to keep building
 * frames out of the play figures. The subscription is made during the first AfterFrame and taken
 * back in the destructor. AddTo reads the state without resetting it.
 */
#include "app/run_report.h"

#include <algorithm>
#include <cmath>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"

namespace vowline::app {
namespace {

// Also the resolution of the percentile, which answers with a bucket's upper edge: 16.67 ms lands
// in bucket 333 and reads back as 16.70.
constexpr double kBucketMs = 0.05;
constexpr std::size_t kBuckets = 40000;  // up to 2 s a frame; slower frames share the last bucket

bool InGameplay() {
  const game::GameManager* manager = game::GameManager::Instance();
  return manager && manager->CurrentGameState() == game::GameState::Gameplay;
}

}  // namespace

RunRecorder::RunRecorder(engine::World& world, Clock::time_point startedAt)
    : _world(world), _startedAt(startedAt), _frameMsBuckets(kBuckets, 0) {}

RunRecorder::~RunRecorder() {
  if (game::LevelManager* manager = _levelManager.Get()) manager->OnLevelBuilt.UnsubscribeOwner(this);
}

void RunRecorder::WatchLevelManager() {
  if (_lookedForLevelManager) return;
  // Set before the search, so a miss is as final as a find.
  _lookedForLevelManager = true;
  game::LevelManager* manager = _world.FindObjectOfType<game::LevelManager>(true);
  if (!manager) return;
  _levelManager = manager;
  manager->OnLevelBuilt.Subscribe(this, &RunRecorder::LevelManager_OnLevelBuilt);
}

void RunRecorder::LevelManager_OnLevelBuilt(double ms) {
  ++_builds;
  if (_firstBuildMs < 0.0) _firstBuildMs = ms;
  _maxBuildMs = std::max(_maxBuildMs, ms);
}

void RunRecorder::AfterFrame(double frameMs, std::uint64_t allocations, std::uint32_t drawCalls, bool drawn) {
  if (_firstFrameMs < 0.0 && drawn) {
    _firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - _startedAt).count();
  }
  const bool playing = InGameplay();
  // The frame that enters Gameplay is left out because the previous call ended outside it, and the
  // frame that leaves it because this one does.
  if (_wasPlaying && playing && _builds == _buildsAtFrameStart) {
    ++_playFrames;
    _playAllocations += allocations;
    if (allocations != 0) ++_allocatingPlayFrames;
  }
  _wasPlaying = playing;
  // The scene is in before the first frame and builds its first level later, so one look after the
  // first frame finds the level manager before any build; a scene without one is not searched again
  // every frame.
  WatchLevelManager();
  _buildsAtFrameStart = _builds;

  ++_frames;
  _maxFrameMs = std::max(_maxFrameMs, frameMs);
  // A time that is not finite or not positive has no usable index, so it counts in bucket 0.
  const double slot = std::isfinite(frameMs) && frameMs > 0.0 ? frameMs / kBucketMs : 0.0;
  ++_frameMsBuckets[std::min(static_cast<std::size_t>(slot), kBuckets - 1)];
  _maxDrawCalls = std::max(_maxDrawCalls, drawCalls);
}

double RunRecorder::FrameMsPercentile(double fraction) const {
  if (_frames == 0) return 0.0;
  // Nearest rank: for 0.99 of 250 frames, 247.5 rounds up to 248, and the answer is the bucket
  // where the running count reaches 248.
  const auto wanted = static_cast<std::uint64_t>(std::ceil(fraction * static_cast<double>(_frames)));
  std::uint64_t seen = 0;
  for (std::size_t i = 0; i < _frameMsBuckets.size(); ++i) {
    seen += _frameMsBuckets[i];
    if (seen >= std::max<std::uint64_t>(wanted, 1)) {
      // The last bucket is open-ended: only the maximum bounds it.
      if (i + 1 == _frameMsBuckets.size()) return _maxFrameMs;
      // The cap keeps a percentile from exceeding the maximum: a lone 16.67 ms frame gives 16.67,
      // not 16.70.
      return std::min(static_cast<double>(i + 1) * kBucketMs, _maxFrameMs);
    }
  }
  return _maxFrameMs;
}

void RunRecorder::AddTo(nlohmann::json& report) const {
  report["play_allocations_per_frame"] =
      _playFrames > 0 ? static_cast<double>(_playAllocations) / static_cast<double>(_playFrames) : 0.0;
  report["allocating_play_frames"] = _allocatingPlayFrames;
  report["play_frames"] = _playFrames;
  report["level_build_ms_max"] = _maxBuildMs;
  // Zero is a valid time, so the negative start value marks "none yet" and becomes null in the
  // report.
  report["first_level_build_ms"] = _firstBuildMs >= 0.0 ? nlohmann::json(_firstBuildMs) : nlohmann::json();
  report["first_frame_ms"] = _firstFrameMs >= 0.0 ? nlohmann::json(_firstFrameMs) : nlohmann::json();
  report["frame_ms_p99"] = FrameMsPercentile(0.99);
  report["peak_rss_mb"] = PeakResidentMegabytes();
  report["draw_calls_max"] = _maxDrawCalls;
}

double PeakResidentMegabytes() {
#if defined(__unix__) || defined(__APPLE__)
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
#if defined(__APPLE__)
  return static_cast<double>(usage.ru_maxrss) / (1024.0 * 1024.0);  // bytes there
#else
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes here
#endif
#else
  return 0.0;
#endif
}

}  // namespace vowline::app
