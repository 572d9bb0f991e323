/*
 * Checks how a camera brain picks one virtual camera and turns that choice into the pose and lens
 * that are shown. The tests create cameras through the fixture, change priorities, enabled states
 * or targets, and step the world; the brain picks during the step, reports a change through
 * OnCameraActivated and blends by defaultBlend. Blend settings therefore have to be in place
 * before the step that switches. Frames last 1/60 s and the step that switches already advances
 * the blend, so frame counts translate directly into blend weights. Further tests load the same
 * components from a template and watch the heap while cameras keep switching.
 */
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/template.h"
#include "platform/engine/time.h"
#include "platform/vcam/vcam_types.h"
#include "tests/platform/vcam/vcam_fixture.h"

namespace vowline::vcam {
namespace {

// The weights are the share of the incoming camera after 0.25 and 0.5 of the blend time. Position,
// yaw and field of view are all expected to follow that one number.
struct BlendCase {
  BlendStyle style;
  float weightAtQuarter;
  float weightAtHalf;
};

class BlendCurves : public VcamTest, public ::testing::WithParamInterface<BlendCase> {};

// A at x = 0 facing +Z with a 40 degree lens, B at x = 10 facing +X with 80 degrees; a one-second
// blend is sampled at a quarter, at half and after its end.
TEST_P(BlendCurves, PoseAndLensFollowTheCurve) {
  const BlendCase c = GetParam();
  Vcam("A", 10, {0, 1, 0}, 0, 40);
  VirtualCamera& b = Vcam("B", 5, {10, 1, 0}, 90, 80);
  brain->defaultBlend = {c.style, 1.0f};

  Step();
  EXPECT_TRUE(Near(Shown(), {0, 1, 0})) << "the first camera is cut to, not blended from the origin";
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40);

  b.SetPriority(20);
  Step(15);
  EXPECT_EQ(brain->ActiveVirtualCamera(), &b);
  EXPECT_TRUE(brain->IsBlending());
  // With EaseInOut the weight is 0.15625, which gives x = 1.5625 and a field of view of 40 + 6.25
  // = 46.25.
  EXPECT_TRUE(Near(Shown(), {10 * c.weightAtQuarter, 1, 0}));
  EXPECT_NEAR(camera->fieldOfView, 40 + 40 * c.weightAtQuarter, 1e-3);

  Step(15);
  EXPECT_TRUE(Near(Shown(), {10 * c.weightAtHalf, 1, 0}));
  EXPECT_NEAR(YawOf(brain->GetTransform().Rotation()), 90 * c.weightAtHalf, 1e-2);
  EXPECT_NEAR(camera->fieldOfView, 40 + 40 * c.weightAtHalf, 1e-3);

  Step(30);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_TRUE(Near(Shown(), {10, 1, 0}));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 80);
}

// The numbers follow from the curves at t = 0.25 and 0.5: 3t^2 - 2t^3 for EaseInOut, t for Linear,
// t^2 for EaseIn and 1 - (1 - t)^2 for EaseOut, for example 1 - 0.5625 = 0.4375.
INSTANTIATE_TEST_SUITE_P(Styles, BlendCurves,
                         ::testing::Values(BlendCase{BlendStyle::EaseInOut, 0.15625f, 0.5f},
                                           BlendCase{BlendStyle::Linear, 0.25f, 0.5f},
                                           BlendCase{BlendStyle::EaseIn, 0.0625f, 0.25f},
                                           BlendCase{BlendStyle::EaseOut, 0.4375f, 0.75f}));

TEST_F(VcamTest, ZeroTimeOrTheCutStyleSwitchesAtOnce) {
  VirtualCamera& a = Vcam("A", 10, {0, 0, 0});
  VirtualCamera& b = Vcam("B", 5, {10, 0, 0});
  Step();
  // Three ways to ask for a cut: no time, a negative time, and the Cut style, whose two seconds
  // must be ignored.
  const BlendDefinition cuts[] = {
      {BlendStyle::EaseInOut, 0.0f}, {BlendStyle::Linear, -1.0f}, {BlendStyle::Cut, 2.0f}};
  VirtualCamera* next = &b;
  for (const BlendDefinition& blend : cuts) {
    brain->defaultBlend = blend;
    // One camera goes up to 30 and the other down to 5, so every round forces a switch and the
    // roles can swap for the next one.
    next->SetPriority(30);
    (next == &a ? b : a).SetPriority(5);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), next);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_TRUE(Near(Shown(), next->State().position));
    next = next == &a ? &b : &a;
  }
}

