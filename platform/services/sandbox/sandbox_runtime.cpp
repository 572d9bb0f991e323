#include "platform/services/sandbox/sandbox_runtime.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/engine/random.h"
#include "platform/engine/time.h"

namespace vowline::services::sandbox {

SandboxRuntime::SandboxRuntime(engine::World& world, std::filesystem::path eventLogFile,
                               std::optional<WallClock::time_point> clockStart)
    : _world(&world),
      _log(std::move(eventLogFile)),
      _clockStart(clockStart.value_or(WallClock::now())),
      _realtimeAtStart(engine::Time::realtimeSinceStartup()),
      _hook(world.AddPhaseHook(engine::FramePhase::Physics, [this] { RunFrame(); })) {}

SandboxRuntime::~SandboxRuntime() {
  _world->RemovePhaseHook(_hook);
  _log.Flush();
}

void SandboxRuntime::RunFrame() {
  _scheduler.RunDue();
  _log.Flush();
}

WallClock::time_point SandboxRuntime::Now() const {
  const double elapsed = engine::Time::realtimeSinceStartup() - _realtimeAtStart;
  // Rounded, not cut: 90 frames of 1/60 s sum to a hair under 1.5 s.
  return _clockStart + std::chrono::round<WallClock::duration>(std::chrono::duration<double>(elapsed));
}

bool Chance(double rate) {
  if (rate >= 1.0) return true;
  if (!(rate > 0.0)) return false;
  return static_cast<double>(engine::Random::Value()) < rate;
}

std::string IsoTime(WallClock::time_point time) {
  using namespace std::chrono;
  const auto ms = floor<milliseconds>(time);
  const auto day = floor<days>(ms);
  const year_month_day date{day};
  const hh_mm_ss clock{ms - day};
  char text[32];
  std::snprintf(text, sizeof(text), "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
  return text;
}

}  // namespace vowline::services::sandbox
