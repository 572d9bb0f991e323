/*
 * Checks the TideHelpers functions for maths, vectors, segment intersection, random draws, line
 * drawing and creating objects by class name. The maths and random tests call free functions and
 * compare with hand-worked values or, after a fixed seed, with statistics over thousands of draws.
 * The drawing tests share a fixture that owns a DebugLines list on the test world: helpers are
 * given only the world, and the tests read back what landed in the list. The reflection tests
 * share a ClassRegistry filled in the fixture's constructor, and read a log capture to tell a
 * quiet miss from a reported error.
 */
#include "utilities/tide_helpers.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/camera.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/render/render_scene.h"
#include "platform/engine/time.h"
#include "tests/support/test_world.h"
#include "utilities/debug_lines.h"

namespace vowline::utilities {
namespace {
// This file's own scope: other tests of its binary have helpers of the same names.
namespace tide_helpers_test {

namespace TH = TideHelpers;
using engine::Color;
using engine::LogSeverity;

constexpr float kPi = std::numbers::pi_v<float>;

// Compares component by component with an absolute tolerance, so large coordinates get no extra
// slack. Failures are not fatal, and they are reported at these lines rather than at the caller's.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- Math, Vector, Physics ----

TEST(TideHelpersMath, ReMapIsLinearAndDoesNotClamp) {
  struct Case {
    float value, fromMin, fromMax, toMin, toMax, expected;
  };
  // The result is toMin + (value - fromMin) / (fromMax - fromMin) * (toMax - toMin). An input of
  // 15 on 0..10 is 1.5 of the range and gives 100 + 1.5 * 100 = 250. A reversed target range
  // counts downwards: 2 on 0..10 gives 200 - 0.2 * 100 = 180.
  for (const Case& c : std::vector<Case>{{5, 0, 10, 100, 200, 150},
                                         {15, 0, 10, 100, 200, 250},
                                         {-5, 0, 10, 100, 200, 50},
                                         {5, 0, 10, 200, 100, 150},
                                         {2, 0, 10, 200, 100, 180}}) {
    EXPECT_FLOAT_EQ(TH::Math::ReMap(c.value, c.fromMin, c.fromMax, c.toMin, c.toMax), c.expected) << c.value;
  }
}

TEST(TideHelpersVector, PlanarDistancesAndAngles) {
  const glm::vec3 a(1, 2, 3);
  const glm::vec3 b(4, 6, 15);
  // The points differ by (3, 4, 12), so XY leaves out the 12 and gives 5, while XZ leaves out the
  // 4 and gives the root of 153.
  EXPECT_FLOAT_EQ(TH::Vector::DistanceXY(a, b), 5.0f);
  EXPECT_FLOAT_EQ(TH::Vector::DistanceXZ(a, b), std::sqrt(9.0f + 144.0f));

  // Angles are in radians, counted from +x towards the plane's second axis, and the axis outside
  // the plane comes out as 0.
  ExpectNear(TH::Vector::AngleToDirectionXY(kPi / 2), {0, 1, 0});
  ExpectNear(TH::Vector::AngleToDirectionXZ(kPi), {-1, 0, 0});
  // The third axis is ignored on the way back: the 7 in z and, on the next line, the 9 in y do not
  // change the angle. The input need not have unit length.
  EXPECT_FLOAT_EQ(TH::Vector::DirectionXYToAngle({0, -3, 7}), -kPi / 2);
  EXPECT_FLOAT_EQ(TH::Vector::DirectionXZToAngle({-2, 9, 0}), kPi);
  // The samples stay between -pi and pi, because a direction cannot tell apart angles that differ
  // by a full turn.
  for (float angle : {-3.0f, -1.0f, 0.0f, 0.5f, 2.5f}) {
    EXPECT_NEAR(TH::Vector::DirectionXZToAngle(TH::Vector::AngleToDirectionXZ(angle)), angle, 1e-5f);
    EXPECT_NEAR(glm::length(TH::Vector::AngleToDirectionXY(angle)), 1.0f, 1e-6f);
  }
  // A vector this short counts as having no direction and gives zero, not the unit vector (1, 0,
  // 0).
  ExpectNear(TH::Vector::Normalised(glm::vec3(1e-7f, 0, 0)), {0, 0, 0});
}

TEST(TideHelpersVector, RotatesAboutThePivotByQuaternionOrEulerDegrees) {
  const glm::vec3 pivot(1, 0, 1);
  const glm::vec3 point(2, 5, 1);  // one unit along +x from the pivot, lifted
  const glm::vec3 byEuler = TH::Vector::RotatePointAroundPivot(point, pivot, glm::vec3(0, 90, 0));
  const glm::vec3 byQuat = TH::Vector::RotatePointAroundPivot(point, pivot, engine::EulerToQuat({0, 90, 0}));
  ExpectNear(byEuler, byQuat);
  // A quarter turn about +Y takes +x to -z; the height above the pivot is kept.
  ExpectNear(byEuler, {1, 5, 0});
  // The pivot has no offset from itself, so no rotation may move it, not even one about three axes
  // at once.
  ExpectNear(TH::Vector::RotatePointAroundPivot(pivot, pivot, glm::vec3(30, 60, 90)), pivot);
}

TEST(TideHelpersVector, FigureEightMakesOneLoopPerUnit) {
  const glm::vec2 size(2, 3);
  // The samples fit x = 2 sin(2 pi f) and y = -3 sin(4 pi f), so y swings twice while x swings
  // once. At f = 0.125 the second sine is at its peak, which gives y = -3; at 0.375 it is at its
  // trough, which gives +3.
  const auto at = [&](float f) { return TH::Vector::SampleFromEightShape(size, f); };
  EXPECT_NEAR(at(0).x, 0, 1e-6f);
  EXPECT_NEAR(at(0.25f).x, 2, 1e-6f);
  EXPECT_NEAR(at(0.25f).y, 0, 1e-5f);
  EXPECT_NEAR(at(0.125f).x, 2 * std::sin(kPi / 4), 1e-5f);
  EXPECT_NEAR(at(0.125f).y, -3, 1e-5f);
  EXPECT_NEAR(at(0.375f).y, 3, 1e-5f);
  // One whole unit further on is the same point of the curve. The tolerance is wider because the
  // larger argument costs the float sine some digits.
  EXPECT_NEAR(at(1.3f).x, at(0.3f).x, 1e-4f);
  EXPECT_NEAR(at(1.3f).y, at(0.3f).y, 1e-4f);
}

TEST(TideHelpersPhysics, SegmentIntersectionInTheGroundPlane) {
  struct Case {
    const char* name;
    glm::vec3 a1, a2, b1, b2;
    bool hits;
    glm::vec3 hit;
  };
  // Only x and z decide whether the segments meet; y is then read off the first segment. In the
  // second case the crossing lies halfway along it, so its height is half of 4, whatever the
  // second segment's height. Segments that touch at an end count as hits, but parallel ones do
  // not, even where they overlap. In the first "beyond" case the lines meet at (2, 2), twice as
  // far out as the first segment reaches.
  const std::vector<Case> cases = {
      {"crossing diagonals", {0, 0, 0}, {2, 0, 2}, {0, 0, 2}, {2, 0, 0}, true, {1, 0, 1}},
      {"height follows the first segment", {0, 0, 0}, {2, 4, 2}, {0, 9, 2}, {2, -9, 0}, true, {1, 2, 1}},
      {"touching end points", {0, 0, 0}, {1, 0, 1}, {1, 0, 1}, {2, 0, 0}, true, {1, 0, 1}},
      {"end point on the other segment", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 0, 5}, true, {1, 0, 0}},
      {"parallel", {0, 0, 0}, {2, 0, 2}, {1, 0, 0}, {3, 0, 2}, false, {0, 0, 0}},
      {"overlapping on one line", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, false, {0, 0, 0}},
      {"lines meet beyond the first segment", {0, 0, 0}, {1, 0, 1}, {0, 0, 4}, {4, 0, 0}, false, {0, 0, 0}},
      {"lines meet beyond the second segment",
       {0, 0, 0},
       {4, 0, 4},
       {0, 0, 2},
       {0.5f, 0, 1.5f},
       false,
       {0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Starts with a value no case expects, so that a miss has to write zeros into the result and
    // not leave it as it was.
    glm::vec3 hit(7, 7, 7);
    EXPECT_EQ(TH::Physics::LineLineIntersection(c.a1, c.a2, c.b1, c.b2, hit), c.hits) << c.name;
    ExpectNear(hit, c.hit);
  }
}

// ---- Random ----

TEST(TideHelpersRandom, GaussianRangeStaysInsideWithASeventhAsSigma) {
  // The fixed seed makes the draws the same in every run, so the statistical bounds below cannot
  // fail now and then by chance.
  engine::Random::Seed(2024);
  constexpr int kDraws = 40000;
  double sum = 0;
  double squares = 0;
  for (int i = 0; i < kDraws; ++i) {
    const float v = TH::Random::GetGaussianDistributedRange(0.0f, 7.0f);
    // Fatal checks end the test at the first stray draw instead of reporting up to 40000 of them.
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 7.0f);
    sum += v;
    // Widened to double before multiplying, so that float rounding does not build up in the
    // variance.
    squares += double(v) * v;
  }
  const double mean = sum / kDraws;
  // Clamping at 3.5 sigma cuts off a twentieth of a percent of the draws, too little to show here.
  const double sigma = std::sqrt(squares / kDraws - mean * mean);
  // The mean is the middle of 0..7 and sigma a seventh of its width, hence 3.5 and 1. With 40000
  // draws the mean has a standard error of 1 / 200 = 0.005, so 0.03 leaves six times that.
  EXPECT_NEAR(mean, 3.5, 0.03);
  EXPECT_NEAR(sigma, 1.0, 0.03);
}

TEST(TideHelpersRandom, GaussianDeviateHasTheGivenMeanAndSigmaAndRepeatsWithTheSeed) {
  engine::Random::Seed(7);
  constexpr int kDraws = 40000;
  double sum = 0;
  double squares = 0;
  int beyondThreeSigma = 0;
  for (int i = 0; i < kDraws; ++i) {
    const double v = TH::Random::GetGaussianDistributedRandom(-10.0f, 4.0f);
    sum += v;
    squares += v * v;
    // Three sigmas are 12 here. A normal distribution puts about 0.27 percent of its draws beyond
    // that, roughly 108 of 40000, so finding none would mean that the tails are cut.
    beyondThreeSigma += std::abs(v + 10.0) > 12.0;
  }
  const double mean = sum / kDraws;
  EXPECT_NEAR(mean, -10.0, 0.1);
  EXPECT_NEAR(std::sqrt(squares / kDraws - mean * mean), 4.0, 0.1);
  EXPECT_GT(beyondThreeSigma, 0);  // the tails are really there, not clipped

  // The same seed has to give exactly the same float. A generator that kept a spare value from the
  // call before would return that one after reseeding and fail here.
  engine::Random::Seed(99);
  const float first = TH::Random::GetGaussianDistributedRandom(0, 1);
  engine::Random::Seed(99);
  EXPECT_EQ(TH::Random::GetGaussianDistributedRandom(0, 1), first);
}

TEST(TideHelpersRandom, SignsCoinsAndCirclePoints) {
  engine::Random::Seed(31);
  int plus = 0;
  int heads = 0;
  int quadrants[4] = {};
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) {
    const int sign = TH::Random::Sign();
    ASSERT_TRUE(sign == 1 || sign == -1);
    plus += sign == 1;
    heads += TH::Random::Bool();
    const glm::vec2 p = TH::Random::OnUnitCircle();
    ASSERT_NEAR(glm::length(p), 1.0f, 1e-5f);
    // Bit 0 of the index is set for negative x and bit 1 for negative y, so (-, +) counts in slot
    // 1 and (-, -) in slot 3.
    ++quadrants[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0)];
  }
  // A fair coin thrown 4000 times has a standard deviation of about 32, so 200 is over six of
  // them. For a quadrant it is about 27, and 150 is over five.
  EXPECT_NEAR(plus, kDraws / 2.0, 200);
  EXPECT_NEAR(heads, kDraws / 2.0, 200);
  for (int q : quadrants) EXPECT_NEAR(q, kDraws / 4.0, 150);
}

// ---- Debug and Gizmo drawing ----

class TideHelpersDrawTest : public testing::WorldTest {
 protected:
  // Drawing helpers are handed only the world and find this list through it, so it must exist
  // before a test draws. Resetting it leaves the world without a list.
  TideHelpersDrawTest() : lines(std::make_unique<DebugLines>(World())) {}
  // Both objects were built on World(), so they are released before the base fixture takes its
  // turn.
  void TearDown() override {
    lines.reset();
    scene.reset();
    WorldTest::TearDown();
  }

