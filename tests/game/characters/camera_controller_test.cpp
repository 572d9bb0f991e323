/*
 * Checks how the camera controller turns requests and game events into virtual camera priorities,
 * and how the brain turns those priorities into the view on screen. A request changes priorities
 * and the brain's blend time at once, while the live camera changes only when the world is
 * stepped, so the tests set state, raise an event or call the controller, then step and look. The
 * first fixture wires a rig by hand and steps once so that the controller is subscribed to the
 * gameplay events. The game mode has to be set before the ready event is raised, because it
 * decides which sequence runs. The second fixture loads the rig from its template to check the
 * references stored in the data.
 */
#include "game/characters/camera_controller.h"

#include <array>
#include <utility>

#include <gtest/gtest.h>

#include "game/flow/game_manager.h"
#include "game/flow/gameplay_controller.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/vcam/camera_brain.h"
#include "platform/vcam/vcam_types.h"
#include "platform/vcam/virtual_camera.h"
#include "tests/support/test_world.h"

namespace vowline::game {
namespace {

using CameraType = CameraControllerBase::CameraType;
using GameMode = GameManager::GameMode;

// Drives the loops over set-ups and fixes how many cameras the fixture builds. The order follows
// the enum values, since the fixture's Cam() uses the value of a type as an index into the cameras
// built here.
constexpr std::array<CameraType, 6> kAllTypes = {CameraType::StartCamera, CameraType::ManCamera,
                                                 CameraType::GirlCamera,  CameraType::Wedding,
                                                 CameraType::Final,       CameraType::Hello};

// A rig like the shipped one, built by hand: a brain, six virtual cameras along the road and the
// controller, with a game manager for the mode and a gameplay controller for the events.
class CameraControllerTest : public testing::WorldTest {
 protected:
  CameraControllerTest() {
    engine::Object& flow = World().CreateObject("Gameplay");
    gameplay = &flow.AddComponent<GameplayController>();
    engine::Object& managerObject = World().CreateObject("GameManager");
    manager = &managerObject.AddComponent<GameManager>();
    manager->gameplayController = gameplay;

    brain = &World().CreateObject("Main Camera").AddComponent<vcam::CameraBrain>();
    engine::Object& rig = World().CreateObject("CameraRig");
    // Camera i stands at z = 10 * i, so no two share a position; the one for Wedding, index 3, is
    // at (0, 5, 30). The assignments below must keep the same index order, or Cam() would return a
    // different camera from the one the controller uses for that type.
    for (std::size_t i = 0; i < kAllTypes.size(); ++i) {
      engine::Object& o = World().CreateObject("Cam" + std::to_string(i), &rig);
      o.GetTransform().SetPosition(glm::vec3(0.0f, 5.0f, 10.0f * static_cast<float>(i)));
      cameras[i] = &o.AddComponent<vcam::VirtualCamera>();
    }
    controller = &rig.AddComponent<CameraController>();
    controller->startCamera = cameras[0];
    controller->manCamera = cameras[1];
    controller->girlCamera = cameras[2];
    controller->weddingCamera = cameras[3];
    controller->finalCamera = cameras[4];
    controller->helloCamera = cameras[5];
    controller->brain = brain;
    gameplay->cameraController = controller;
    Step();  // Start: the controller finds the gameplay controller through the game manager
  }

