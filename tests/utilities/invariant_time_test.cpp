/*
 * Checks that a tick count and its invariant text convert both ways, that a T separator and a
 * fraction are accepted, and that malformed text is refused.
 */
#include "utilities/invariant_time.h"

#include <gtest/gtest.h>

namespace vowline::utilities {
namespace {

namespace qp = invariant_time;

// The date must exist in March 2024, because the result is dereferenced at once.
std::int64_t At(int day, int hour, int minute, int second = 0) {
  return DateTime::FromCivil(2024, 3, day, hour, minute, second)->Ticks();
}

TEST(InvariantTime, FormsRoundTrip) {
  const std::int64_t ticks = At(5, 9, 7, 3);
  EXPECT_EQ(qp::FormatInvariant(ticks), "2024-03-05 09:07:03");
  EXPECT_EQ(qp::ParseInvariant("2024-03-05 09:07:03"), ticks);
  EXPECT_EQ(qp::ParseInvariant("2024-03-05T09:07:03.5"), ticks + DateTime::kTicksPerSecond / 2);
  for (const char* bad :
       {"2024-02-30 00:00:00", "2024-3-05 09:07:03", "05/03/2024 09:07", "2024-03-05 09:07:03."})
    EXPECT_FALSE(qp::ParseInvariant(bad)) << bad;
}

}  // namespace
}  // namespace vowline::utilities
