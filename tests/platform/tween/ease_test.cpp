/*
 * Checks the easing curves against a table of exact values at a quarter and a half, then their
 * ends, their behaviour outside 0 to 1, their steady rise and their names. Two tests run over the
 * same table, so a new ease is covered by both once it has a row.
 */
#include "platform/tween/ease.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/field_codec.h"

namespace vowline::tween {
namespace {

constexpr double kPi = std::numbers::pi;

struct EaseRow {
  Ease ease;
  double atQuarter, atHalf;  // every curve is exactly 0 at 0 and exactly 1 at 1
};

// Exact values of each curve; the quarter column tells the halves of the in-out curves apart.
const std::vector<EaseRow> kEaseTable = {
    {Ease::Linear, 0.25, 0.5},
    {Ease::InSine, 1 - std::cos(kPi / 8), 1 - std::cos(kPi / 4)},
    {Ease::OutSine, std::sin(kPi / 8), std::sin(kPi / 4)},
    {Ease::InOutSine, (1 - std::cos(kPi / 4)) / 2, 0.5},
    {Ease::InQuad, 0.0625, 0.25},
    {Ease::OutQuad, 0.4375, 0.75},
    {Ease::InOutQuad, 0.125, 0.5},
    {Ease::InCubic, 0.015625, 0.125},
    {Ease::OutCubic, 0.578125, 0.875},
    {Ease::InOutCubic, 0.0625, 0.5},
};

TEST(Ease, EveryCurveMatchesItsTableAndEndsExactly) {
  // Fails when an ease is added without a row, which the loop below could not notice.
  ASSERT_EQ(kEaseTable.size(), engine::EnumCount<Ease>()) << "every ease needs a row";
  for (const EaseRow& row : kEaseTable) {
    SCOPED_TRACE(engine::EnumName(row.ease));
    EXPECT_EQ(Evaluate(row.ease, 0.0f), 0.0f);
    EXPECT_NEAR(Evaluate(row.ease, 0.25f), row.atQuarter, 1e-6);
    EXPECT_NEAR(Evaluate(row.ease, 0.5f), row.atHalf, 1e-6);
    EXPECT_EQ(Evaluate(row.ease, 1.0f), 1.0f);
    // Outside the unit range the curve holds its end values.
    EXPECT_EQ(Evaluate(row.ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(row.ease, 1.5f), 1.0f);
    // NaN has to give the start value, so it cannot spread into whatever is being animated.
    EXPECT_EQ(Evaluate(row.ease, NAN), 0.0f);
  }
}

TEST(Ease, CurvesRiseWithoutOvershoot) {
  for (const EaseRow& row : kEaseTable) {
    SCOPED_TRACE(engine::EnumName(row.ease));
    float previous = 0.0f;
    for (int i = 1; i <= 100; ++i) {
      const float v = Evaluate(row.ease, static_cast<float>(i) / 100.0f);
      // Equal neighbours are allowed; only a step back fails.
      EXPECT_GE(v, previous);
      EXPECT_LE(v, 1.0f);
      previous = v;
    }
  }
}

TEST(Ease, TemplatesNameEasesByName) {
  EXPECT_EQ(engine::EnumFromName<Ease>("InOutQuad"), Ease::InOutQuad);
  // A changed default alters the motion of tweens that name no ease.
  EXPECT_EQ(engine::EnumName(kDefaultEase), "OutQuad");
}

}  // namespace
}  // namespace vowline::tween
