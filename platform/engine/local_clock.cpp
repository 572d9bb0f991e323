#include "platform/engine/local_clock.h"

#include <ctime>

namespace vowline::engine {

namespace {

// 0001-01-01 to 1970-01-01 in days: where the system clock counts from, on the tick calendar.
constexpr std::int64_t kUnixEpochTicks = 719'162LL * 86'400 * LocalClock::kTicksPerSecond;

// Days from 1970-01-01 to a civil date (proleptic Gregorian), for turning broken-down times back
// into a count without timegm, which not every platform has.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146'097 + static_cast<std::int64_t>(doe) - 719'468;
}

std::int64_t SecondsOf(const std::tm& t) {
  return DaysFromCivil(t.tm_year + 1900LL, static_cast<unsigned>(t.tm_mon + 1),
                       static_cast<unsigned>(t.tm_mday)) *
             86'400 +
         t.tm_hour * 3'600 + t.tm_min * 60 + t.tm_sec;
}

// Local minus universal time at `now`, in seconds. The re-entrant calls fill our own buffers, so
// nothing is shared and nothing allocated once the zone has been read.
std::int64_t LocalOffsetSeconds(std::time_t now) {
  std::tm local{};
  std::tm utc{};
#if defined(_WIN32)
  if (localtime_s(&local, &now) != 0 || gmtime_s(&utc, &now) != 0) return 0;
#else
  if (localtime_r(&now, &local) == nullptr || gmtime_r(&now, &utc) == nullptr) return 0;
#endif
  return SecondsOf(local) - SecondsOf(utc);
}

}  // namespace

std::int64_t LocalClock::DeviceNow() {
  const auto sinceEpoch =
      std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
  const std::time_t seconds = static_cast<std::time_t>(sinceEpoch.count() / kTicksPerSecond);
  return kUnixEpochTicks + sinceEpoch.count() + LocalOffsetSeconds(seconds) * kTicksPerSecond;
}

std::int64_t LocalClock::Now() { return _fixed ? _fixedTicks : DeviceNow() + _offsetTicks; }

void LocalClock::SetFixed(std::int64_t localTicks) {
  _fixed = true;
  _fixedTicks = localTicks;
}

void LocalClock::Advance(Ticks by) {
  if (_fixed) {
    _fixedTicks += by.count();
  } else {
    _offsetTicks += by.count();
  }
}

void LocalClock::UseDevice() {
  _fixed = false;
  _fixedTicks = 0;
  _offsetTicks = 0;
}

}  // namespace vowline::engine
