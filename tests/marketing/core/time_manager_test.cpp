/*
 * Checks how the time manager records the moment the game is left and counts the seconds since
 * then. The fixture fixes universal time at kNow, so results can be compared exactly instead of
 * within a margin. A pause writes the local time to the preference store as the decimal text of
 * its packed form; the read side parses that text and subtracts it from the current time.
 * Activation and the fixed clock are static, so the fixture resets the manager before and after
 * each test.
 */
#include "marketing/core/time_manager.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/engine/object.h"
#include "platform/engine/preferences.h"
#include "tests/support/test_world.h"

namespace vowline::marketing {
namespace {

using utilities::DateTime;
using utilities::DateTimeKind;

// Here testing means vowline::testing, found before gtest's namespace of that name. Including
// marketing_test.h would bring in the nearer vowline::marketing::testing, which has no WorldTest,
// and this line would no longer compile.
class TimeManagerTest : public testing::WorldTest {
 protected:
  TimeManagerTest() {
    // The reset goes first so that it clears what an earlier test left and not the clock set on
    // the next line.
    TimeManager::ResetForTests();
    TimeManager::SetUtcNowForTests(kNow);
  }
  ~TimeManagerTest() override { TimeManager::ResetForTests(); }

  static std::string Stored() { return engine::Preferences::GetString(TimeManager::GameLeaveTimeKey); }
  // Writes the same text a pause would, so a test can choose the leave time without moving the
  // clock.
  static void StoreLeaveTime(DateTime leave) {
    engine::Preferences::SetString(TimeManager::GameLeaveTimeKey, std::to_string(leave.ToBinary()));
  }

  static constexpr std::int64_t kSecond = DateTime::kTicksPerSecond;
  // FromCivil's result is dereferenced unchecked, so this must stay a real date and time.
  static inline const DateTime kNow = *DateTime::FromCivil(2024, 12, 20, 11, 48, 30, DateTimeKind::Utc);
};

TEST_F(TimeManagerTest, IsCreatedAtLoadOnlyWhenTheSceneHasNone) {
  TimeManager::CheckAndCreateTimeManager(World());
  TimeManager* created = World().FindObjectOfType<TimeManager>();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetObject().Name(), "TimeManager");
  TimeManager::CheckAndCreateTimeManager(World());
  std::vector<TimeManager*> all;
  // The true asks for inactive objects too; the second half of the test needs it, or the
  // switched-off manager would not be counted.
  World().FindObjectsOfType(all, true);
  EXPECT_EQ(all.size(), 1u);

