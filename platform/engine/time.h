#pragma once
// Game time and real time. The world advances both once per frame: game time by the frame's real
// delta times timeScale, real time by the real delta alone. Everything reads them through Time.

#include <cstdint>

namespace vowline::engine {

class Time {
 public:
  static double time() { return _time; }
  static float deltaTime() { return _deltaTime; }
  static double unscaledTime() { return _unscaledTime; }
  static float unscaledDeltaTime() { return _unscaledDeltaTime; }
  static double realtimeSinceStartup() { return _unscaledTime; }
  static std::int64_t frameCount() { return _frameCount; }
  // 0 while a hold is in place (see HoldTimeScale), else the scale last set.
  static float timeScale() { return _holds > 0 ? 0.0f : _timeScale; }
  // Negative or non-finite scales are refused with a warning; the scale stays as it was. Set during
  // a hold, the scale waits until the last hold is released.
  static void SetTimeScale(float scale);
  // Stops game time until every hold is released, for screens that cover the game (an ad). Whatever
  // the game sets meanwhile is kept and applies on release, so a hold never undoes a pause or a
  // slow-down the game asked for while it lasted.
  static void HoldTimeScale() { ++_holds; }
  static void ReleaseTimeScale() {
    if (_holds > 0) --_holds;
  }
  static bool IsTimeScaleHeld() { return _holds > 0; }
  // The game time a frame of `realDelta` seconds would reach at the current scale: a loop that
  // must know ahead whether a moment falls in the coming frame asks this.
  static double TimeAfter(double realDelta);
  // Longest game-time step of one frame, so a stall (breakpoint, suspended app) is not a teleport.
  static constexpr float maximumDeltaTime = 1.0f / 3.0f;

 private:
  friend class World;
  static void Reset();
  static void Advance(double realDelta);

  static inline double _time = 0.0;
  static inline float _deltaTime = 0.0f;
  static inline double _unscaledTime = 0.0;
  static inline float _unscaledDeltaTime = 0.0f;
  static inline std::int64_t _frameCount = 0;
  static inline float _timeScale = 1.0f;
  static inline int _holds = 0;
};

}  // namespace vowline::engine
