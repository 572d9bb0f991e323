// What each kind of tween drives: transforms, colours, floats, rotations and the punch.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/engine/color.h"
#include "platform/tween/tweens.h"
#include "tests/platform/tween/tween_fixture.h"

namespace vowline::tween {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Plain storage for the getter and setter lambdas below. White matters to the midpoint checks: on
// the way to {0, 0, 1, 0}, red and alpha reach 0.5 while blue stays at 1.
struct Swatch : engine::Component {
  engine::Color color = engine::Color::White();
  float weight = 0.0f;
};

TEST_F(TweenTest, EveryPropertyIsHalfwayAtHalfTimeAndExactAtTheEnd) {
  engine::Transform& parent = MakeTransform("parent", {100, 0, 0});
  engine::Transform& world = MakeTransform("world");
  // Passing false keeps the local pose, so this transform sits at world x = 100. The world-space
  // Move must then pass x = 50 at half time, while a tween of the local position would leave the
  // parent's 100 in the result.
  world.SetParent(&parent, false);
  engine::Transform& local = MakeTransform("local", {1, 1, 1});
  engine::Transform& axis = MakeTransform("axis", {5, 0, 7});
  engine::Transform& scaled = MakeTransform("scaled");
  engine::Transform& turned = MakeTransform("turned");
  auto& swatch = MakeTransform("swatch").GetObject().AddComponent<Swatch>();
  auto& faded = MakeTransform("faded").GetObject().AddComponent<Swatch>();
  faded.color = {0.2f, 0.4f, 0.6f, 1.0f};
  float value = -1.0f;

  const Ease linear = Ease::Linear;
  Move(world, {0, 10, 0}, 1.0f).SetEase(linear);
  MoveLocal(local, {3, 5, 1}, 1.0f).SetEase(linear);
  MoveLocalY(axis, 10.0f, 1.0f).SetEase(linear);
  Scale(scaled, 3.0f, 1.0f).SetEase(linear);
  RotateLocal(turned, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), 1.0f).SetEase(linear);
  ColorTo(
      swatch, [&] { return swatch.color; }, [&](const engine::Color& c) { swatch.color = c; }, {0, 0, 1, 0},
      1.0f)
      .SetEase(linear);
  Fade(
      faded, [&] { return faded.color; }, [&](const engine::Color& c) { faded.color = c; }, 0.0f, 1.0f)
      .SetEase(linear);
  To(
      swatch, [&] { return swatch.weight; }, [&](float w) { swatch.weight = w; }, 4.0f, 1.0f)
      .SetEase(linear);
  // Value is told its start instead of reading one, so the -1 held before the first step plays no
  // part: halfway from 10 to 20 is 15.
  Value(World(), 10.0f, 20.0f, 1.0f, [&](float v) { value = v; }).SetEase(linear);

  // 30 frames at 1/60 s are half of each one-second tween, and with the linear ease the eased
  // fraction is 0.5 as well.
  Step(30);
  ExpectNear(world.Position(), {50, 5, 0});
  ExpectNear(local.LocalPosition(), {2, 3, 1});
  ExpectNear(axis.LocalPosition(), {5, 5, 7});
  ExpectNear(scaled.LocalScale(), {2, 2, 2});
  EXPECT_NEAR(AngleBetween(turned.LocalRotation(), glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0))),
              0.0f, 0.05f);
  EXPECT_NEAR(swatch.color.r, 0.5f, 1e-3f);
  EXPECT_NEAR(swatch.color.b, 1.0f, 1e-3f);
  EXPECT_NEAR(swatch.color.a, 0.5f, 1e-3f);
  EXPECT_NEAR(faded.color.a, 0.5f, 1e-3f);
  EXPECT_NEAR(swatch.weight, 2.0f, 1e-3f);
  EXPECT_NEAR(value, 15.0f, 1e-3f);

  // Others change what the single-axis and alpha tweens leave alone.
  axis.SetLocalPosition({6, axis.LocalPosition().y, 8});
  faded.color.g = 0.9f;
  Step(30);
  // These checks use exact equality, so the last frame has to store the target itself. A value
  // interpolated to within rounding of the target would not be enough.
  EXPECT_EQ(world.Position(), glm::vec3(0, 10, 0));
  EXPECT_EQ(local.LocalPosition(), glm::vec3(3, 5, 1));
  // x = 6 and z = 8 were written mid-tween, so MoveLocalY must combine its y with the current
  // position. Writing back a vector remembered from the start would restore 5 and 7.
  EXPECT_EQ(axis.LocalPosition(), glm::vec3(6, 10, 8));
  EXPECT_EQ(scaled.LocalScale(), glm::vec3(3.0f));
  // AngleBetween is coarse near zero: a dot product one float step below 1 already reads as about
  // 0.04 degrees. The halfway check's 0.05 absorbs that, while 1e-3 here needs the dot to come out
  // as 1.
  EXPECT_NEAR(AngleBetween(turned.LocalRotation(), glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))),
              0.0f, 1e-3f);
  EXPECT_EQ(swatch.color, (engine::Color{0, 0, 1, 0}));
  EXPECT_EQ(faded.color, (engine::Color{0.2f, 0.9f, 0.6f, 0.0f}));
  EXPECT_EQ(swatch.weight, 4.0f);
  EXPECT_EQ(value, 20.0f);
}