  // A main camera at the origin looking along +Z.
  void AddCamera() {
    scene = std::make_unique<engine::RenderScene>(World());
    World().CreateObject("Camera").AddComponent<engine::Camera>();
  }
  // Returns a copy, which stays valid when the list is cleared or drawn into again.
  std::vector<DebugLine> Lines() const { return {lines->Lines().begin(), lines->Lines().end()}; }

  // Stays null unless a test calls AddCamera().
  std::unique_ptr<engine::RenderScene> scene;
  std::unique_ptr<DebugLines> lines;
};

TEST_F(TideHelpersDrawTest, CircleIsAClosedRingOfSegmentsInThePlane) {
  struct Case {
    glm::vec3 normal;
    // The ring starts opposite the reference axis, after that axis is flattened into the circle's
    // plane. For the normal (0, 0, 1) the reference is up, so the start is (0, -2, 0). For (0.2,
    // 1, 0) it is right, which flattens to about (0.98, -0.20, 0), and the start is -2 times that.
    glm::vec3 firstOffset;  // first point minus centre, for a radius of 2
  };
  // A normal close to "up" takes "right" as the reference axis; any other takes "up".
  for (const Case& c : std::vector<Case>{{{0, 1, 0}, {-2, 0, 0}},
                                         {{0, 3, 0}, {-2, 0, 0}},
                                         {{0.2f, 1, 0}, {-1.9611614f, 0.3922323f, 0}},  // 0.98 from up
                                         {{0.4f, 1, 0}, {1.8569534f, -0.7427814f, 0}},  // 0.93 from up
                                         {{0, 0, 1}, {0, -2, 0}},
                                         {{1, 0, 0}, {0, -2, 0}}}) {
    // The list keeps lines until their time is up, so each case empties it to count only its own
    // 12.
    lines->Clear();
    const glm::vec3 center(1, 2, 3);
    const glm::vec3 n = glm::normalize(c.normal);
    TH::Debug::DrawCircle(World(), center, c.normal, 2.0f, 12, Color{1, 0, 0, 1}, 0.0f);
    const auto drawn = Lines();
    ASSERT_EQ(drawn.size(), 12u);
    ExpectNear(drawn.front().start, center + c.firstOffset);
    // The last segment must come back to the first point. The tolerance is wider since the
    // rounding of the whole round may show here.
    ExpectNear(drawn.back().end, drawn.front().start, 1e-4f);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i].color, (Color{1, 0, 0, 1}));
      EXPECT_NEAR(glm::distance(drawn[i].end, center), 2.0f, 1e-5f);
      EXPECT_NEAR(glm::dot(drawn[i].end - center, n), 0.0f, 1e-5f);
      // A side of a regular 12-gon is 2 r sin(pi / 12), about 1.035 for a radius of 2.
      EXPECT_NEAR(glm::distance(drawn[i].start, drawn[i].end), 2 * 2.0f * std::sin(kPi / 12), 1e-4f);
      if (i > 0) ExpectNear(drawn[i].start, drawn[i - 1].end);
    }
  }
  // A segment count of zero or below draws nothing, so the 12 lines counted afterwards are still
  // those of the last case.
  TH::Debug::DrawCircle(World(), {}, {0, 1, 0}, 1.0f, 0);
  TH::Gizmo::DrawCircle(World(), {}, {0, 1, 0}, 1.0f, -3);
  EXPECT_EQ(lines->Lines().size(), 12u);
}

