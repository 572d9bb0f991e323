/*
 * Checks the time rules behind the quiet period on plain tick counts: whether a moment is inside
 * the quiet hours and how long they still last, whether it is in the spread that follows them, the
 * random delay within that spread, and the text form of a time. The marketing fixture is used for
 * its log, where unreadable hours must leave a single warning.
 */
#include "marketing/adapters/device/quiet_period.h"

#include <gtest/gtest.h>

#include "tests/marketing/marketing_test.h"

namespace vowline::marketing::testing {
namespace {

namespace qp = quiet_period;
using utilities::DateTime;

constexpr std::int64_t kMinute = 60 * DateTime::kTicksPerSecond;

std::int64_t At(int day, int hour, int minute, int second = 0) {
  return DateTime::FromCivil(2024, 3, day, hour, minute, second)->Ticks();
}

// Notifications end at endHour and start again at startHour, so the quiet window runs from the
// first to the second. The remaining minutes count up to startHour: 03:30 in 0100-0800 leaves 270.
struct RestrictCase {
  const char* endHour;
  const char* startHour;
  int day, hour, minute;
  bool inside;
  std::int64_t remainingMinutes;
};

class QuietPeriodTest : public MarketingTest {};

TEST_F(QuietPeriodTest, InsideRestrictTimeAtBothEndsAndOverMidnight) {
  // The row for the 1st also crosses a month: its window began at 22:00 on 29 February, so
  // midnight leaves 480 minutes.
  const RestrictCase cases[] = {
      {"0100", "0800", 10, 3, 30, true, 270},
      {"0100", "0800", 10, 1, 0, true, 420},
      {"0100", "0800", 10, 8, 0, true, 0},
      {"0100", "0800", 10, 0, 59, false, 0},
      {"0100", "0800", 10, 8, 1, false, 0},
      {"2300", "0700", 10, 23, 30, true, 450},
      {"2300", "0700", 10, 22, 59, false, 0},
      {"2300", "0700", 10, 7, 1, false, 0},
      // A window that began the evening before still covers the early morning.
      {"2300", "0700", 10, 6, 0, true, 60},
      {"2200", "0800", 10, 2, 0, true, 360},
      {"2200", "0800", 1, 0, 0, true, 480},
      {" 0100 ", "0800", 10, 3, 0, true, 300},
  };
  for (const RestrictCase& c : cases) {
    // Starts at a value no row expects, so a call that leaves it unset outside the window fails.
    std::int64_t remaining = -1;
    EXPECT_EQ(qp::IsInsideRestrictTime(At(c.day, c.hour, c.minute), c.endHour, c.startHour, remaining),
              c.inside)
        << c.endHour << "-" << c.startHour << " at " << c.hour << ":" << c.minute;
    EXPECT_EQ(remaining, c.remainingMinutes * kMinute) << c.endHour << "-" << c.startHour << " at " << c.hour;
  }
}

TEST_F(QuietPeriodTest, HoursThatDoNotParseKeepTheDefaultsWithOneLine) {
  for (const char* bad : {"8", "2460", "0872", "08:00", "abcd", ""}) {
    log.Clear();
    std::int64_t remaining = 0;
    // With the default 0100-0800, 03:00 stays quiet instead of the period switching off.
    EXPECT_TRUE(qp::IsInsideRestrictTime(At(10, 3, 0), "0100", bad, remaining)) << bad;
    EXPECT_EQ(remaining, 300 * kMinute) << bad;
    EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 1u) << bad;
  }
}

// The width may be a fraction: 1.5 hours after 0800 ends at 09:30:00 exactly. With a width of zero
// only 08:00:00 itself is inside.
TEST_F(QuietPeriodTest, InsideAddMaxHoursIncludesBothEnds) {
  const struct {
    int hour, minute, second;
    float addMaxHours;
    bool inside;
  } cases[] = {{8, 0, 0, 2, true}, {10, 0, 0, 2, true}, {10, 0, 1, 2, false},   {7, 59, 59, 2, false},
               {8, 0, 0, 0, true}, {8, 0, 1, 0, false}, {9, 30, 0, 1.5f, true}, {9, 30, 1, 1.5f, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(qp::IsInsideAddMaxHours(At(10, c.hour, c.minute, c.second), "0800", c.addMaxHours), c.inside)
        << c.hour << ":" << c.minute << ":" << c.second << " +" << c.addMaxHours;
  }
}

TEST_F(QuietPeriodTest, RandomSpreadStaysInWholeSecondsWithinTheWidth) {
  EXPECT_EQ(qp::GetAddRandomTicks(0), 0);
  for (int i = 0; i < 200; ++i) {
    const std::int64_t spread = qp::GetAddRandomTicks(2);
    EXPECT_GE(spread, 0);
    // Two hours are 7200 seconds, and the full width is allowed.
    EXPECT_LE(spread, 7200 * DateTime::kTicksPerSecond);
    EXPECT_EQ(spread % DateTime::kTicksPerSecond, 0);
  }
}

TEST_F(QuietPeriodTest, InvariantFormsRoundTrip) {
  const std::int64_t ticks = At(5, 9, 7, 3);
  EXPECT_EQ(qp::FormatInvariant(ticks), "2024-03-05 09:07:03");
  EXPECT_EQ(qp::ParseInvariant("2024-03-05 09:07:03"), ticks);
  // A fraction of a second is read, here half a second of ticks, but a point without digits after
  // it is refused below.
  EXPECT_EQ(qp::ParseInvariant("2024-03-05T09:07:03.5"), ticks + DateTime::kTicksPerSecond / 2);
  for (const char* bad :
       {"2024-02-30 00:00:00", "2024-3-05 09:07:03", "05/03/2024 09:07", "2024-03-05 09:07:03."})
    EXPECT_FALSE(qp::ParseInvariant(bad)) << bad;
}

}  // namespace
}  // namespace vowline::marketing::testing