TEST_F(TweenTest, WorldRotationReachesItsTargetUnderATurnedParent) {
  engine::Transform& parent = MakeTransform("parent");
  parent.SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
  engine::Transform& child = MakeTransform("child");
  // The child inherits the parent's 30 degree roll. Storing the world target as the local rotation
  // would therefore finish 30 degrees away from it.
  child.SetParent(&parent, false);
  // The finish marker's turn: face the opposite way.
  const glm::quat target = glm::quatLookAt(-child.Forward(), glm::vec3(0, 1, 0));
  Rotate(child, target, 4.5f);
  // 4.5 s at 60 frames per second is 270 frames, so the check falls on the frame where the turn
  // ends.
  Step(270);
  EXPECT_NEAR(AngleBetween(child.Rotation(), target), 0.0f, 0.05f);
}

TEST_F(TweenTest, EulerRotationsTakeTheShortArcOrEveryDegree) {
  engine::Transform& fast = MakeTransform("fast");
  engine::Transform& beyond = MakeTransform("beyond");
  engine::Transform& star = MakeTransform("star");
  star.SetLocalEulerAngles({0, 0, 60});
  RotateLocal(fast, glm::vec3(0, 0, 270), 1.0f).SetEase(Ease::Linear);
  // 720 degrees ends on the orientation it began with, so the end check cannot tell two full turns
  // from none. The sample at a quarter can: 720 / 4 = 180.
  RotateLocal(beyond, glm::vec3(0, 0, 720), 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  RotateLocal(star, glm::vec3(0, 0, 0), 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Step(15);
  EXPECT_NEAR(fast.LocalEulerAngles().z, 360.0f - 22.5f, 0.05f);  // the short way round is -90
  EXPECT_NEAR(beyond.LocalEulerAngles().z, 180.0f, 0.05f);
  // This mode interpolates the angles themselves, from the 60 set above down to 0, so a quarter of
  // the way is 60 - 15 = 45.
  EXPECT_NEAR(star.LocalEulerAngles().z, 45.0f, 0.05f);
  Step(45);
  EXPECT_NEAR(AngleBetween(fast.LocalRotation(), engine::EulerToQuat({0, 0, 270})), 0.0f, 0.05f);
  EXPECT_NEAR(AngleBetween(beyond.LocalRotation(), glm::quat(1, 0, 0, 0)), 0.0f, 0.05f);
  EXPECT_NEAR(AngleBetween(star.LocalRotation(), glm::quat(1, 0, 0, 0)), 0.0f, 0.05f);
}

// Signed angle of `q` relative to `start` about the local z axis, in degrees.
float RollFrom(const glm::quat& start, const glm::quat& q) {
  // The inverse goes on the left, which expresses the turn in the start's own axes: q equals start
  // * d. A punch about local z then shows up in d.z and d.w alone, whatever the start orientation
  // is.
  const glm::quat d = glm::inverse(start) * q;
  // Half the angle sits in z and w, hence the doubling; a turn of -30 has z = -sin 15 and w = cos
  // 15 and gives -30. Negating q would shift the result by 360.
  return glm::degrees(2.0f * std::atan2(d.z, d.w));
}

TEST_F(TweenTest, PunchRotationSwingsAroundTheStartAndEndsExactlyOnIt) {
  struct Case {
    float elasticity;
    bool swingsBack;
  };
  for (const Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
    SCOPED_TRACE(c.elasticity);
    engine::Transform& t = MakeTransform();
    // A start that is not the identity reveals a punch written as an absolute rotation instead of
    // one added to the start.
    t.SetLocalEulerAngles({10, 20, 30});
    const glm::quat start = t.LocalRotation();
    const Tween punch = PunchRotation(t, {0, 0, 30}, 1.0f, 7, c.elasticity);
    float most = 0.0f;
    float least = 0.0f;
    // 59 frames stop one short of the one-second end, so each sample is taken while the punch
    // still runs. The single step after the loop is the one that finishes it.
    for (int frame = 0; frame < 59; ++frame) {
      Step(1);
      const float roll = RollFrom(start, t.LocalRotation());
      most = std::max(most, roll);
      least = std::min(least, roll);
      EXPECT_LT(AngleBetween(start, t.LocalRotation()), 30.01f);
    }
    EXPECT_GT(most, 15.0f);
    if (c.swingsBack) {
      EXPECT_LT(least, -10.0f);
    } else {
      EXPECT_GT(least, -0.01f);
    }
    Step(1);
    EXPECT_FALSE(punch.IsActive());
    EXPECT_EQ(t.LocalRotation(), start);
  }
}

TEST_F(TweenTest, TransformTweensNeedASceneObjectAsTarget) {
  auto& part = MakeTransform().GetObject().AddComponent<Swatch>();
  TweenDef def;
  def.property = Property::LocalScale;
  def.target = part.Handle();
  def.duration = 1.0f;
  EXPECT_FALSE(runner->Create(def).IsActive());
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "needs a live scene object"));
  // Nothing but the target changes between the two calls, so the refusal above came from passing a
  // component's handle where LocalScale wants the object's.
  def.target = part.GetObject().Handle();
  EXPECT_TRUE(runner->Create(def).IsActive());
}

}  // namespace
}  // namespace vowline::tween