  // One that the scene brings along counts even while inactive.
  World().DestroyImmediate(created->GetObject());
  engine::Object& inactive = World().CreateObject("Clock");
  inactive.AddComponent<TimeManager>();
  // A check that looked at active objects only would miss this one and create a second manager,
  // making the count 2.
  inactive.SetActive(false);
  TimeManager::CheckAndCreateTimeManager(World());
  all.clear();
  World().FindObjectsOfType(all, true);
  EXPECT_EQ(all.size(), 1u);
}

TEST_F(TimeManagerTest, PausingStoresTheLocalLeaveTimeOnlyOnceActivated) {
  TimeManager::CheckAndCreateTimeManager(World());
  World().SendApplicationPause(true);
  EXPECT_FALSE(engine::Preferences::HasKey(TimeManager::GameLeaveTimeKey)) << "stored before activation";

  TimeManager::Activate();
  EXPECT_TRUE(TimeManager::IsActivated());
  // Activated by now, so only the kind of event can be the reason that nothing is stored.
  World().SendApplicationPause(false);
  World().SendApplicationFocus(false);
  World().SendApplicationQuit();
  EXPECT_FALSE(engine::Preferences::HasKey(TimeManager::GameLeaveTimeKey))
      << "stored on resume, focus or quit";

  World().SendApplicationPause(true);
  // The packed form of the local time: kind in the top bits, so a local time is a negative number.
  const DateTime local = TimeManager::GetSystemTime();
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_EQ(Stored(), std::to_string(local.ToBinary()));
  EXPECT_LT(std::stoll(Stored()), 0);
  // Closes the round trip: the stored text parses back to the same local time.
  EXPECT_EQ(TimeManager::GetGameLastLeaveTime(), local);
}

TEST_F(TimeManagerTest, AMissingOrDamagedLeaveTimeReadsAsNow) {
  // The last two: past the 64 bits, and ticks past the calendar's end.
  for (const char* stored : {"", "yesterday", "12ab", "99999999999999999999999", "4611686018427387903"}) {
    SCOPED_TRACE(stored);
    // The entry with no characters stands for a missing key, so the key is deleted instead of
    // being stored with no text.
    if (*stored == '\0') {
      engine::Preferences::DeleteKey(TimeManager::GameLeaveTimeKey);
    } else {
      engine::Preferences::SetString(TimeManager::GameLeaveTimeKey, stored);
    }
    // Falling back to now makes the time away 0; a fallback to the calendar's start would count as
    // centuries offline. The entry 12ab shows that leading digits are not enough.
    EXPECT_EQ(TimeManager::GetGameLastLeaveTime(), TimeManager::GetSystemTime());
    EXPECT_EQ(TimeManager::GetOfflinePassedSeconds(), 0);
  }
}

TEST_F(TimeManagerTest, SecondsAreWholeAndTruncated) {
  const DateTime local = TimeManager::GetSystemTime();
  // 90.5 seconds ago, so the half second is dropped and 90 remains.
  StoreLeaveTime(DateTime(local.Ticks() - 90 * kSecond - kSecond / 2, DateTimeKind::Local));
  EXPECT_EQ(TimeManager::GetOfflinePassedSeconds(), 90);
  // A leave time stored as universal time names the same instant.
  StoreLeaveTime(DateTime(kNow.Ticks() - 3600 * kSecond, DateTimeKind::Utc));
  // Subtracting the ticks without regard to kind would be wrong by the local offset wherever that
  // is not zero.
  EXPECT_EQ(TimeManager::GetOfflinePassedSeconds(), 3600);

  EXPECT_EQ(TimeManager::GetSecondsFromCurrentTimeToGivenTime(
                DateTime(local.Ticks() + 10 * kSecond + kSecond / 2, DateTimeKind::Local)),
            10);
  // 1.5 seconds in the past gives -1: the cut is toward zero, where rounding down would give -2.
  EXPECT_EQ(TimeManager::GetSecondsFromCurrentTimeToGivenTime(
                DateTime(local.Ticks() - kSecond - kSecond / 2, DateTimeKind::Local)),
            -1);
}

TEST_F(TimeManagerTest, ChangeTimeKeepsTheDateAndKind) {
  // The constructor takes the ticks as they are, so the local time still reads 11:48:30 on the
  // same date, plus a fraction of a second. The expected value below has no fraction, so
  // ChangeTime must drop it.
  const DateTime withFraction(kNow.Ticks() + 1234567, DateTimeKind::Local);
  const DateTime changed = TimeManager::ChangeTime(withFraction, 8, 5, 3);
  EXPECT_EQ(changed, *DateTime::FromCivil(2024, 12, 20, 8, 5, 3, DateTimeKind::Local));

  // Hours end at 23, so 24 is refused and the input comes back whole, its fraction included.
  EXPECT_EQ(TimeManager::ChangeTime(withFraction, 24, 0, 0), withFraction);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error,
                           "24:0:0 is not a time of day; the time is kept. | ChangeTime"));

  // Unset is marked by one fixed date and not by a separate flag, so a real time equal to it would
  // also read as unset.
  EXPECT_EQ(TimeManager::GetUnSetTime(), *DateTime::FromCivil(1992, 3, 9, 1, 0, 0));
  EXPECT_TRUE(TimeManager::IsTimeUnset(TimeManager::GetUnSetTime()));
  EXPECT_FALSE(TimeManager::IsTimeUnset(kNow));
}

}  // namespace
}  // namespace vowline::marketing
