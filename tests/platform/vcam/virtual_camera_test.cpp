/*
 * Checks where a virtual camera goes and looks when it follows or aims at a target. A test places
 * targets and cameras, steps the world, then compares the camera's state, its transform or the
 * brain's shown position with values worked out by hand. The first step after a target is set
 * places the camera without damping, so the damping tests step once before they move anything.
 * Tests that loop over cases destroy their objects at the end of a round, so that no camera of
 * equal priority is left to compete in the next.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/vcam/vcam_fixture.h"

namespace vowline::vcam {
namespace {

// One follow space with the position and forward axis expected from it.
struct SpaceCase {
  FollowSpace space;
  glm::vec3 position;
  glm::vec3 forward;
};

// The target stands at (1, 0, 2) turned 90 degrees to face +X and pitched 30 degrees down; the offset
// is 2 up and 5 behind.
TEST_F(VcamTest, FollowOffsetIsMeasuredInTheFollowSpace) {
  const float s = 0.5f, k = std::sqrt(3.0f) / 2;
  // In Target space the offset tilts with the target: its up axis is (s, k, 0) and its forward (k,
  // -s, 0), so 2 up and 5 back gives (1 + 2s - 5k, 2k + 5s, 2), about (-2.33, 4.23, 2). TargetYaw
  // drops the pitch, so 5 back is plain -X: 1 - 5 = -4. World ignores the turn as well, so 5 back
  // is -Z: 2 - 5 = -3.
  const SpaceCase cases[] = {
      {FollowSpace::Target, {1 + (2 * s - 5 * k), 2 * k + 5 * s, 2}, {k, -s, 0}},
      {FollowSpace::TargetYaw, {-4, 2, 2}, {1, 0, 0}},
      {FollowSpace::World, {1, 2, -3}, {0, 0, 1}},
  };
  for (const SpaceCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.space));
    engine::Object& target = Target("Target", {1, 0, 2});
    target.GetTransform().SetEulerAngles({30, 90, 0});
    VirtualCamera& v = Vcam("Follower", 10);
    v.follow = &target;
    v.followSpace = c.space;
    v.positionDamping = {1, 1, 1};  // the first frame places it without damping
    Step();
    EXPECT_TRUE(Near(v.State().position, c.position));
    EXPECT_TRUE(Near(v.GetTransform().Position(), c.position)) << "the transform shows the state";
    EXPECT_TRUE(Near(v.State().rotation * glm::vec3(0, 0, 1), c.forward));
    World().DestroyImmediate(v.GetObject());
    World().DestroyImmediate(target);
  }
}

// The two fields must multiply to 0.5 s, as in 1/60 * 30, or the expected positions below no
// longer hold.
struct RateCase {
  double step;
  int framesPerHalfSecond;
};

// Facing +X, the target jumps 10 forward and 4 to its right. Sideways is rigid, forward is damped
// over one second: after 0.5 s a tenth of the jump is left, after 1 s a hundredth, at any frame rate.
TEST_F(VcamTest, FollowDampingConvergesPerAxisAtAnyFrameRate) {
  for (const RateCase c : {RateCase{1.0 / 60, 30}, RateCase{1.0 / 30, 15}, RateCase{1.0 / 120, 60}}) {
    SCOPED_TRACE(c.framesPerHalfSecond);
    engine::Object& target = Target("Target", {0, 0, 0}, 90);
    VirtualCamera& v = Vcam("Follower", 10);
    v.follow = &target;
    v.followOffset = {0, 2, -5};
    // Damping is per axis of the follow frame, not of the world. The target faces +X, so the z
    // entry acts along world X, and the two zeros keep height and world Z rigid.
    v.positionDamping = {0, 0, 1};
    Step(1, c.step);
    ASSERT_TRUE(Near(v.State().position, {-5, 2, 0}));

    // The resting place is now (5, 2, -4), which is 10 away along X. A tenth of that is 1, hence x
    // = 4 after half a second, and a hundredth is 0.1, hence 4.9 after a full one.
    target.GetTransform().SetPosition({10, 0, -4});
    Step(c.framesPerHalfSecond, c.step);
    EXPECT_TRUE(Near(v.State().position, {4, 2, -4}));
    Step(c.framesPerHalfSecond, c.step);
    EXPECT_TRUE(Near(v.State().position, {4.9f, 2, -4}));
    Step(c.framesPerHalfSecond * 6, c.step);
    EXPECT_TRUE(Near(v.State().position, {5, 2, -4}, 1e-4f));
    World().DestroyImmediate(v.GetObject());
    World().DestroyImmediate(target);
  }
}

// Where the camera stands and where its target is; the expected forward axis is the normalised
// difference.
struct AimCase {
  glm::vec3 camera;
  glm::vec3 target;
};

TEST_F(VcamTest, LookAtTurnsTheForwardAxisAtTheTarget) {
  const AimCase cases[] = {
      {{0, 5, -10}, {3, 0, 4}},
      {{2, 1, 2}, {2, -5, 2}},  // straight down, where world up cannot be the up axis
      {{0, 0, 0}, {-4, 3, -1}},
  };
  for (const AimCase& c : cases) {
    engine::Object& target = Target("Target", c.target);
    VirtualCamera& v = Vcam("Aimer", 10, c.camera);
    v.lookAt = &target;
    v.rotationDamping = 2;  // the first frame aims without damping
    Step();
    EXPECT_TRUE(Near(v.GetTransform().Forward(), glm::normalize(c.target - c.camera)));
    EXPECT_TRUE(Near(v.State().position, c.camera)) << "no follow target: it stays where it is";
    World().DestroyImmediate(v.GetObject());
    World().DestroyImmediate(target);
  }

  // The aim offset is in the target's frame: 2 ahead of a target facing +X.
  engine::Object& target = Target("Target", {0, 0, 10}, 90);
  VirtualCamera& v = Vcam("Aimer", 10);
  v.lookAt = &target;
  v.lookAtOffset = {0, 0, 2};
  Step();
  EXPECT_TRUE(Near(v.GetTransform().Forward(), glm::normalize(glm::vec3(2, 0, 10))));
}

TEST_F(VcamTest, AChaseCameraKeepsItsRunnerInTheMiddleWhileItLags) {
  engine::Object& runner = Target("Runner");
  VirtualCamera& v = Vcam("Chase", 10);
  v.SetTargets(&runner);
  v.positionDamping = {0.5f, 0.5f, 0.5f};
  Step();
  for (int i = 0; i < 40; ++i) {
    // The sideways sway changes the direction to the runner from frame to frame, so an aim that is
    // one frame old would show up.
    runner.GetTransform().Translate({0.05f * std::sin(i * 0.3f), 0, 0.2f});
    Step();
    const glm::vec3 toRunner = runner.GetTransform().Position() - v.State().position;
    // The aim has to start from this frame's lagging position. Taken from the undamped goal
    // position instead, it would point past the runner.
    ASSERT_TRUE(Near(v.GetTransform().Forward(), glm::normalize(toRunner))) << "frame " << i;
  }
  // The runner doesn't turn, so its undamped follow position is simply its own plus (0, 2, -5).
  // Without this check the test would also pass with no lag at all.
  EXPECT_GT(glm::length(runner.GetTransform().Position() + glm::vec3(0, 2, -5) - v.State().position), 0.1f)
      << "the position lags";
}

TEST_F(VcamTest, RotationDampingTurnsByTheSameLaw) {
  engine::Object& target = Target("Target", {0, 0, 10});
  VirtualCamera& v = Vcam("Aimer", 10);
  v.lookAt = &target;
  v.rotationDamping = 1;
  Step();
  target.GetTransform().SetPosition({10, 0, 10});
  Step(30);
  // The target's move calls for a turn from 0 to 45 degrees. With one second of damping a tenth of
  // it, 4.5 degrees, is left after 30 frames of 1/60 s, and a hundredth, 0.45, after 60.
  EXPECT_NEAR(YawOf(v.State().rotation), 45 - 4.5, 1e-2);
  Step(30);
  EXPECT_NEAR(YawOf(v.State().rotation), 45 - 0.45, 1e-2);
}

// Components that move things in their own LateUpdate are seen the same frame.
class LateMover : public engine::Component {
 public:
  // Distance per frame, not per second: no delta time goes into the move.
  glm::vec3 step{0, 0, 1};

 protected:
  void LateUpdate() override { GetTransform().Translate(step); }
};

TEST_F(VcamTest, CamerasMoveAfterTheirTargetsHaveMovedThisFrame) {
  engine::Object& runner = Target("Runner");
  runner.AddComponent<LateMover>();
  VirtualCamera& v = Vcam("Chase", 10);
  v.follow = &runner;
  for (int i = 1; i <= 3; ++i) {
    Step();
    // The runner moves one unit in LateUpdate, so a camera placed before that would be exactly one
    // unit behind here.
    EXPECT_TRUE(Near(v.State().position, runner.GetTransform().Position() + glm::vec3(0, 2, -5)));
    // The brain must in turn run after the virtual camera has its new state, or the picture would
    // lag although the state is right.
    EXPECT_TRUE(Near(Shown(), v.State().position));
  }
}

// Destroy takes effect at the end of a step, DestroyImmediate within the call, so the camera loses
// its target at two different points of the frame.
enum class Removal { Destroy, DestroyImmediate };

TEST_F(VcamTest, DestroyedTargetsLeaveTheCameraWhereItWas) {
  // With no blend time the brain cuts to the second round's camera, so the shown position can be
  // compared with that camera's state directly.
  brain->defaultBlend.time = 0;
  for (const Removal removal : {Removal::Destroy, Removal::DestroyImmediate}) {
    engine::Object& runner = Target("Runner");
    VirtualCamera& v = Vcam("Chase", 10);
    v.SetTargets(&runner);
    v.positionDamping = {1, 1, 1};
    v.rotationDamping = 0.5f;
    // Ten damped steps leave the camera still trailing its goal. If it went on easing towards the
    // last known target after the removal, the held position would drift.
    for (int i = 0; i < 10; ++i) {
      runner.GetTransform().Translate({0.3f, 0, 0.5f});
      Step();
    }
    if (removal == Removal::Destroy) {
      World().Destroy(runner);
      Step();  // the target still exists during this frame
    } else {
      World().DestroyImmediate(runner);
    }
    // A copy, so the steps that follow can't change what they are compared with.
    const CameraState held = v.State();
    Step(10);
    EXPECT_TRUE(Near(v.State().position, held.position));
    EXPECT_TRUE(Near(v.GetTransform().Forward(), held.rotation * glm::vec3(0, 0, 1)));
    EXPECT_TRUE(Near(Shown(), held.position));

    // A new target is taken up at once, not damped towards across the level.
    engine::Object& next = Target("Next", {100, 0, 0});
    v.SetTargets(&next);
    Step();
    // The target's position plus the default offset of 2 up and 5 behind. Damped over one second,
    // a single frame would cover only about 7 percent of the way.
    EXPECT_TRUE(Near(v.State().position, {100, 2, -5}));
    World().DestroyImmediate(v.GetObject());
    World().DestroyImmediate(next);
  }
  // Losing a target is a normal event and must not be logged as a problem.
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning) + log.Count(engine::LogSeverity::Error), 0u);
}

TEST_F(VcamTest, ATargetInsideTheCameraIsRefusedWithOneWarning) {
  VirtualCamera& v = Vcam("Chase", 10, {1, 2, 3});
  engine::Object& child = World().CreateObject("Child", &v.GetObject());
  v.follow = &child;
  Step(5);
  EXPECT_TRUE(Near(v.State().position, {1, 2, 3})) << "following its own child would run away";
  v.follow = &v.GetObject();
  Step(5);
  EXPECT_TRUE(Near(v.State().position, {1, 2, 3}));
  // Ten steps but two warnings: one for each refused target, not one per frame.
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 2u);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning, "is the camera itself or inside it"));
}

}  // namespace
}  // namespace vowline::vcam
