// The schedule window on a fixed clock: the quiet period at both ends, over midnight (the evening
// part and the early hours that belong to the period begun the evening before), hours that do not
// parse, the window after the quiet period, the random spread and stored values winning.

#include "marketing/notification/notification_period_time.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "marketing/core/marketing_settings.h"
#include "platform/engine/preferences.h"
#include "platform/engine/random.h"
#include "tests/marketing/marketing_test.h"

namespace vowline::marketing::testing {
namespace {

using engine::Preferences;
using utilities::DateTime;
using TimeSpan = NotificationPeriodTime::TimeSpan;

// The result of FromCivil is dereferenced unchecked, so the arguments must form a real time in
// March 2024. Times are local, because the quiet hours under test are wall-clock hours.
DateTime At(int day, int hour, int minute, int second = 0) {
  return *DateTime::FromCivil(2024, 3, day, hour, minute, second, utilities::DateTimeKind::Local);
}

constexpr TimeSpan Minutes(int minutes) { return std::chrono::minutes(minutes); }

class NotificationPeriodTimeTest : public MarketingTest {
 protected:
  // Builds a fresh object over the same settings on each call, so a test sets an hour through one
  // instance and checks it through another. What a setter writes must therefore reach the settings
  // or the store, not just the object.
  NotificationPeriodTime Period() { return NotificationPeriodTime(settings.notificationPeriodTime); }
};

TEST_F(NotificationPeriodTimeTest, QuietPeriodAtBothEndsAndOverMidnight) {
  struct Case {
    // The end hour opens the quiet period and the start hour closes it: with "0100" and "0800"
    // nothing goes out from 01:00 to 08:00.
    const char* endHour;
    const char* startHour;
    DateTime delivery;
    bool inside;
    TimeSpan remaining;  // checked only inside
  };
  // Remaining time runs from the delivery to the closing hour: 03:30 to 08:00 is 270 minutes, and
  // 23:30 to 07:00 the next day is 450. Both ends count as quiet to the second, so 08:00:00 is
  // inside with nothing remaining and 08:00:01 is outside.
  const std::vector<Case> cases = {
      {"0100", "0800", At(10, 3, 30), true, Minutes(270)},
      {"0100", "0800", At(10, 1, 0), true, Minutes(420)},
      {"0100", "0800", At(10, 8, 0), true, Minutes(0)},
      {"0100", "0800", At(10, 0, 59), false, {}},
      {"0100", "0800", At(10, 8, 1), false, {}},
      {"0100", "0800", At(10, 8, 0, 1), false, {}},
      {"2300", "0700", At(10, 23, 30), true, Minutes(450)},
      {"2300", "0700", At(10, 23, 0), true, Minutes(480)},
      {"2300", "0700", At(10, 22, 59), false, {}},
      // The early hours of a period that began the evening before.
      {"2300", "0700", At(10, 6, 0), true, Minutes(60)},
      {"2200", "0800", At(10, 2, 0), true, Minutes(360)},
      {"2200", "0800", At(10, 0, 0), true, Minutes(480)},
      {"2200", "0800", At(10, 8, 0), true, Minutes(0)},
      {"2200", "0800", At(10, 8, 1), false, {}},
      {"2200", "0800", At(10, 12, 0), false, {}},
      // Across a month's end: the morning of the first belongs to the last evening of February.
      {"2200", "0800", At(1, 7, 0), true, Minutes(60)},
      {" 0100 ", "0800 ", At(10, 4, 0), true, Minutes(240)},
  };
  for (const Case& c : cases) {
    Period().EndHour(c.endHour);
    Period().StartHour(c.startHour);
    // Starts at a value no row expects, so the rows ending at exactly 08:00 pass only if the call
    // really writes zero.
    TimeSpan remaining{-1};
    const bool inside = Period().IsInsideRestrictTime(c.delivery, remaining);
    SCOPED_TRACE(std::string(c.endHour) + "-" + c.startHour + " at " + std::to_string(c.delivery.Ticks()));
    EXPECT_EQ(inside, c.inside);
    if (c.inside) {
      EXPECT_EQ(remaining, c.remaining);
    }
  }
  // The padded row gives 240 minutes under the default hours as well, so only the absence of a
  // warning shows that its text was trimmed and parsed.
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 0u);
}

TEST_F(NotificationPeriodTimeTest, HoursThatDoNotParseKeepTheDefaultsWithOneLine) {
  for (const char* bad : {"8", "2400", "0860", "08:00", "abcd", ""}) {
    log.Clear();
    // The end hour is valid here, yet the pair is judged as a whole: 03:30 still has 270 minutes
    // left, which puts the closing hour at the default 08:00.
    Period().EndHour("0100");
    Period().StartHour(bad);
    TimeSpan remaining{};
    SCOPED_TRACE(bad);
    EXPECT_TRUE(Period().IsInsideRestrictTime(At(10, 3, 30), remaining));
    EXPECT_EQ(remaining, Minutes(270));
    EXPECT_FALSE(Period().IsInsideRestrictTime(At(10, 9, 0), remaining));
    // The window after the quiet period is counted from the default hour too.
    EXPECT_TRUE(Period().IsInsideAddMaxHours(At(10, 9, 0)));
    EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 1u) << "one line for the pair, not one per check";
  }
  // A bad end hour replaces the pair too: 07:30 is quiet under the defaults, 23:30 is not.
  log.Clear();
  Period().EndHour("23");
  Period().StartHour("0700");
  TimeSpan remaining{};
  // Both times tell the defaults from a half-accepted pair: with "0700" kept, 07:30 would be
  // outside, and with "23" read as 23:00, 23:30 would be inside.
  EXPECT_TRUE(Period().IsInsideRestrictTime(At(10, 7, 30), remaining));
  EXPECT_FALSE(Period().IsInsideRestrictTime(At(10, 23, 30), remaining));
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning, "\"23\" to \"0700\""));
}