TEST_F(TideHelpersDrawTest, ArrowTipFacesTheMainCameraAndNeedsOne) {
  TH::Debug::DrawArrowTip(World(), {0, 0, 5}, {0, 1, 0}, 2.0f, 3.0f);
  EXPECT_TRUE(lines->Lines().empty());

  AddCamera();
  // The 2 is the width of the base, one unit to either side of the given point, and the 3 is the
  // height from the base to the point of the tip.
  TH::Debug::DrawArrowTip(World(), {0, 0, 5}, {0, 1, 0}, 2.0f, 3.0f, Color{0, 1, 0, 1}, 1.0f);
  const auto drawn = Lines();
  ASSERT_EQ(drawn.size(), 3u);
  // direction x camera forward = (0,1,0) x (0,0,1) = +x: the base lies across the view.
  ExpectNear(drawn[0].start, {-1, 0, 5});
  ExpectNear(drawn[0].end, {0, 3, 5});
  ExpectNear(drawn[1].end, {1, 0, 5});
  ExpectNear(drawn[2].end, {-1, 0, 5});
}

TEST_F(TideHelpersDrawTest, ArrowIsAShaftThenATipOfTheTipSize) {
  AddCamera();
  // The direction has length 8, but only its heading counts. Of the total length 5 the tip takes
  // 1, so the shaft runs from y = 1 to y = 5 and the tip ends at y = 6. The tip's size is also its
  // width, which puts the base corners half a unit to each side.
  TH::Gizmo::DrawArrow(World(), {0, 1, 4}, {0, 8, 0}, 5.0f, 1.0f);
  const auto drawn = Lines();
  ASSERT_EQ(drawn.size(), 4u);
  ExpectNear(drawn[0].start, {0, 1, 4});
  ExpectNear(drawn[0].end, {0, 5, 4});
  ExpectNear(drawn[1].start, {-0.5f, 5, 4});
  ExpectNear(drawn[1].end, {0, 6, 4});
  EXPECT_EQ(drawn[0].color, Color::White());
  EXPECT_EQ(log.Count(LogSeverity::Error), 0u);
}