  // Holds only for the six named types, whose values run from 0 to 5. The out-of-range values
  // further down go to the controller's own GetCamera, not through here.
  vcam::VirtualCamera* Cam(CameraType type) { return cameras[static_cast<std::size_t>(type)]; }
  // Asks the brain and not the controller, so it tells what is really shown. After a switch it is
  // current only once a frame has been stepped.
  vcam::VirtualCamera* Live() { return brain->ActiveVirtualCamera(); }
  int Priority(CameraType type) { return Cam(type)->priority; }
  // Steps whole frames until `seconds` of game time have passed.
  void Advance(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

  GameplayController* gameplay = nullptr;
  GameManager* manager = nullptr;
  vcam::CameraBrain* brain = nullptr;
  std::array<vcam::VirtualCamera*, 6> cameras{};
  CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, EachTypeSwitchesToItsOwnSetUpAndDemotesThePrevious) {
  // Each switch must light exactly the set-up of its type: a crossed wire shows the wrong runner.
  CameraType previous = CameraType::StartCamera;
  // Begins with a type other than the start view and ends on the start view, so each pass is a
  // real change and each of the six gets promoted once.
  for (CameraType type : {CameraType::ManCamera, CameraType::GirlCamera, CameraType::Wedding,
                          CameraType::Final, CameraType::Hello, CameraType::StartCamera}) {
    SCOPED_TRACE(static_cast<int>(type));
    controller->ActivateCamera(type, 0.0f);
    EXPECT_EQ(controller->activeCameraType, type);
    EXPECT_EQ(Priority(type), CameraController::kActiveCameraPriority);
    if (previous != type) {
      EXPECT_EQ(Priority(previous), CameraController::kDeActiveCameraPriority);
    }
    // Priorities could be read straight after the call, but the brain picks the highest one during
    // its frame, so the live camera needs this step.
    Step();
    EXPECT_EQ(Live(), Cam(type));
    EXPECT_FALSE(brain->IsBlending()) << "a blend time of 0 cuts";
    previous = type;
  }
  // Values outside the enum, above or below, fall back to the start set-up instead of giving null.
  EXPECT_EQ(controller->GetCamera(static_cast<CameraType>(9)), Cam(CameraType::StartCamera));
  EXPECT_EQ(controller->GetCamera(static_cast<CameraType>(-1)), Cam(CameraType::StartCamera));
}

// Here the set-up to demote and the one to promote are the same camera. The demotion has to happen
// first; the other way round the active set-up would end with the low priority and could lose the
// view.
TEST_F(CameraControllerTest, SwitchToTheActiveSetUpKeepsItOnTop) {
  controller->ActivateCamera(CameraType::Wedding, 0.0f);
  Step();
  // Asks for a half-second blend, yet none may run, because the live camera does not change.
  controller->ActivateCamera(CameraType::Wedding, 0.5f);
  EXPECT_EQ(Priority(CameraType::Wedding), 10);
  Step();
  EXPECT_EQ(Live(), Cam(CameraType::Wedding));
  EXPECT_FALSE(brain->IsBlending());
}

TEST_F(CameraControllerTest, BlendTimeReachesTheBrainAndMinusOneMeansTheDefault) {
  controller->defaultBlendTime = 0.75f;
  // Pairs of the time asked for and the time the brain must get. -1 picks the 0.75 set above, 0.25
  // passes through, and 0 must stay a cut and not be taken for a missing value.
  const std::array<std::pair<float, float>, 3> cases = {{{-1.0f, 0.75f}, {0.25f, 0.25f}, {0.0f, 0.0f}}};
  for (auto [asked, expected] : cases) {
    SCOPED_TRACE(asked);
    // Alternates between the two runners, because a switch to the set-up already active starts no
    // blend and the check after the step would fail.
    controller->ActivateCamera(controller->activeCameraType == CameraType::ManCamera ? CameraType::GirlCamera
                                                                                     : CameraType::ManCamera,
                               asked);
    EXPECT_FLOAT_EQ(brain->defaultBlend.time, expected);
    Step();
    EXPECT_EQ(brain->IsBlending(), expected > 0.0f);
    // One second outlasts the longest blend of 0.75 s, so the next case starts from a settled
    // view.
    Advance(1.0);
  }
}

TEST_F(CameraControllerTest, MissingSetUpOrBrainIsLoggedAndLeavesTheViewAlone) {
  controller->ActivateCamera(CameraType::ManCamera, 0.0f);
  Step();
  controller->finalCamera.Reset();
  // Only the controller's reference is cleared. The brain itself lives on in the world, so Live()
  // still works through the fixture's pointer.
  controller->brain.Reset();
  controller->ActivateCamera(CameraType::Final, 0.3f);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning, "no camera brain"));
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning, "no camera set up"));
  // The active type records what was asked for, even when there is no camera to show it.
  EXPECT_EQ(controller->activeCameraType, CameraType::Final);
  Step();
  // The man's set-up was demoted but is still the highest, so the view holds.
  EXPECT_EQ(Live(), Cam(CameraType::ManCamera));
}

TEST_F(CameraControllerTest, BothPlayingShowsTheStartViewAtOnceAndIsReady) {
  // Leaves the start view first, so that the return to it below is a real switch and would show a
  // blend if the controller asked for one.
  controller->ActivateCamera(CameraType::Final, 0.0f);
  Step();
  manager->gameMode = GameMode::BothPlaying;
  gameplay->OnGameplayReady.Raise();
  // Checked before a frame is stepped: in this mode the event handler itself sets ready and
  // nothing is left to wait for.
  EXPECT_TRUE(controller->isReady);
  EXPECT_EQ(controller->activeCameraType, CameraType::StartCamera);
  Step();
  EXPECT_EQ(Live(), Cam(CameraType::StartCamera));
  EXPECT_FALSE(brain->IsBlending());
}

