#include "utilities/date_time.h"

#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

namespace vowline::utilities {
namespace {

constexpr std::int64_t kHour = 3'600 * DateTime::kTicksPerSecond;
constexpr std::int64_t kUtcBit = std::int64_t{1} << 62;
constexpr std::uint64_t kLocalBit = std::uint64_t{1} << 63;

DateTime Civil(int year, int month, int day, int hour, int minute, DateTimeKind kind) {
  const std::optional<DateTime> value = DateTime::FromCivil(year, month, day, hour, minute, 0, kind);
  EXPECT_TRUE(value.has_value());
  return value.value_or(DateTime());
}

TEST(DateTimeTest, CivilDatesCountTicksFromTheFirstDayOfYearOne) {
  EXPECT_EQ(Civil(1, 1, 1, 0, 0, DateTimeKind::Unspecified).Ticks(), 0);
  EXPECT_EQ(Civil(1970, 1, 1, 0, 0, DateTimeKind::Utc).Ticks(), DateTime::kUnixEpochTicks);
  EXPECT_EQ(Civil(1970, 1, 1, 0, 0, DateTimeKind::Utc).Ticks(), 621'355'968'000'000'000);
  EXPECT_EQ(Civil(2020, 1, 1, 0, 0, DateTimeKind::Utc).Ticks(), 637'134'336'000'000'000);
  EXPECT_EQ(Civil(2024, 2, 29, 12, 30, DateTimeKind::Utc).Ticks(),
            Civil(2024, 2, 28, 12, 30, DateTimeKind::Utc).Ticks() + DateTime::kTicksPerDay);
  EXPECT_EQ(DateTime::FromCivil(9999, 12, 31, 23, 59, 59)->Ticks(), DateTime::kMaxTicks - 9'999'999);

  const int invalid[][6] = {{0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {2023, 2, 29, 0, 0, 0},
                            {1900, 2, 29, 0, 0, 0}, {2023, 13, 1, 0, 0, 0}, {2023, 4, 31, 0, 0, 0},
                            {2023, 1, 1, 24, 0, 0}, {2023, 1, 1, 0, 60, 0}, {2023, 1, 1, 0, 0, -1}};
  for (const auto& f : invalid) {
    EXPECT_FALSE(DateTime::FromCivil(f[0], f[1], f[2], f[3], f[4], f[5]).has_value())
        << f[0] << "-" << f[1] << "-" << f[2] << " " << f[3] << ":" << f[4] << ":" << f[5];
  }
}

TEST(DateTimeTest, PackedFormHoldsTheKindInTheTopBits) {
  const DateTime utc = Civil(2020, 1, 1, 0, 0, DateTimeKind::Utc);
  EXPECT_EQ(utc.ToBinary(0), 5'248'820'354'427'387'904);  // 637134336000000000 | 1 << 62
  const DateTime unspecified(utc.Ticks());
  EXPECT_EQ(unspecified.ToBinary(0), utc.Ticks());

  // A local time is packed as universal ticks, whatever the zone.
  const DateTime local = Civil(2020, 1, 1, 2, 0, DateTimeKind::Local);
  const auto packed = static_cast<std::uint64_t>(local.ToBinary(2 * kHour));
  EXPECT_EQ(packed, static_cast<std::uint64_t>(utc.Ticks()) | kLocalBit);

  // Half an hour into year one, two hours east of Greenwich, the universal time falls before the
  // calendar: it wraps to the top of the 62-bit range and comes back as the same local time.
  const DateTime early = Civil(1, 1, 1, 0, 30, DateTimeKind::Local);
  const auto wrapped = static_cast<std::uint64_t>(early.ToBinary(2 * kHour));
  EXPECT_EQ(wrapped & ~kLocalBit, static_cast<std::uint64_t>(kUtcBit - (90 * kHour / 60)));
  EXPECT_EQ(DateTime::FromBinary(static_cast<std::int64_t>(wrapped), 2 * kHour), early);
}

TEST(DateTimeTest, UnpackingRestoresEachKind) {
  const std::int64_t offsets[] = {0, 2 * kHour, -5 * kHour, 13 * kHour};
  const DateTime values[] = {Civil(2020, 6, 1, 8, 15, DateTimeKind::Utc),
                             Civil(1999, 12, 31, 23, 59, DateTimeKind::Unspecified),
                             Civil(2031, 3, 30, 1, 30, DateTimeKind::Local), DateTime(0, DateTimeKind::Local),
                             DateTime(DateTime::kMaxTicks, DateTimeKind::Utc)};
  for (const std::int64_t offset : offsets) {
    for (const DateTime& value : values) {
      EXPECT_EQ(DateTime::FromBinary(value.ToBinary(offset), offset), value)
          << value.Ticks() << " kind " << static_cast<int>(value.Kind()) << " offset " << offset;
    }
  }
  // A local time read in another zone names the same instant there.
  const DateTime local = Civil(2020, 6, 1, 12, 0, DateTimeKind::Local);
  EXPECT_EQ(DateTime::FromBinary(local.ToBinary(2 * kHour), -1 * kHour),
            Civil(2020, 6, 1, 9, 0, DateTimeKind::Local));
  // The fourth kind (a local time in a repeated hour) is local too.
  const auto ambiguous =
      static_cast<std::int64_t>(static_cast<std::uint64_t>(local.ToBinary(0)) | (kLocalBit >> 1));
  EXPECT_EQ(DateTime::FromBinary(ambiguous, 0), local);
}

TEST(DateTimeTest, PackedTicksOutsideTheCalendarAreRefused) {
  EXPECT_FALSE(DateTime::FromBinary(DateTime::kMaxTicks + 1, 0).has_value());
  EXPECT_FALSE(DateTime::FromBinary(kUtcBit | (DateTime::kMaxTicks + 1), 0).has_value());
  // Universal ticks at the very end read with a positive offset run past the last day.
  const DateTime last(DateTime::kMaxTicks, DateTimeKind::Local);
  EXPECT_FALSE(DateTime::FromBinary(last.ToBinary(0), kHour).has_value());
  // Out-of-range ticks given to the constructor are clamped.
  EXPECT_EQ(DateTime(-5).Ticks(), 0);
  EXPECT_EQ(DateTime(DateTime::kMaxTicks + 5).Ticks(), DateTime::kMaxTicks);
}

TEST(DateTimeTest, NowIsUniversalTimePlusTheLocalOffset) {
  const DateTime utc = DateTime::UtcNow();
  const DateTime local = DateTime::Now();
  EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_GT(utc.Ticks(), Civil(2020, 1, 1, 0, 0, DateTimeKind::Utc).Ticks());
  const std::int64_t drift = local.Ticks() - utc.Ticks() - DateTime::LocalUtcOffsetTicks();
  EXPECT_GE(drift, 0);
  EXPECT_LT(drift, 60 * DateTime::kTicksPerSecond);
}

}  // namespace
}  // namespace vowline::utilities