TEST_F(TideHelpersDrawTest, ArrowShorterThanItsTipIsAnErrorAndDrawsNothing) {
  AddCamera();
  TH::Debug::DrawArrow(World(), {}, {1, 0, 0}, 0.5f, 1.0f);
  TH::Gizmo::DrawArrow(World(), {}, {1, 0, 0}, 0.5f, 1.0f);
  EXPECT_TRUE(lines->Lines().empty());
  // One error from each of the two calls: the Debug and the Gizmo variant both refuse.
  ASSERT_EQ(log.Count(LogSeverity::Error), 2u);
  EXPECT_EQ(log.Lines().back().message, "Gizmo Helper DrawArrow : Tip size can't be smaller than length!");

  // Length equal to the tip: no shaft to speak of, but no error either.
  TH::Debug::DrawArrow(World(), {}, {1, 0, 0}, 1.0f, 1.0f);
  EXPECT_EQ(log.Count(LogSeverity::Error), 2u);
  // A shaft of zero length plus the three sides of the tip.
  EXPECT_EQ(lines->Lines().size(), 4u);
}

TEST_F(TideHelpersDrawTest, BoundsAreTheTwelveEdgesOfTheBox) {
  // The sides are 4, 1 and 3 long, all different, so a length matched to the wrong axis is
  // noticed.
  const auto box = engine::Bounds::FromMinMax({-1, 0, 2}, {3, 1, 5});
  TH::Debug::DrawBounds(World(), box, Color{0, 0, 1, 1}, 2.0f);
  const auto drawn = Lines();
  ASSERT_EQ(drawn.size(), 12u);
  int perAxis[3] = {};
  for (const DebugLine& line : drawn) {
    const glm::vec3 d = glm::abs(line.end - line.start);
    // An edge of the box changes along exactly one axis; a diagonal of a face would change along
    // two.
    const int axes = (d.x > 0) + (d.y > 0) + (d.z > 0);
    ASSERT_EQ(axes, 1);
    const int axis = d.x > 0 ? 0 : d.y > 0 ? 1 : 2;
    EXPECT_FLOAT_EQ(d[axis], box.Size()[axis]);
    ++perAxis[axis];
    for (const glm::vec3& p : {line.start, line.end}) {
      // Compared exactly, since the ends should be taken straight from the box's limits.
      for (int k = 0; k < 3; ++k) EXPECT_TRUE(p[k] == box.Min()[k] || p[k] == box.Max()[k]);
    }
  }
  EXPECT_EQ(perAxis[0], 4);
  EXPECT_EQ(perAxis[1], 4);
  EXPECT_EQ(perAxis[2], 4);
}