// The greeting holds for 2 s, then the blend to the runner takes about another second before ready
// is set. At 60 frames a second the checks fall on frames 115 (still greeting), 127 (blending),
// 175 (not ready yet) and 187 (ready), so each change is bracketed from both sides.
TEST_F(CameraControllerTest, OnePlayerLevelGreetsThenBlendsToTheRunnerBeforeItIsReady) {
  for (auto [mode, runner] : {std::pair{GameMode::ManPlaying, CameraType::ManCamera},
                              std::pair{GameMode::GirlPlaying, CameraType::GirlCamera}}) {
    SCOPED_TRACE(static_cast<int>(mode));
    controller->ActivateCamera(CameraType::Final, 0.0f);
    // Without the reset on the ready event, this stale true would let the new level start in the
    // middle of its greeting.
    controller->isReady = true;  // left over from the previous level
    Step();
    manager->gameMode = mode;
    gameplay->OnGameplayReady.Raise();
    EXPECT_FALSE(controller->isReady);
    Step();
    EXPECT_EQ(Live(), Cam(CameraType::Hello));
    EXPECT_FALSE(brain->IsBlending()) << "the greeting cuts in";

    Advance(1.9);
    EXPECT_EQ(Live(), Cam(CameraType::Hello));
    Advance(0.2);  // 2.1 s
    EXPECT_EQ(Live(), Cam(runner));
    EXPECT_TRUE(brain->IsBlending());
    // The greeting cut in with a time of 0, so the switch to the runner has to bring the default
    // time back.
    EXPECT_FLOAT_EQ(brain->defaultBlend.time, controller->defaultBlendTime);
    EXPECT_FALSE(controller->isReady) << "the start waits for the blend";
    Advance(0.8);  // 2.9 s
    EXPECT_FALSE(controller->isReady);
    Advance(0.2);  // 3.1 s
    EXPECT_TRUE(controller->isReady);
  }
}

// The same call is made twice and only the time differs: during the greeting it leaves gameplay
// inactive, and after 3.1 s, once greeting and blend are over, it takes effect.
TEST_F(CameraControllerTest, GameManagerRefusesTheStartDuringTheGreeting) {
  manager->gameMode = GameMode::ManPlaying;
  gameplay->OnGameplayReady.Raise();
  manager->StartGameplay(false);
  EXPECT_FALSE(gameplay->IsActive);
  Advance(3.1);
  manager->StartGameplay(false);
  EXPECT_TRUE(gameplay->IsActive);
}

TEST_F(CameraControllerTest, RebuildDuringTheGreetingRestartsItsTiming) {
  // The first greeting must not switch or release the rebuilt level early.
  manager->gameMode = GameMode::GirlPlaying;
  gameplay->OnGameplayReady.Raise();
  Advance(1.5);
  gameplay->OnGameplayReady.Raise();
  // A switch left over from the first build would have fired 2 s after it, that is 0.5 s before
  // this point, and the greeting would already be gone.
  Advance(1.0);  // 2.5 s after the first build, 1 s after the second
  EXPECT_EQ(Live(), Cam(CameraType::Hello));
  EXPECT_FALSE(controller->isReady);
  // Now 2.1 s after the second build, so its own switch has happened; one more second brings it to
  // 3.1 s and ready.
  Advance(1.1);
  EXPECT_EQ(Live(), Cam(CameraType::GirlCamera));
  Advance(1.0);
  EXPECT_TRUE(controller->isReady);

  // A rebuild in the both-playing mode mid-greeting stays on the start view.
  manager->gameMode = GameMode::ManPlaying;
  gameplay->OnGameplayReady.Raise();
  Advance(1.0);
  manager->gameMode = GameMode::BothPlaying;
  gameplay->OnGameplayReady.Raise();
  // Four seconds after the abandoned greeting began, past both its switch at 2 s and its release
  // at about 3 s. Neither may move the view away from the start set-up.
  Advance(3.0);
  EXPECT_EQ(Live(), Cam(CameraType::StartCamera));
  EXPECT_TRUE(controller->isReady);
}

TEST_F(CameraControllerTest, GameplayStartShowsTheFirstRunnerWithTheDefaultBlend) {
  controller->defaultBlendTime = 0.6f;
  for (auto [girl, runner] :
       {std::pair{true, CameraType::GirlCamera}, std::pair{false, CameraType::ManCamera}}) {
    SCOPED_TRACE(girl);
    // Besides resetting the view, this cut leaves the brain's blend time at 0, so the 0.6 expected
    // below can only come from the start handler.
    controller->ActivateCamera(CameraType::StartCamera, 0.0f);
    Step();
    gameplay->OnGameplayStarted.Raise(girl);
    EXPECT_FLOAT_EQ(brain->defaultBlend.time, 0.6f);
    Step();
    EXPECT_EQ(Live(), Cam(runner));
  }
}

