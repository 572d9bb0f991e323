#pragma once
// The device's local wall clock: the date and time its owner reads on it, as ticks of 100 ns since
// 0001-01-01 00:00 (the calendar count the utilities' DateTime uses), time zone and summer time
// applied. Game time and real time (time.h) are durations since start-up; this is what a countdown
// to a calendar moment reads.
//
// Tests and tools fix it: SetFixed stands the clock at a moment, Advance moves it (a fixed clock
// from where it stands, the device's clock by a growing offset), UseDevice goes back to the plain
// device clock. Reading it allocates nothing, so a widget may read it every frame.

#include <chrono>
#include <cstdint>
#include <ratio>

namespace vowline::engine {

class LocalClock {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;

  // Local ticks now.
  static std::int64_t Now();

  static void SetFixed(std::int64_t localTicks);
  static void Advance(Ticks by);
  static void UseDevice();
  static bool IsFixed() { return _fixed; }

 private:
  static std::int64_t DeviceNow();

  static inline bool _fixed = false;
  static inline std::int64_t _fixedTicks = 0;
  static inline std::int64_t _offsetTicks = 0;
};

}  // namespace vowline::engine