TEST_F(TideHelpersDrawTest, LinesLastTheirDurationInGameTimeAndOneFrameWithout) {
  TH::Gizmo::DrawCircle(World(), {}, {0, 1, 0}, 1.0f, 4);                         // one frame
  TH::Debug::DrawBounds(World(), {}, Color::White(), 0.0f);                       // one frame
  TH::Debug::DrawCircle(World(), {}, {0, 1, 0}, 1.0f, 3, Color::White(), 0.25f);  // 0.25 s
  // Four segments and twelve edges that last one frame, and three segments that last 0.25 s.
  ASSERT_EQ(lines->Lines().size(), 4u + 12u + 3u);
  Step();
  EXPECT_EQ(lines->Lines().size(), 3u);
  // A step is 1/60 s by default, so this makes 14 frames. The counts go around frame 15, which
  // would land right on 0.25 s, where rounding could decide the outcome.
  Step(13);  // 0.233 s in all
  EXPECT_EQ(lines->Lines().size(), 3u);
  Step(2);  // 0.267 s
  EXPECT_TRUE(lines->Lines().empty());

  // A paused game keeps timed lines but still drops one-frame lines as frames pass.
  engine::Time::SetTimeScale(0.0f);
  // Thirty frames would be 0.5 s at normal speed, well past the 0.1 s given here. With the scale
  // at 0 no game time passes, so these three remain while the four one-frame lines below go.
  TH::Debug::DrawCircle(World(), {}, {0, 1, 0}, 1.0f, 3, Color::White(), 0.1f);
  TH::Gizmo::DrawCircle(World(), {}, {0, 1, 0}, 1.0f, 4);
  Step(30);
  EXPECT_EQ(lines->Lines().size(), 3u);
  // Puts normal speed back, as the scale is set through a static call and not on this test's own
  // world.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(TideHelpersDrawTest, NothingIsDrawnInAWorldWithoutALineList) {
  // With a camera present the arrow has what it needs, which leaves the missing list as the only
  // obstacle.
  AddCamera();
  lines.reset();
  TH::Debug::DrawCircle(World(), {}, {0, 1, 0}, 1.0f, 8);
  TH::Gizmo::DrawArrow(World(), {}, {0, 1, 0}, 2.0f, 1.0f);
  TH::Debug::DrawBounds(World(), {});
  EXPECT_EQ(DebugLines::Of(World()), nullptr);
  Step();
  EXPECT_EQ(log.Count(LogSeverity::Error), 0u);
}

