/*
 * Advances the game and real clocks by one frame and serves both to routines through
 * routine_detail. TimeAfter shares GameDelta with Advance but stores nothing, so its forecast
 * holds while the delta and scale stay the same. Negative, zero or non-finite deltas count as
 * zero, though Advance still counts the frame.
 */
#include "platform/engine/time.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/routine.h"

namespace vowline::engine {

void Time::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0.0f) {
    Log::Warning("Time scale must be a finite value of zero or more; ignoring " + std::to_string(scale));
    return;
  }
  _timeScale = scale;
}

void Time::Reset() {
  _time = 0.0;
  _deltaTime = 0.0f;
  _unscaledTime = 0.0;
  _unscaledDeltaTime = 0.0f;
  _frameCount = 0;
  _timeScale = 1.0f;
  _holds = 0;
}

namespace {
double Sanitised(double realDelta) { return std::isfinite(realDelta) && realDelta > 0.0 ? realDelta : 0.0; }
double GameDelta(double realDelta, float scale) {
  // The cap comes before the scale: a 2 s stall at scale 0.5 moves game time by 1/6 s, while real
  // time takes the full 2 s.
  return std::min(Sanitised(realDelta), static_cast<double>(Time::maximumDeltaTime)) * scale;
}
}  // namespace

double Time::TimeAfter(double realDelta) { return _time + GameDelta(realDelta, timeScale()); }

void Time::Advance(double realDelta) {
  realDelta = Sanitised(realDelta);
  ++_frameCount;
  _unscaledDeltaTime = static_cast<float>(realDelta);
  _unscaledTime += realDelta;
  const double gameDelta = GameDelta(realDelta, timeScale());
  _deltaTime = static_cast<float>(gameDelta);
  _time += gameDelta;
}

namespace routine_detail {
std::int64_t FrameCount() { return Time::frameCount(); }
double GameTime() { return Time::time(); }
double RealTime() { return Time::realtimeSinceStartup(); }
}  // namespace routine_detail

}  // namespace vowline::engine