TEST_F(VcamTest, HighestPriorityWinsAndTiesGoToTheLatestActivatedOrRaised) {
  std::vector<std::pair<VirtualCamera*, VirtualCamera*>> events;
  brain->OnCameraActivated.Subscribe(
      [&](VirtualCamera* in, VirtualCamera* out) { events.emplace_back(in, out); });
  VirtualCamera& a = Vcam("A", 10);
  VirtualCamera& b = Vcam("B", 10);

  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), &b) << "enabled last";
  ASSERT_EQ(events.size(), 1u);
  // The first activation has no outgoing camera, so subscribers must accept null as the second
  // argument.
  EXPECT_EQ(events[0], std::make_pair(&b, static_cast<VirtualCamera*>(nullptr)));

  // Priorities stay equal at 10; Prioritize just makes this camera the latest, which decides the
  // tie.
  a.Prioritize();
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
  EXPECT_EQ(events.back(), std::make_pair(&a, &b));

  b.SetPriority(10);  // not a raise
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), &a);

  b.priority = 11;  // a plain field write is noticed too
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), &b);

  a.SetEnabled(false);
  // Raised to a tie with b while disabled, so that enabling it is the last thing that happens
  // before it wins again.
  a.SetPriority(11);
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), &b) << "a disabled camera never shows";
  a.SetEnabled(true);
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), &a) << "re-enabled, so the latest among equals";

  // Handing the active set-up over to itself, as the game's controller does: down and back up in
  // one frame. It stays live and nothing is announced.
  const std::size_t before = events.size();
  // For a moment this is below b's 11, but the brain picks during Step and sees only the final
  // state. A raise back to 11 also makes it the latest again, so it wins the tie.
  a.SetPriority(9);
  a.SetPriority(11);
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), &a);
  EXPECT_EQ(events.size(), before);

  VirtualCamera& c = Vcam("C", 12);
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), &c);
}

enum class LoseLive { DeactivateObject, DisableComponent, Destroy, DestroyImmediate };

class FallBack : public VcamTest, public ::testing::WithParamInterface<LoseLive> {};

TEST_P(FallBack, LosingTheLiveCameraBlendsToTheNextFromWhereItWas) {
  std::vector<std::pair<VirtualCamera*, VirtualCamera*>> events;
  brain->OnCameraActivated.Subscribe(
      [&](VirtualCamera* in, VirtualCamera* out) { events.emplace_back(in, out); });
  VirtualCamera& a = Vcam("A", 10, {0, 0, 0});
  VirtualCamera& b = Vcam("B", 5, {10, 0, 0});
  brain->defaultBlend = {BlendStyle::Linear, 1.0f};
  Step();
  ASSERT_EQ(brain->ActiveVirtualCamera(), &a);

  // A destroyed camera is reported as null in the event, since there is no object left to point
  // to. A disabled or deactivated one still exists and is named as the outgoing camera.
  const bool destroyed = GetParam() == LoseLive::Destroy || GetParam() == LoseLive::DestroyImmediate;
  switch (GetParam()) {
    case LoseLive::DeactivateObject:
      a.GetObject().SetActive(false);
      break;
    case LoseLive::DisableComponent:
      a.SetEnabled(false);
      break;
    case LoseLive::Destroy:
      World().Destroy(a.GetObject());
      break;
    case LoseLive::DestroyImmediate:
      World().DestroyImmediate(a.GetObject());
      break;
  }
  int frames = 0;
  // The ways of losing a camera need not take effect in the same number of frames, so wait up to
  // three for the switch. The frame that shows b is then the first of the blend.
  while (brain->ActiveVirtualCamera() != &b && frames < 3) {
    Step();
    ++frames;
  }
  ASSERT_EQ(brain->ActiveVirtualCamera(), &b);
  EXPECT_EQ(events.back().first, &b);
  EXPECT_EQ(events.back().second, destroyed ? nullptr : &a);
  EXPECT_TRUE(brain->IsBlending());

  // With the switching frame this makes 30 of 60, so the view is at 5. The lost camera's pose must
  // have been kept, since the camera itself may be gone by now.
  Step(29);
  EXPECT_TRUE(Near(Shown(), {5, 0, 0})) << "half way from the lost camera's last pose";
  Step(30);
  EXPECT_TRUE(Near(Shown(), {10, 0, 0}));

  // With no camera left the view holds and nothing is announced.
  const std::size_t before = events.size();
  b.GetObject().SetActive(false);
  Step(5);
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_TRUE(Near(Shown(), {10, 0, 0}));
  EXPECT_EQ(events.size(), before);
}