TEST_F(TideHelpersDrawTest, RedrawingEveryFrameAllocatesNothing) {
  AddCamera();
  // One frame draws 32 + 4 + 12 = 48 lines that last a single frame, so the load is the same each
  // time and the list does not grow.
  const auto frame = [&] {
    TH::Gizmo::DrawCircle(World(), {}, {0, 1, 0}, 1.0f, 32);
    TH::Gizmo::DrawArrow(World(), {}, {1, 0, 0}, 2.0f, 0.5f);
    TH::Debug::DrawBounds(World(), {}, Color::White(), 0.0f);
    Step();
  };
  // The first frames may allocate while buffers reach their working size; counting starts only
  // after that.
  for (int i = 0; i < 3; ++i) frame();
  const auto before = engine::HeapAllocationCount();
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u);
}

// ---- Reflection ----

struct Host {
  // Raised by the constructors that take a Host&, which counts the objects made and shows that the
  // registry passes the caller's own host on, not a copy.
  int calls = 0;
};
struct Settings {
  std::string key;
};

struct IPlatform {
  virtual ~IPlatform() = default;
  virtual std::string Describe() const = 0;
};
// A second base with nothing to override. Its virtual destructor lets an object be deleted through
// this type as well.
struct IListed {
  virtual ~IListed() = default;
};