TEST_F(NotificationPeriodTimeTest, TheWindowAfterTheQuietPeriodIncludesBothEnds) {
  Period().StartHour("0800");
  Period().AddMaxHours(2.0f);
  struct Case {
    DateTime now;
    bool inside;
  };
  for (const Case& c : std::vector<Case>{{At(10, 7, 59, 59), false},
                                         {At(10, 8, 0), true},
                                         {At(10, 9, 30), true},
                                         {At(10, 10, 0), true},
                                         {At(10, 10, 0, 1), false}}) {
    EXPECT_EQ(Period().IsInsideAddMaxHours(c.now), c.inside) << c.now.Ticks();
  }
  Period().AddMaxHours(0.5004f);  // whole seconds only: 1801.44 s gives until 08:30:01
  EXPECT_TRUE(Period().IsInsideAddMaxHours(At(10, 8, 30, 1)));
  EXPECT_FALSE(Period().IsInsideAddMaxHours(At(10, 8, 30, 2)));
}

TEST_F(NotificationPeriodTimeTest, TheRandomSpreadIsWholeSecondsWithinAddMaxHours) {
  // A fixed seed makes the draws the same on each run.
  engine::Random::Seed(7);
  Period().AddMaxHours(0.0f);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Period().GetAddRandomMinutes(), TimeSpan::zero());
  Period().AddMaxHours(2.0f);
  for (int i = 0; i < 200; ++i) {
    const TimeSpan spread = Period().GetAddRandomMinutes();
    EXPECT_GE(spread, TimeSpan::zero());
    EXPECT_LE(spread, std::chrono::hours(2));
    // The count is in ticks, so no remainder means whole seconds.
    EXPECT_EQ(spread.count() % DateTime::kTicksPerSecond, 0);
  }
}

TEST_F(NotificationPeriodTimeTest, StoredValuesWinOverTheEditorsAndWritesReachTheStore) {
  settings.notificationPeriodTime.maxQueueCount = 3;
  Preferences::SetInt(NotificationPeriodTime::kMaxQueueCountKey, 5);
  EXPECT_EQ(Period().MaxQueueCount(), 5);
  EXPECT_EQ(settings.notificationPeriodTime.maxQueueCount, 5) << "the stored value is kept in the field";
  // Nothing is stored under this key yet, so the settings' own hour is returned.
  EXPECT_EQ(Period().EndHour(), "0100");
  Period().EndHour("2330");
  EXPECT_EQ(Preferences::GetString(NotificationPeriodTime::kEndHourKey), "2330");
  // Changing the field after the write has no effect, since the next read takes the stored "2330"
  // again.
  settings.notificationPeriodTime.endHour = "0000";
  EXPECT_EQ(Period().EndHour(), "2330");
}

}  // namespace
}  // namespace vowline::marketing::testing
