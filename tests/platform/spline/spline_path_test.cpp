/*
 * Checks the queries of a SplinePath: evaluating a fraction, travelling a distance, measuring a
 * length and projecting a point. A place on the path is a fraction from 0 to 1 of its length, and
 * positions and distances are in world space. MakePath fills in the control points and calls
 * Rebuild, which is when edited points take effect and unusable ones are reported. Changes to the
 * object's transform are seen without a rebuild. Straight lines and arcs are used where an answer
 * can be worked out by hand, and uneven or degenerate shapes where only a rule can be checked.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/world.h"
#include "platform/spline/spline_path.h"
#include "tests/support/test_world.h"

namespace vowline::spline {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Each axis may differ by up to eps on its own, and NaN counts as a difference.
void ExpectNearPoint(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
      << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

std::vector<SplinePoint> Points(const std::vector<glm::vec3>& positions) {
  std::vector<SplinePoint> points;
  // Every point gets a normal straight up and size 1, so the frames come out unbanked unless a
  // test changes the normals.
  for (const glm::vec3& p : positions) points.push_back({p, {0, 1, 0}, 1.0f});
  return points;
}

// `count` points on a circle of `radius` in the XZ plane, from angle 0 to `degrees`, centred at the
// origin: (r cos a, 0, r sin a).
std::vector<glm::vec3> Arc(float radius, float degrees, int count) {
  std::vector<glm::vec3> out;
  for (int i = 0; i < count; ++i) {
    // Dividing by count - 1 puts the last point exactly at the full angle, so count must be at
    // least 2. Nine points over 90 degrees are 11.25 degrees apart.
    const float a = glm::radians(degrees) * static_cast<float>(i) / static_cast<float>(count - 1);
    out.emplace_back(radius * std::cos(a), 0.0f, radius * std::sin(a));
  }
  return out;
}

class SplinePaths : public testing::WorldTest {
 protected:
  SplinePath& MakePath(const std::vector<glm::vec3>& positions, engine::Object* parent = nullptr) {
    // The counter gives every path its own object name, so a log line can be matched to the path
    // it is about.
    engine::Object& o = World().CreateObject("Path" + std::to_string(++_made), parent);
    SplinePath& path = o.AddComponent<SplinePath>();
    path.points = Points(positions);
    // The points were assigned directly, so this call makes them count. Warnings about bad points
    // are logged here too, before the caller gets the path.
    path.Rebuild();
    return path;
  }
  // Ten units straight along +Z.
  SplinePath& Straight() { return MakePath({{0, 0, 0}, {0, 0, 4}, {0, 0, 10}}); }

 private:
  int _made = 0;
};

TEST_F(SplinePaths, EndsAreTheFirstAndLastControlPointsExactly) {
  const std::vector<std::vector<glm::vec3>> shapes = {
      {{0, 0, 0}, {0, 0, 10}},
      {{1, 2, 3}, {4, 0, 9}, {-3, 1, 12}, {0.3f, -2, 20}},
      {{0, 0, 0}, {0.01f, 0, 0.01f}, {10, 0, 30}, {10.5f, 3, 31}},  // very uneven spacing
  };
  // A moved and turned parent makes the world positions differ from the control points, so the
  // transform is covered as well.
  engine::Object& parent = World().CreateObject("Parent");
  parent.GetTransform().SetPosition({5, -2, 7});
  parent.GetTransform().SetEulerAngles({10, 35, 5});
  for (const auto& shape : shapes) {
    for (engine::Object* owner : {static_cast<engine::Object*>(nullptr), &parent}) {
      SplinePath& path = MakePath(shape, owner);
      const glm::vec3 first = path.GetPointPosition(0);
      const glm::vec3 last = path.GetPointPosition(shape.size() - 1);
      // Compared without a tolerance: the ends must be the control points themselves, not a curve
      // value that rounds close to them.
      EXPECT_EQ(path.Evaluate(0.0).position, first);
      EXPECT_EQ(path.Evaluate(1.0).position, last);
      EXPECT_EQ(path.EvaluatePosition(1.0), last);
      EXPECT_EQ(path.Evaluate(-3.0).position, first) << "fractions clamp to the path";
      EXPECT_EQ(path.Evaluate(7.0).position, last);
      EXPECT_EQ(path.Evaluate(7.0).percent, 1.0);
      // A million units is far beyond any of these shapes, so the travel has to stop at the end.
      EXPECT_EQ(path.Evaluate(path.Travel(0.0, 1e6f)).position, last);
    }
  }
}

TEST_F(SplinePaths, TravelClampsAtTheEndsAndReportsTheDistanceMoved) {
  SplinePath& path = Straight();
  // At ten units long, each unit is a fraction of 0.1, which makes the cases below easy to work
  // out.
  ASSERT_FLOAT_EQ(path.CalculateLength(), 10.0f);
  struct Case {
    double from;
    float distance;
    double reached;
    float moved;
  };
  // From 0.8 only 2 units are left, so asking for 5 reaches 1.0 and reports 2. A start outside the
  // path is clamped before moving: from -2.0, one unit leads to 0.1 and not to -1.9.
  const Case cases[] = {
      {0.0, 4.0f, 0.4, 4.0f},   {0.8, 5.0f, 1.0, 2.0f},   {1.0, 3.0f, 1.0, 0.0f},
      {1.0, -3.0f, 0.7, -3.0f}, {0.2, -5.0f, 0.0, -2.0f}, {0.0, -1.5f, 0.0, 0.0f},
      {0.5, 0.0f, 0.5, 0.0f},   {-2.0, 1.0f, 0.1, 1.0f},  {3.0, -1.0f, 0.9, -1.0f},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a Travel that left it unwritten would fail.
    float moved = 99.0f;
    const double reached = path.Travel(c.from, c.distance, moved);
    EXPECT_NEAR(reached, c.reached, 1e-6) << "from " << c.from << " by " << c.distance;
    EXPECT_NEAR(moved, c.moved, 1e-5f) << "from " << c.from << " by " << c.distance;
    EXPECT_EQ(path.Travel(c.from, c.distance), reached);
  }
  EXPECT_EQ(path.Travel(0.9, 3.0f), 1.0) << "the end is exactly 1";

  // Past the end and back again: the overshoot is lost, the way back is measured from the end.
  float moved = 0.0f;
  const double atEnd = path.Travel(0.9, 3.0f, moved);
  EXPECT_FLOAT_EQ(moved, 1.0f);
  const double back = path.Travel(atEnd, -3.0f, moved);
  // Three units back from the end is 1 - 0.3 = 0.7. Had the overshoot been kept, the result would
  // be 0.9 again.
  EXPECT_NEAR(back, 0.7, 1e-6);
  EXPECT_FLOAT_EQ(moved, -3.0f);
  ExpectNearPoint(path.EvaluatePosition(back), {0, 0, 7});
}

TEST_F(SplinePaths, EqualDistancesCoverEqualGroundOnCurves) {
  // An S-bend through unevenly spaced points, climbing: parameter steps would bunch up on the short
  // segment.
  SplinePath& path = MakePath({{0, 0, 0}, {1, 0, 3}, {4, 1, 6}, {4.5f, 1, 7}, {3, 2, 12}, {0, 2, 20}});
  const float length = path.CalculateLength();
  ASSERT_GT(length, 20.0f);
  const float step = 0.1f;
  glm::vec3 previous = path.EvaluatePosition(0.0);
  float shortest = INFINITY, longest = 0.0f;
  // Stops short of the full length, because a clamped last step would be shorter than the others.
  // Multiplying by i, instead of adding up steps, keeps rounding from building up.
  for (int i = 1; step * static_cast<float>(i) < length; ++i) {
    const glm::vec3 p = path.EvaluatePosition(path.Travel(0.0, step * static_cast<float>(i)));
    const float gap = glm::length(p - previous);
    shortest = std::min(shortest, gap);
    longest = std::max(longest, gap);
    previous = p;
  }
  // Chords of 0.1 on these bends fall short of the arc by well under 0.1%.
  EXPECT_GT(shortest, step * 0.999f);
  // A chord is never longer than its arc, so the upper bound needs room only for rounding and for
  // error in the distance table.
  EXPECT_LT(longest, step * 1.0001f);
  // Fractions measure length and not control points, so the range from 0.25 to 0.75 is half the
  // path however unevenly the points lie.
  EXPECT_NEAR(path.CalculateLength(0.25, 0.75), 0.5f * length, 1e-4f);
  EXPECT_NEAR(path.CalculateLength(0.75, 0.25), 0.5f * length, 1e-4f) << "order does not matter";
}

TEST_F(SplinePaths, CircularArcsHaveTheCircleLength) {
  struct Case {
    float radius;
    float degrees;
    int points;
  };
  for (const Case& c : {Case{10.0f, 90.0f, 9}, Case{5.0f, 180.0f, 17}, Case{50.0f, 45.0f, 6}}) {
    SplinePath& path = MakePath(Arc(c.radius, c.degrees, c.points));
    // The share of the full circumference: a radius of 10 over 90 degrees gives about 15.71.
    const float expected = 2.0f * kPi * c.radius * c.degrees / 360.0f;
    EXPECT_LT(std::abs(path.CalculateLength() - expected) / expected, 1e-3f)
        << c.radius << " x " << c.degrees << ": " << path.CalculateLength() << " vs " << expected;
    for (double f = 0.0; f <= 1.0; f += 0.01) {
      // The circle's centre is the world origin, so the length of a position is its distance from
      // the centre. It may be off by 0.1% of the radius.
      EXPECT_NEAR(glm::length(path.EvaluatePosition(f)), c.radius, c.radius * 1e-3f) << "at " << f;
    }
  }
}

TEST_F(SplinePaths, ProjectFindsTheNearestPointWithinTheRange) {
  SplinePath& path = MakePath(Arc(10.0f, 90.0f, 9));
  const float a = glm::radians(30.0f);
  const glm::vec3 onCircle(10 * std::cos(a), 0, 10 * std::sin(a));
  for (const float off : {-2.0f, 3.0f}) {  // inside and outside the bend, and above it
    // Moves the point straight out from the centre, to radius 8 or 13, and then 1 up. Both moves
    // are perpendicular to the path at 30 degrees, so the nearest place on the path stays the
    // same.
    const glm::vec3 point = onCircle * (1.0f + off / 10.0f) + glm::vec3(0, 1, 0);
    const SplineSample s = path.Project(point);
    ExpectNearPoint(s.position, onCircle, 0.01f);
    // Perpendicular to within the table's resolution (a quarter of a degree here).
    EXPECT_NEAR(glm::dot(glm::normalize(point - s.position), s.forward), 0.0f, 5e-3f);
    // On a circle length grows evenly with the angle, so 30 of 90 degrees is a third of the path.
    EXPECT_NEAR(s.percent, 30.0 / 90.0, 1e-3);
    ExpectNearPoint(path.EvaluatePosition(s.percent), s.position, 1e-4f);
  }
  // At radius 12 and still at 30 degrees, so the unrestricted answer would be about 0.333, outside
  // both ranges tried below.
  const glm::vec3 beside = onCircle * 1.2f;
  EXPECT_NEAR(path.Project(beside, 0.5, 1.0).percent, 0.5, 1e-6)
      << "the nearest allowed point is the range's start";
  EXPECT_NEAR(path.Project(beside, 1.0, 0.5).percent, 0.5, 1e-6) << "the range may come either way round";
  // This range ends before the nearest place, so its end is the answer.
  EXPECT_NEAR(path.Project(beside, 0.0, 0.1).percent, 0.1, 1e-6);
  EXPECT_EQ(path.Project({30, 0, -5}).position, path.Evaluate(0.0).position) << "before the start: the start";
  // The arc ends at (0, 0, 10) heading towards -X, and this point lies beyond that end.
  EXPECT_EQ(path.Project({-5, 0, 30}).percent, 1.0);
}

// Unit length and right angles alone would also accept a mirrored frame, so the cross product and
// the rotation are checked too.
void ExpectOrthonormalFrame(const SplineSample& s) {
  EXPECT_NEAR(glm::length(s.forward), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(s.right), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::length(s.up), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(s.forward, s.right), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(s.forward, s.up), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(s.right, s.up), 0.0f, 1e-5f);
  // Fixes the handedness: with up +Y and forward +Z, right has to be +X.
  ExpectNearPoint(glm::cross(s.up, s.forward), s.right, 1e-5f);
  // The rotation must agree with the vectors, taking +Z to forward and +Y to up.
  ExpectNearPoint(s.rotation * glm::vec3(0, 0, 1), s.forward, 1e-4f);
  ExpectNearPoint(s.rotation * glm::vec3(0, 1, 0), s.up, 1e-4f);
}

TEST_F(SplinePaths, FramesAreOrthonormalAndFollowTheNormals) {
  // A climbing, turning path with a vertical stretch, where up-from-normal degenerates.
  SplinePath& path = MakePath({{0, 0, 0}, {3, 1, 6}, {3, 8, 6.01f}, {-4, 9, 12}, {-4, 9, 16}, {-4, 9, 20}});
  // The fine steps pass through the steep stretch, where the curve runs almost along the control
  // normals and their cross product nearly vanishes.
  for (double f = 0.0; f <= 1.0; f += 0.005) ExpectOrthonormalFrame(path.Evaluate(f));
  // Three points in a line at the end: the path leaves along that line, so the next piece of road
  // laid on its end direction continues it.
  ExpectNearPoint(path.Evaluate(1.0).forward, {0, 0, 1}, 1e-5f);

  // Banked: the up direction comes from the control normals, the forward from the curve.
  SplinePath& banked = MakePath({{0, 0, 0}, {0, 0, 10}});
  const glm::vec3 tilted = glm::normalize(glm::vec3(-1, 1, 0));
  // Normals are edited in place like points, so they need the Rebuild that follows.
  for (SplinePoint& p : banked.points) p.normal = tilted;
  banked.Rebuild();
  const SplineSample s = banked.Evaluate(0.5);
  ExpectOrthonormalFrame(s);
  ExpectNearPoint(s.up, tilted);
  // Up (-1, 1, 0) crossed with forward (0, 0, 1) gives (1, 1, 0), so the right side tilts up with
  // the bank.
  ExpectNearPoint(s.right, glm::normalize(glm::vec3(1, 1, 0)));
  ExpectNearPoint(s.forward, {0, 0, 1});
}

TEST_F(SplinePaths, QueriesFollowTheObjectTransform) {
  SplinePath& path = Straight();
  int rebuilt = 0;
  path.OnRebuilt.Subscribe([&](SplinePath& p) {
    EXPECT_EQ(&p, &path);
    ++rebuilt;
  });
  engine::Transform& t = path.GetTransform();
  t.SetPosition({7.5f, 0, 0});
  // A yaw of 90 degrees turns the path from +Z to +X, and its right side from +X to -Z.
  t.SetEulerAngles({0, 90, 0});
  // Seen at once, before any rebuild: the last point is now 10 along +X from (7.5, 0, 0).
  ExpectNearPoint(path.EvaluatePosition(1.0), {17.5f, 0, 0});
  ExpectNearPoint(path.Evaluate(0.5).forward, {1, 0, 0});
  ExpectNearPoint(path.Evaluate(0.5).right, {0, 0, -1});
  // The queries above picked up the new transform without a rebuild, so listeners were not called.
  EXPECT_EQ(rebuilt, 0);

  t.SetLocalScale({2, 2, 2});
  path.Rebuild();
  EXPECT_EQ(rebuilt, 1);
  // Length is measured in world units, so doubling the scale turns 10 into 20.
  EXPECT_NEAR(path.CalculateLength(), 20.0f, 1e-4f);
  // Travel takes world units too: 5 from x 7.5 ends at 12.5, whatever the scale.
  ExpectNearPoint(path.EvaluatePosition(path.Travel(0.0, 5.0f)), {12.5f, 0, 0});
  ExpectNearPoint(path.Project({12.5f, 4, 1}).position, {12.5f, 0, 0});

  // A moving parent is seen too.
  engine::Object& carrier = World().CreateObject("Carrier");
  // The carrier still has its initial placement here, so attaching to it does not move the path.
  // Only the carrier's own move afterwards raises it by 3.
  ASSERT_TRUE(t.SetParent(&carrier.GetTransform()));
  carrier.GetTransform().SetPosition({0, 3, 0});
  ExpectNearPoint(path.EvaluatePosition(0.0), {7.5f, 3, 0});
}

TEST_F(SplinePaths, DegenerateInputsStaySafeAndLogOneLine) {
  struct Case {
    const char* name;
    std::vector<glm::vec3> points;
    // Whether the points leave a path with any length. Repeated points are tolerated as long as
    // two different places remain.
    bool valid;
    float length;
  };
  const Case cases[] = {
      {"none", {}, false, 0.0f},
      {"one", {{1, 2, 3}}, false, 0.0f},
      {"one twice", {{1, 2, 3}, {1, 2, 3}}, false, 0.0f},
      {"a repeat", {{0, 0, 0}, {0, 0, 0}, {0, 0, 5}}, true, 5.0f},
      {"repeats inside", {{0, 0, 0}, {0, 0, 2}, {0, 0, 2}, {0, 0, 2}, {0, 0, 5}}, true, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    SplinePath& path = MakePath(c.points);
    // One line for each build, however many points are bad: "repeats inside" has two repeats and
    // still gives a single warning.
    EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 1u);
    EXPECT_TRUE(log.Contains(path.GetObject().Path())) << "the line names the path's object";
    EXPECT_EQ(path.IsValid(), c.valid);
    EXPECT_NEAR(path.CalculateLength(), c.length, 1e-5f);

    // Without a usable path, every position falls back to the first point, or to the object's own
    // position when there are no points.
    const glm::vec3 expectedStart = c.points.empty() ? path.GetTransform().Position() : c.points[0];
    ExpectNearPoint(path.EvaluatePosition(0.5), c.valid ? glm::vec3(0, 0, 2.5f) : expectedStart);
    ExpectOrthonormalFrame(path.Evaluate(0.3));
    ExpectOrthonormalFrame(path.Project({4, 4, 4}));
    float moved = 1.0f;
    if (!c.valid) {
      // With no length to cover, any forward distance ends at 1 and any backward one at 0, while a
      // distance of zero keeps the fraction. The distance moved is 0 each time.
      EXPECT_EQ(path.Travel(0.3, 2.0f, moved), 1.0);
      EXPECT_EQ(moved, 0.0f);
      EXPECT_EQ(path.Travel(0.3, -2.0f, moved), 0.0);
      EXPECT_EQ(path.Travel(0.3, 0.0f, moved), 0.3);
      ExpectNearPoint(path.Project({4, 4, 4}).position, expectedStart);
    }
    log.Clear();
    // The fallback must stay silent here, or a path queried every frame would flood the log.
    path.Evaluate(0.1);
    path.Travel(0.0, 1.0f);
    EXPECT_TRUE(log.Lines().empty()) << "queries do not log";
  }
}

TEST_F(SplinePaths, APathGivenPointsButNeverRebuiltBuildsOnItsFirstQuery) {
  SplinePath& path = World().CreateObject("Late").AddComponent<SplinePath>();
  EXPECT_TRUE(log.Lines().empty()) << "an empty new path is not an error yet";
  path.points = Points({{0, 0, 0}, {0, 0, 6}});
  // The points were assigned without a Rebuild, so this first query has to build before it can
  // measure.
  EXPECT_NEAR(path.CalculateLength(), 6.0f, 1e-5f);
  EXPECT_TRUE(path.IsValid());
}

TEST_F(SplinePaths, QueriesAllocateNothing) {
  SplinePath& path = MakePath(Arc(10.0f, 180.0f, 12));
  // A query before counting starts lets any work left for first use happen outside the measured
  // loop.
  path.Evaluate(0.5);
  const std::uint64_t before = engine::HeapAllocationCount();
  float moved = 0.0f;
  double sum = 0.0;
  for (int i = 0; i < 200; ++i) {
    if (i == 100) path.GetTransform().SetPosition({1, 2, 3});  // a refresh of the world table too
    // The distances run from 0 to 19.9 along an arc about 31.4 long, so the fractions stay inside
    // the path.
    const double f = path.Travel(0.0, 0.1f * static_cast<float>(i), moved);
    sum += path.Evaluate(f).position.x + path.Project({0, 0, static_cast<float>(i % 10)}).percent +
           path.CalculateLength(0.0, f) + path.EvaluatePosition(f).z;
  }
  // No assertion runs inside the loop, since the test framework's own allocations could be counted
  // as well.
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u);
  // Uses the results of the loop, and shows if any query returned NaN or infinity.
  EXPECT_TRUE(std::isfinite(sum));
}

}  // namespace
}  // namespace vowline::spline
