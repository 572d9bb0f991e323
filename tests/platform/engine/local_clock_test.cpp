/*
 * Checks the engine's replaceable clock: a fixed time moves by Advance alone, while the device
 * time keeps running with Advance added as an offset. Readings are taken before and after each
 * change and compared in ticks. The chosen clock is static state shared by all tests, so the
 * fixture's destructor switches back to the device after each one.
 */
#include "platform/engine/local_clock.h"

#include <chrono>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/engine/alloc_stats.h"

namespace vowline::engine {
namespace {

using namespace std::chrono_literals;

class LocalClockTest : public ::testing::Test {
 protected:
  ~LocalClockTest() override { LocalClock::UseDevice(); }
};

TEST_F(LocalClockTest, AFixedClockStandsStillUntilAdvanced) {
  constexpr std::int64_t noon =
      739'000LL * 86'400 * LocalClock::kTicksPerSecond + 12LL * 3'600 * LocalClock::kTicksPerSecond;
  LocalClock::SetFixed(noon);
  EXPECT_TRUE(LocalClock::IsFixed());
  EXPECT_EQ(LocalClock::Now(), noon);
  EXPECT_EQ(LocalClock::Now(), noon);
  // 90 minutes from noon is 13:30 of the same day.
  LocalClock::Advance(90min);
  EXPECT_EQ(LocalClock::Now(), noon + std::chrono::duration_cast<LocalClock::Ticks>(90min).count());
}

TEST_F(LocalClockTest, TheDeviceClockIsTheCalendarNowAndAnOffsetMovesIt) {
  // 2020-01-01 and 2200-01-01 bound any machine this runs on; the zone moves it by under a day.
  constexpr std::int64_t day = 86'400 * LocalClock::kTicksPerSecond;
  const std::int64_t now = LocalClock::Now();
  EXPECT_GT(now, 737'424LL * day);
  EXPECT_LT(now, 803'168LL * day);

  // The device clock runs on under the offset, so the difference may pass 365 days by the test's
  // own running time.
  LocalClock::Advance(std::chrono::hours(24 * 365));
  const std::int64_t ahead = LocalClock::Now() - now;
  EXPECT_GE(ahead, 365 * day);
  EXPECT_LT(ahead, 365 * day + 60 * LocalClock::kTicksPerSecond);

  // UseDevice also drops the year of offset.
  LocalClock::UseDevice();
  EXPECT_LT(std::llabs(LocalClock::Now() - now), 60 * LocalClock::kTicksPerSecond);
}

TEST_F(LocalClockTest, ReadingAllocatesNothing) {
  std::int64_t sum = LocalClock::Now();  // the zone is read on first use
  const std::uint64_t before = HeapAllocationCount();
  // Adding the low bit uses the reading without summing a hundred full tick counts towards
  // overflow.
  for (int i = 0; i < 100; ++i) sum += LocalClock::Now() & 1;
  EXPECT_EQ(HeapAllocationCount() - before, 0u);
  EXPECT_GT(sum, 0);
}

}  // namespace
}  // namespace vowline::engine
