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
  static float timeScale() { return _timeScale; }
  // Negative or non-finite scales are refused with a warning; the scale stays as it was.
  static void SetTimeScale(float scale);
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
};

}  // namespace vowline::engine
