#include "utilities/date_time.h"

#include <chrono>
#include <ctime>

namespace vowline::utilities {
namespace {

constexpr std::uint64_t kKindShift = 62;
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << kKindShift) - 1;
constexpr std::uint64_t kLocalBit = std::uint64_t{1} << 63;
// Packed local ticks wrap around here: a universal time just before 0001-01-01 (a local time early on
// the first day, east of Greenwich) is stored at the top of the 62-bit range.
constexpr std::int64_t kTicksCeiling = std::int64_t{1} << kKindShift;

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
constexpr std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<std::int64_t>(year - era * 400);
  const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146'097 + dayOfEra - 719'468;
}

constexpr bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

constexpr int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::int64_t SecondsOf(const std::tm& t) {
  return DaysFromCivil(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday) * 86'400 + t.tm_hour * 3'600 +
         t.tm_min * 60 + t.tm_sec;
}

}  // namespace

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                                            DateTimeKind kind) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  const std::int64_t seconds = hour * 3'600 + minute * 60 + second;
  return DateTime(
      kUnixEpochTicks + DaysFromCivil(year, month, day) * kTicksPerDay + seconds * kTicksPerSecond, kind);
}

DateTime DateTime::UtcNow() {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
  const auto sinceEpoch =
      std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
  return DateTime(kUnixEpochTicks + sinceEpoch.count(), DateTimeKind::Utc);
}

DateTime DateTime::Now() { return DateTime(UtcNow().Ticks() + LocalUtcOffsetTicks(), DateTimeKind::Local); }

std::int64_t DateTime::LocalUtcOffsetTicks() {
  const std::time_t now = std::time(nullptr);
  // Both calls share one static buffer; copy each result before the next call.
  const std::tm* local = std::localtime(&now);
  if (local == nullptr) return 0;
  const std::tm localFields = *local;
  const std::tm* utc = std::gmtime(&now);
  if (utc == nullptr) return 0;
  return (SecondsOf(localFields) - SecondsOf(*utc)) * kTicksPerSecond;
}

std::int64_t DateTime::ToBinary(std::int64_t localOffsetTicks) const {
  if (_kind == DateTimeKind::Local) {
    std::int64_t universal = _ticks - localOffsetTicks;
    if (universal < 0) universal += kTicksCeiling;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(universal) | kLocalBit);
  }
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(_ticks) |
                                   (static_cast<std::uint64_t>(_kind) << kKindShift));
}

std::optional<DateTime> DateTime::FromBinary(std::int64_t data, std::int64_t localOffsetTicks) {
  const auto bits = static_cast<std::uint64_t>(data);
  auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
  if ((bits & kLocalBit) != 0) {
    if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    ticks += localOffsetTicks;
    // A local time that falls just before the calendar's start is read as the same time of day on
    // its first day rather than refused.
    if (ticks < 0) ticks += kTicksPerDay;
    if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
    return DateTime(ticks, DateTimeKind::Local);
  }
  if (ticks > kMaxTicks) return std::nullopt;
  return DateTime(ticks, static_cast<DateTimeKind>(bits >> kKindShift));
}

}  // namespace vowline::utilities