INSTANTIATE_TEST_SUITE_P(Ways, FallBack,
                         ::testing::Values(LoseLive::DeactivateObject, LoseLive::DisableComponent,
                                           LoseLive::Destroy, LoseLive::DestroyImmediate));

TEST_F(VcamTest, ASwitchMidBlendStartsFromTheBlendedPose) {
  Vcam("A", 10, {0, 0, 0});
  VirtualCamera& b = Vcam("B", 5, {10, 0, 0});
  VirtualCamera& c = Vcam("C", 5, {20, 0, 0});
  brain->defaultBlend = {BlendStyle::Linear, 1.0f};
  Step();
  b.SetPriority(20);
  Step(30);
  ASSERT_TRUE(Near(Shown(), {5, 0, 0}));

  c.SetPriority(30);
  Step();
  // The new blend spans 5 to 20, and one frame of sixty adds 15 / 60 = 0.25. Starting from b's own
  // position would show about 10.17 instead.
  EXPECT_TRUE(Near(Shown(), {5 + 15.0f / 60.0f, 0, 0})) << "no jump on the switch";
  Step(29);
  EXPECT_TRUE(Near(Shown(), {12.5f, 0, 0}));
  EXPECT_TRUE(brain->IsBlending());
  Step(30);
  EXPECT_TRUE(Near(Shown(), {20, 0, 0}));
  EXPECT_FALSE(brain->IsBlending());
}

TEST_F(VcamTest, TheOutgoingCameraKeepsMovingDuringTheBlend) {
  engine::Object& runner = Target("Runner");
  VirtualCamera& chase = Vcam("Chase", 10);
  chase.follow = &runner;
  chase.followSpace = FollowSpace::World;
  chase.followOffset = glm::vec3(0.0f);
  VirtualCamera& wide = Vcam("Wide", 5, {0, 0, 10});
  brain->defaultBlend = {BlendStyle::Linear, 1.0f};
  Step();

  wide.SetPriority(20);
  for (int i = 0; i < 30; ++i) {
    // The target moves before the step, so the cameras and the brain work with this frame's
    // position and the chase camera is at x = 3 after 30 moves of 0.1.
    runner.GetTransform().Translate({0.1f, 0, 0});
    Step();
  }
  ASSERT_TRUE(Near(chase.State().position, {3, 0, 0}));
  // Half of the moving camera's (3, 0, 0) and half of (0, 0, 10). Had the outgoing pose been
  // frozen at the switch, x would still be 0.
  EXPECT_TRUE(Near(Shown(), {1.5f, 0, 5}));
}

struct TimeCase {
  bool ignoreTimeScale;
  float expectedX;
};

TEST_F(VcamTest, BlendsRunOnGameTimeUnlessToldToUseRealTime) {
  for (const TimeCase c : {TimeCase{false, 0.0f}, TimeCase{true, 5.0f}}) {
    SCOPED_TRACE(c.ignoreTimeScale);
    VirtualCamera& from = Vcam("From", 40, {0, 0, 0});
    VirtualCamera& to = Vcam("To", 5, {10, 0, 0});
    // A cut brings up the first camera in one step, so the blend under test starts from a settled
    // view in each round.
    brain->defaultBlend = {BlendStyle::Cut, 0.0f};
    brain->ignoreTimeScale = c.ignoreTimeScale;
    Step();
    ASSERT_EQ(brain->ActiveVirtualCamera(), &from);
    brain->defaultBlend = {BlendStyle::Linear, 1.0f};
    engine::Time::SetTimeScale(0.0f);
    to.SetPriority(50);
    // With the time scale at 0, half a second of real time passes and no game time. The switch
    // itself still happens, but x reaches 5 only when the brain ignores the scale.
    Step(30);
    EXPECT_TRUE(Near(Shown(), {c.expectedX, 0, 0}));
    engine::Time::SetTimeScale(1.0f);
    // The cameras go before the next round, otherwise the one left at priority 50 would beat the
    // new one at 40.
    World().DestroyImmediate(from.GetObject());
    World().DestroyImmediate(to.GetObject());
  }
}