// Has two constructors, so that the registry must choose between them by the arguments it is
// given.
struct DummyPlatform : IPlatform {
  DummyPlatform() = default;
  DummyPlatform(Host& host, const Settings& settings) : key(settings.key) { ++host.calls; }
  std::string Describe() const override { return "dummy " + key; }
  std::string key;
};
struct RealPlatform : IPlatform, IListed {
  RealPlatform(Host& host, const Settings& settings) : key(settings.key) { ++host.calls; }
  std::string Describe() const override { return "real " + key; }
  std::string key;
};
// Fails inside its constructor, so no object ever exists and Describe() cannot be reached.
struct ThrowingPlatform : IPlatform {
  explicit ThrowingPlatform(int code) { throw std::runtime_error("code " + std::to_string(code)); }
  std::string Describe() const override { return "never"; }
};
struct Unrelated {};

class TideHelpersReflectionTest : public ::testing::Test {
 protected:
  TideHelpersReflectionTest() {
    classes.RegisterClass<DummyPlatform, IPlatform>("Tests.DummyPlatform",
                                                    ConstructorArgs<Host&, const Settings&>{});
    // The same class under the same name adds a second constructor to the existing entry; it is
    // neither a clash nor a new class.
    classes.RegisterClass<DummyPlatform, IPlatform>("Tests.DummyPlatform");  // and default-constructed
    classes.RegisterClass<RealPlatform, IPlatform, IListed>("Tests.RealPlatform",
                                                            ConstructorArgs<Host&, const Settings&>{});
    classes.RegisterClass<ThrowingPlatform, IPlatform>("Tests.ThrowingPlatform", ConstructorArgs<int>{});
    classes.RegisterClass<Unrelated>("Tests.Unrelated");
  }
  // Adds the fixture's host and settings as constructor arguments, which match the (Host&, const
  // Settings&) signature.
  std::unique_ptr<IPlatform> Create(std::string_view name, std::string_view fallback) {
    return TH::Reflection::CreateInstanceFromTypeName<IPlatform>(classes, name, fallback, host, settings);
  }

  ClassRegistry classes;
  Host host;
  Settings settings{"k1"};
  // Members are built before the constructor's body runs, so the capture already exists while the
  // classes are registered.
  engine::LogCapture log;
};

TEST_F(TideHelpersReflectionTest, CreatesByNameElseByFallbackElseNothing) {
  struct Case {
    const char* name;
    const char* fallback;
    const char* made;  // Describe() of the result, or null for none
  };
  for (const Case& c : std::vector<Case>{{"Tests.RealPlatform", "Tests.DummyPlatform", "real k1"},
                                         {"Tests.Missing", "Tests.DummyPlatform", "dummy k1"},
                                         {"", "Tests.DummyPlatform", "dummy k1"},
                                         {"Tests.RealPlatform", "", "real k1"},
                                         {"Tests.Missing", "", nullptr},
                                         {"Tests.Missing", "Tests.AlsoMissing", nullptr}}) {
    auto made = Create(c.name, c.fallback);
    if (c.made) {
      ASSERT_NE(made, nullptr) << c.name;
      EXPECT_EQ(made->Describe(), c.made);
    } else {
      EXPECT_EQ(made, nullptr) << c.name;
    }
  }
  // Four of the six cases produce an object, and each of those ran its constructor once.
  EXPECT_EQ(host.calls, 4);
  EXPECT_TRUE(log.Lines().empty());  // an unknown name is the caller's business

  // Arguments of any value category match; the default constructor is a signature of its own.
  const Settings constant{"k2"};
  EXPECT_EQ(
      classes.CreateInstanceFromTypeName<IPlatform>("Tests.RealPlatform", "", host, constant)->Describe(),
      "real k2");
  EXPECT_EQ(classes.CreateInstanceFromTypeName<IPlatform>("Tests.RealPlatform", "", host, Settings{"k3"})
                ->Describe(),
            "real k3");
  EXPECT_EQ(classes.CreateInstanceFromTypeName<IPlatform>("Tests.DummyPlatform", "")->Describe(), "dummy ");
}

