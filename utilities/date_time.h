#pragma once
// A calendar instant: ticks of 100 nanoseconds since 0001-01-01 00:00 (proleptic Gregorian
// calendar), tagged as universal time, local time or unspecified.
//
// Saves keep it in a 64-bit packed form: the top two bits hold the kind (0 unspecified, 1 universal,
// 2 local), the other 62 the ticks. A local time is packed as its universal ticks, so a save moved
// to another time zone still names the same instant; unpacking turns it back into local time with
// the offset in force at that moment. Every conversion that needs the offset has an overload that
// takes it, for callers (and tests) that must not depend on the device's zone.

#include <cstdint>
#include <optional>

namespace vowline::utilities {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  // 9999-12-31 23:59:59.9999999, the last representable instant.
  static constexpr std::int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;
  // 1970-01-01 00:00, where the system clock counts from.
  static constexpr std::int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;

  constexpr DateTime() = default;
  // Ticks outside [0, kMaxTicks] are clamped into it.
  constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
      : _ticks(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks)), _kind(kind) {}
  // From calendar fields; none when they name no valid instant (month 13, 30 February, hour 24...).
  static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, DateTimeKind kind = DateTimeKind::Unspecified);

  static DateTime UtcNow();
  static DateTime Now();
  // Local time minus universal time, now, in ticks.
  static std::int64_t LocalUtcOffsetTicks();

  constexpr std::int64_t Ticks() const { return _ticks; }
  constexpr DateTimeKind Kind() const { return _kind; }

  std::int64_t ToBinary() const { return ToBinary(LocalUtcOffsetTicks()); }
  std::int64_t ToBinary(std::int64_t localOffsetTicks) const;
  // None when the ticks lie outside the calendar.
  static std::optional<DateTime> FromBinary(std::int64_t data) {
    return FromBinary(data, LocalUtcOffsetTicks());
  }
  static std::optional<DateTime> FromBinary(std::int64_t data, std::int64_t localOffsetTicks);

  friend constexpr bool operator==(const DateTime&, const DateTime&) = default;

 private:
  std::int64_t _ticks = 0;
  DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace vowline::utilities