TEST_F(VcamTest, TemplatesNameTheComponentsAndFillTheirFields) {
  // Both sets of types are registered before the template is used, because its components are
  // given by name.
  engine::RegisterEngineTypes();
  RegisterVcamTypes();
  auto rig = engine::Template::Parse(R"({
    "name": "Rig",
    "children": [
      {"name": "Runner", "position": [0, 0, 20]},
      {"name": "Chase", "components": [{"type": "VirtualCamera", "fields": {
        "priority": 50, "follow": "#/Runner", "lookAt": "#/Runner", "followOffset": [0, 3, -6],
        "followSpace": "World", "positionDamping": [0, 0, 0], "fieldOfView": 45}}]},
      {"name": "View", "components": [
        {"type": "Camera", "fields": {"nearClipPlane": 0.5}},
        {"type": "CameraBrain", "fields": {"defaultBlend": {"style": "Linear", "time": 0.5}, "ignoreTimeScale": true}}]}
    ]})",
                                     "Rig");
  ASSERT_NE(rig, nullptr);
  engine::Object* root = World().Instantiate(*rig);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
  auto* view = root->Find("View")->GetComponent<CameraBrain>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->defaultBlend.style, BlendStyle::Linear);
  EXPECT_FLOAT_EQ(view->defaultBlend.time, 0.5f);
  EXPECT_TRUE(view->ignoreTimeScale);

  Step();
  auto* chase = root->Find("Chase")->GetComponent<VirtualCamera>();
  EXPECT_EQ(view->ActiveVirtualCamera(), chase);
  // The runner at (0, 0, 20) plus the world-space offset (0, 3, -6) is (0, 3, 14). Zero damping
  // gets the camera there in the first frame.
  EXPECT_TRUE(Near(view->GetTransform().Position(), {0, 3, 14}));
  auto* lens = root->Find("View")->GetComponent<engine::Camera>();
  EXPECT_FLOAT_EQ(lens->fieldOfView, 45);
  // The field of view comes from the virtual camera, but the near plane set on the Camera
  // component must survive the brain's update.
  EXPECT_FLOAT_EQ(lens->nearClipPlane, 0.5f);
}

TEST_F(VcamTest, SteadyStateFramesAllocateNothing) {
  std::vector<engine::Object*> runners;
  std::vector<VirtualCamera*> cameras;
  for (int i = 0; i < 6; ++i) {
    runners.push_back(&Target("Runner", {static_cast<float>(i) * 3, 0, 0}, 15.0f * i));
    VirtualCamera& v = Vcam("Chase", i);
    v.SetTargets(runners.back());
    // Damping is turned on so that the smoothing code also runs while allocations are counted.
    v.positionDamping = {0.3f, 0.5f, 0.8f};
    v.rotationDamping = 0.2f;
    cameras.push_back(&v);
  }
  int switches = 0;
  brain->OnCameraActivated.Subscribe([&](VirtualCamera*, VirtualCamera*) { ++switches; });
  brain->defaultBlend = {BlendStyle::EaseInOut, 0.25f};
  auto frame = [&](int i) {
    for (engine::Object* r : runners) r->GetTransform().Translate(r->GetTransform().Forward() * 0.1f);
    // Every 20 frames the next of the six cameras is raised to 100 + i, which tops all earlier
    // values because i keeps growing. A blend of 0.25 s takes 15 frames, so each one finishes
    // before the next switch.
    if (i % 20 == 0) cameras[static_cast<std::size_t>(i / 20) % cameras.size()]->SetPriority(100 + i);
    Step();
  };
  // The first 60 frames include three switches, so one-time allocations for picking and blending
  // are over before the count is read.
  for (int i = 0; i < 60; ++i) frame(i);
  const std::uint64_t before = engine::HeapAllocationCount();
  for (int i = 60; i < 300; ++i) frame(i);
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u);
  // Guards against an empty measurement: 300 frames with a raise every 20 give 15 activations, 12
  // of them in the measured part.
  EXPECT_GT(switches, 10);
}

}  // namespace
}  // namespace vowline::vcam