TEST_F(TideHelpersReflectionTest, AClassOfAnotherKindOrWithoutAMatchingConstructorIsAnError) {
  struct Case {
    const char* what;
    std::function<bool()> created;
    const char* line;
  };
  const Host constantHost;
  // The lambdas run only when the loop calls them, after the log has been cleared. The first case
  // also shows that the fallback serves unknown names only: a known class of the wrong kind gives
  // null although the fallback could have been made.
  const std::vector<Case> cases = {
      {"not a platform", [&] { return Create("Tests.Unrelated", "Tests.DummyPlatform") != nullptr; },
       "\"Tests.Unrelated\" is not a kind of the class expected here"},
      {"other arguments",
       [&] { return classes.CreateInstanceFromTypeName<IPlatform>("Tests.RealPlatform", "", 5) != nullptr; },
       "\"Tests.RealPlatform\" has no constructor for the parameters given"},
      {"constant for a changeable reference",
       [&] {
         // The constructor takes Host& and could change the object, so a const Host must be turned
         // down rather than have its const dropped.
         return classes.CreateInstanceFromTypeName<IPlatform>("Tests.RealPlatform", "", constantHost,
                                                              settings) != nullptr;
       },
       "\"Tests.RealPlatform\" takes a changeable reference where a constant argument was given"},
      {"asked as a base it was not listed under",
       [&] { return classes.CreateInstanceFromTypeName<IListed>("Tests.DummyPlatform", "") != nullptr; },
       "\"Tests.DummyPlatform\" is not a kind of the class expected here"},
  };
  for (const Case& c : cases) {
    log.Clear();
    EXPECT_FALSE(c.created()) << c.what;
    // Exactly one message per failure; the text is then matched as a part of it, so wording around
    // it may vary.
    ASSERT_EQ(log.Lines().size(), 1u) << c.what;
    EXPECT_EQ(log.Lines()[0].severity, LogSeverity::Error);
    EXPECT_NE(log.Lines()[0].message.find(c.line), std::string::npos) << log.Lines()[0].message;
  }

  log.Clear();
  // The exception does not reach the caller: it becomes a null result and one log entry that
  // carries the exception's own text.
  EXPECT_EQ(classes.CreateInstanceFromTypeName<IPlatform>("Tests.ThrowingPlatform", "", 42), nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].severity, LogSeverity::Exception);
  EXPECT_NE(log.Lines()[0].message.find("code 42"), std::string::npos);
}

TEST_F(TideHelpersReflectionTest, InheritedClassesAreListedOncePerMatchingBase) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(TH::Reflection::GetInheritedClassTypes<IPlatform>(classes),
            (Names{"Tests.DummyPlatform", "Tests.RealPlatform", "Tests.ThrowingPlatform"}));
  // RealPlatform matches both bases and so appears twice, with the two entries side by side. A
  // caller who wants distinct names has to remove the repeats.
  EXPECT_EQ(
      (TH::Reflection::GetInheritedClassTypes<IPlatform, IListed>(classes)),
      (Names{"Tests.DummyPlatform", "Tests.RealPlatform", "Tests.RealPlatform", "Tests.ThrowingPlatform"}));
  EXPECT_TRUE(TH::Reflection::GetInheritedClassTypes<Host>(classes).empty());
}

TEST_F(TideHelpersReflectionTest, ANameTakenByAnotherClassIsRefused) {
  // The name already belongs to DummyPlatform. The first registration stands, so creating by that
  // name still gives the dummy, and the count stays at four names.
  classes.RegisterClass<RealPlatform, IPlatform>("Tests.DummyPlatform",
                                                 ConstructorArgs<Host&, const Settings&>{});
  ASSERT_EQ(log.Count(LogSeverity::Error), 1u);
  EXPECT_EQ(Create("Tests.DummyPlatform", "")->Describe(), "dummy k1");
  EXPECT_EQ(classes.Count(), 4u);
}

}  // namespace tide_helpers_test
}  // namespace
}  // namespace vowline::utilities