TEST_F(CameraControllerTest, TargetsGoToTheirOwnSetUp) {
  using Setter = void (CameraController::*)(engine::Object*);
  // Each setter is a member function pointer beside the one set-up it may touch. StartCamera has
  // no row, but the inner loop still covers it, so it must receive none of the five targets.
  const std::array<std::pair<Setter, CameraType>, 5> cases = {{
      {&CameraController::SetManCameraTargets, CameraType::ManCamera},
      {&CameraController::SetGirlCameraTargets, CameraType::GirlCamera},
      {&CameraController::SetHelloCameraTargets, CameraType::Hello},
      {&CameraController::SetWeddingCameraTargets, CameraType::Wedding},
      {&CameraController::SetFinalCameraTargets, CameraType::Final},
  }};
  CameraController& rig = *controller;
  for (const auto& [setter, type] : cases) {
    SCOPED_TRACE(static_cast<int>(type));
    // A new target per case: set-ups filled by earlier cases keep their old ones, and comparing
    // addresses tells those from a setter that wrote to the wrong camera.
    engine::Object& target = World().CreateObject("Target");
    (rig.*setter)(&target);
    for (CameraType other : kAllTypes) {
      const bool mine = other == type;
      EXPECT_EQ(Cam(other)->follow.Get() == &target, mine);
      EXPECT_EQ(Cam(other)->lookAt.Get() == &target, mine);
    }
  }
}

TEST_F(CameraControllerTest, UnsubscribesWhenDestroyed) {
  // The gameplay controller sits on another object and outlives the rig. A subscription left
  // behind would make the raises below call into a destroyed controller. The fixture's controller
  // pointer must not be used after this line.
  World().DestroyImmediate(controller->GetObject());
  gameplay->OnGameplayReady.Raise();
  gameplay->OnGameplayStarted.Raise(true);
  EXPECT_EQ(gameplay->OnGameplayReady.SubscriberCount(), 0u);
  EXPECT_EQ(gameplay->OnGameplayStarted.SubscriberCount(), 0u);
}

// The shipped rig: every reference resolves and the start view shows once a level is ready.
class CameraRigTemplateTest : public testing::WorldTest {
 protected:
  // The components of this rig come from data and not from AddComponent calls, so their types are
  // registered before a test loads the template.
  CameraRigTemplateTest() {
    engine::RegisterEngineTypes();
    vcam::RegisterVcamTypes();
    RegisterCameraTypes();
  }
};

TEST_F(CameraRigTemplateTest, ShippedRigIsFullyWired) {
  auto rigTemplate = engine::Resources::LoadTemplate("Templates/CameraRig");
  ASSERT_TRUE(rigTemplate) << "no CameraRig under " << engine::Resources::ContentRoot();
  GameplayController* gameplay = &World().CreateObject("Gameplay").AddComponent<GameplayController>();
  engine::Object* rig = World().Instantiate(*rigTemplate);
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
  auto* controller = rig->GetComponent<CameraController>();
  ASSERT_NE(controller, nullptr);
  // Set by hand before the first step, because this world has no game manager through which the
  // controller could find it.
  controller->gameplayController = gameplay;
  for (CameraType type : kAllTypes) EXPECT_NE(controller->GetCamera(type), nullptr);
  // GetCamera falls back to the start set-up, so a non-null result alone does not prove that Hello
  // has a camera of its own.
  EXPECT_EQ(controller->GetCamera(CameraType::Hello), controller->helloCamera.Get());
  ASSERT_NE(controller->brain.Get(), nullptr);
  // The brain has to share its object with the engine camera.
  EXPECT_NE(controller->brain->GetObject().GetComponent<engine::Camera>(), nullptr);

  Step();
  EXPECT_EQ(controller->brain->ActiveVirtualCamera(), controller->startCamera.Get())
      << "before any level the menu view shows";
  gameplay->OnGameplayReady.Raise();  // no game manager: both characters play
  EXPECT_TRUE(controller->isReady);
  engine::Object& runner = World().CreateObject("Runner");
  controller->SetManCameraTargets(&runner);
  // False means that the man goes first, which is why the target above was given to his set-up.
  gameplay->OnGameplayStarted.Raise(false);
  Step();
  EXPECT_EQ(controller->brain->ActiveVirtualCamera(), controller->manCamera.Get());
}

}  // namespace
}  // namespace vowline::game
