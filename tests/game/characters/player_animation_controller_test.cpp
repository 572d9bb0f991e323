/*
 * Runs the player animation controller against a real animator and checks what its calls do to
 * triggers, states, layer weights and limb poses. Each character is a root with a slot and the
 * controller, plus a child with the limbs and the animator. A call sets a trigger or starts a
 * timed change, and stepping the world lets the animator consume the trigger and the tween runner
 * move the weights. Most tests therefore call, step a chosen number of frames and then read the
 * animator, at 60 frames a second.
 */
#include "game/characters/player_animation_controller.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/characters/player_animation_clips.h"
#include "game/flow/level_player_slot.h"
#include "platform/engine/alloc_stats.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween_runner.h"
#include "tests/support/test_world.h"

namespace vowline::game {
namespace {

using engine::Animator;
using FinalAction = GameManager::FinalAction;
using PAC = PlayerAnimationController;

// Only the controller type matters to the animation.
class FakeSlot : public PlayerSlot {
 public:
  // Set by MakeCharacter before the controller is added, and changed later through
  // UpdateControlType to imitate a switch of character.
  ControllerType type = ControllerType::man;
  void SetRoads(FinishController*, spline::SplinePath*, const std::vector<engine::Ref<StageBase>>&,
                const std::vector<engine::Ref<StageBase>>&) override {}
  ControllerType GetControllerType() const override { return type; }
  void UpdateControlType(ControllerType t) override { type = t; }
  void UpdateJunctionOffset(float) override {}
  void SetManagerType(ManagerType) override {}
  bool IsActive() const override { return true; }
  RoadType CurrentRoad() const override { return RoadType::self; }
  float GetTotalStarCount() const override { return 0; }
  engine::Transform* Tracker() const override { return nullptr; }
  void StartConrol() override {}
  void StartAtJunction() override {}
  void StartWeddingControl() override {}
  void StartFinalRoad() override {}
  void RoadCompleted(FinalAction) override {}
  void Upgrade() override {}
  void DownGrade() override {}
  void StartBadSmell() override {}
  void StartBadFootPrint() override {}
};

class PlayerAnimationTest : public testing::WorldTest {
 protected:
  void SetUp() override { runner.emplace(World()); }
  // The runner was built on the world, so it goes before the base class tears that world down.
  void TearDown() override {
    runner.reset();
    WorldTest::TearDown();
  }

  // A character root with its slot, and the animator with the limbs on a child, as a template
  // builds it.
  PAC& MakeCharacter(ControllerType type = ControllerType::man, bool withSlot = true) {
    engine::Object& root = World().CreateObject("Character");
    if (withSlot) root.AddComponent<FakeSlot>().type = type;
    engine::Object& body = World().CreateObject("Body");
    body.GetTransform().SetParent(&root.GetTransform());
    // The names come from the same list Pose() searches by, so each lookup there finds its object.
    for (std::string_view limb : limbs::kAll) {
      World().CreateObject(std::string(limb)).GetTransform().SetParent(&body.GetTransform());
    }
    body.AddComponent<Animator>();
    // Added last, because the controller looks up its slot and animator while it is being added:
    // the tests read IsMan straight after this call, with no frame in between.
    return root.AddComponent<PAC>();
  }

  // Flattens the limbs into one list with two entries each: limb k has its rotation at 2k and its
  // position at 2k + 1. The position travels in a quaternion with w = 0, so both kinds can be
  // compared by the same code.
  static std::vector<glm::quat> Pose(const PAC& pac) {
    std::vector<glm::quat> pose;
    for (std::string_view limb : limbs::kAll) {
      engine::Object* o = pac.anim->GetObject().Find(limb);
      pose.push_back(o->GetTransform().LocalRotation());
      const glm::vec3 p = o->GetTransform().LocalPosition();
      pose.emplace_back(0.0f, p.x, p.y, p.z);
    }
    return pose;
  }

  // Adds up the component-wise distance of matching entries, so a limb that only moved by 0.1 adds
  // 0.1. Both lists must have the same length, which holds for results of Pose().
  static float Distance(const std::vector<glm::quat>& a, const std::vector<glm::quat>& b) {
    float total = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      total +=
          glm::length(glm::vec4(a[i].x, a[i].y, a[i].z, a[i].w) - glm::vec4(b[i].x, b[i].y, b[i].z, b[i].w));
    }
    return total;
  }

  // Optional so that it can be built in SetUp and destroyed in TearDown at a chosen moment, not
  // whenever the fixture's members go.
  std::optional<tween::TweenRunner> runner;
};

TEST_F(PlayerAnimationTest, IsManFollowsTheControllerTypeTheCharacterWasMadeWith) {
  PAC& man = MakeCharacter(ControllerType::man);
  PAC& girl = MakeCharacter(ControllerType::girl);
  EXPECT_FLOAT_EQ(man.anim->GetFloat(PAC::IsMan), 1.0f);
  EXPECT_FLOAT_EQ(girl.anim->GetFloat(PAC::IsMan), 0.0f);

  // A later switch of the controller type leaves it until SetIsMan is asked again.
  man.manager->UpdateControlType(ControllerType::girl);
  EXPECT_FLOAT_EQ(man.anim->GetFloat(PAC::IsMan), 1.0f);
  man.SetIsMan();
  EXPECT_FLOAT_EQ(man.anim->GetFloat(PAC::IsMan), 0.0f);

  // With no slot there is no type to read, so the value stays 0 and one warning is logged. The
  // count of exactly one also shows that the two complete characters above logged none.
  PAC& lone = MakeCharacter(ControllerType::man, false);
  EXPECT_FLOAT_EQ(lone.anim->GetFloat(PAC::IsMan), 0.0f);
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 1u);
}

TEST_F(PlayerAnimationTest, EachOperationSetsItsTriggerAndPlaysItsState) {
  namespace s = animation_states;
  struct Case {
    const char* what;
    std::function<void(PAC&)> call;
    int trigger;
    std::string_view state;
    ControllerType type = ControllerType::man;
  };
  // Both kisses use the same trigger; IsMan, taken from the controller type, decides which of the
  // two states plays. The stop case has to walk first, and its Evaluate call lets the animator
  // take the Walk trigger, since an idle character has no transition that uses Stop.
  const std::vector<Case> cases = {
      {"walk", [](PAC& p) { p.StartWalk(); }, PAC::Walk, s::kWalk},
      {"stop",
       [](PAC& p) {
         p.StartWalk();
         p.anim->Evaluate(0.5f);
         p.StopWalk();
       },
       PAC::Stop, s::kIdle},
      {"hello", [](PAC& p) { p.StartHello(); }, PAC::Hello, s::kHello},
      {"turn", [](PAC& p) { p.TurnCharacter(); }, PAC::Turn, s::kTurn},
      {"argue", [](PAC& p) { p.StartFinalAction(FinalAction::Argue); }, PAC::Argue, s::kArgue},
      {"cry", [](PAC& p) { p.StartFinalAction(FinalAction::Cry); }, PAC::Cry, s::kCry},
      {"disappointed", [](PAC& p) { p.StartFinalAction(FinalAction::Disappointed); }, PAC::Disappointed,
       s::kDisappointed},
      {"kiss (man)", [](PAC& p) { p.StartFinalAction(FinalAction::Kiss); }, PAC::Kiss, s::kKissMan},
      {"kiss (girl)", [](PAC& p) { p.StartFinalAction(FinalAction::Kiss); }, PAC::Kiss, s::kKissGirl,
       ControllerType::girl},
      {"sad", [](PAC& p) { p.StartFinalAction(FinalAction::Sad); }, PAC::Sad, s::kSad},
      {"slap", [](PAC& p) { p.StartFinalAction(FinalAction::Slap); }, PAC::Slap, s::kSlap},
  };
  for (const Case& c : cases) {
    // A fresh character per case, so that no trigger or state carries over from the one before.
    PAC& pac = MakeCharacter(c.type);
    c.call(pac);
    EXPECT_TRUE(pac.anim->IsTriggerSet(c.trigger)) << c.what;
    Step(1);
    EXPECT_EQ(pac.anim->CurrentStateName(0), c.state) << c.what;
    // The transition must use the trigger up. One that stayed set could fire again from a later
    // state.
    EXPECT_FALSE(pac.anim->IsTriggerSet(c.trigger)) << c.what;
  }
}

TEST_F(PlayerAnimationTest, GetHitPlaysAfterTheDelayAndUnknownActionsDoNothing) {
  for (float delay : {1.3f, 0.5f}) {
    PAC& pac = MakeCharacter();
    // The first pass leaves the field alone and so also checks that the default delay is 1.3 s;
    // the second shows that a changed value is respected.
    if (delay != 1.3f) pac.getHitDelay = delay;
    pac.StartFinalAction(FinalAction::GetHit);
    EXPECT_FALSE(pac.anim->IsTriggerSet(PAC::GetHit));
    // Brackets the moment by two frames on either side. For 0.5 s the hit is due at frame 30, so
    // it must be absent after 28 frames and playing after 32.
    const int framesBefore = static_cast<int>(delay * 60.0f) - 2;
    Step(framesBefore);
    EXPECT_FALSE(pac.anim->IsTriggerSet(PAC::GetHit)) << delay;
    EXPECT_NE(pac.anim->CurrentStateName(0), animation_states::kGetHit) << delay;
    Step(4);
    EXPECT_EQ(pac.anim->CurrentStateName(0), animation_states::kGetHit) << delay;
  }

  PAC& pac = MakeCharacter();
  pac.StartFinalAction(static_cast<FinalAction>(42));
  // Two seconds is longer than the default hit delay, so an unknown action mistaken for a hit
  // would show up by now.
  Step(120);
  EXPECT_EQ(pac.anim->CurrentStateName(0), animation_states::kIdle);
}

TEST_F(PlayerAnimationTest, ArmLayersFadeInOverASecondAndStopUpLayerFadesBothOut) {
  struct Case {
    std::function<void(PAC&)> start;
    int layer;
    int other;
  };
  for (const Case& c : {Case{[](PAC& p) { p.StartManArmLayer(); }, PAC::kManArmLayer, PAC::kGirlArmLayer},
                        Case{[](PAC& p) { p.StartGirlArmLayer(); }, PAC::kGirlArmLayer, PAC::kManArmLayer}}) {
    PAC& pac = MakeCharacter();
    c.start(pac);
    // Half of the one-second fade. The bounds are wide, so the check does not depend on the exact
    // curve, only on the weight being on its way.
    Step(30);
    const float half = pac.anim->GetLayerWeight(c.layer);
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 0.95f);
    // 62 frames in total, two more than the fade needs, which leaves room for the frame in which
    // it starts.
    Step(32);
    EXPECT_FLOAT_EQ(pac.anim->GetLayerWeight(c.layer), 1.0f);
    EXPECT_FLOAT_EQ(pac.anim->GetLayerWeight(c.other), 0.0f);

    pac.StopUpLayer();
    Step(62);
    EXPECT_FLOAT_EQ(pac.anim->GetLayerWeight(1), 0.0f);
    EXPECT_FLOAT_EQ(pac.anim->GetLayerWeight(2), 0.0f);

    // A fade-out that begins while a fade-in still runs is not overwritten by it.
    c.start(pac);
    // The fade-in is a third done here and would have some 40 frames left. If StopUpLayer did not
    // end it, both would write the same weight.
    Step(20);
    pac.StopUpLayer();
    Step(62);
    EXPECT_FLOAT_EQ(pac.anim->GetLayerWeight(c.layer), 0.0f);
  }
  PAC& pac = MakeCharacter();
  // With a layer index only that layer changes; the overload without one sets both arm layers to
  // the same weight.
  pac.LayerUpdate(2, 0.4f);
  EXPECT_FLOAT_EQ(pac.anim->GetLayerWeight(2), 0.4f);
  pac.LayerUpdate(0.7f);
  EXPECT_FLOAT_EQ(pac.anim->GetLayerWeight(1), 0.7f);
  EXPECT_FLOAT_EQ(pac.anim->GetLayerWeight(2), 0.7f);
}

// Every action and both arm poses must read differently on screen, so each pose is compared
// with every other one after it has settled.
TEST_F(PlayerAnimationTest, EveryActionAndArmPoseLooksDifferent) {
  struct Case {
    const char* what;
    std::function<void(PAC&)> call;
    ControllerType type = ControllerType::man;
  };
  // Idle makes no call and serves as the baseline. The arm rows set their weight to 1 directly and
  // are sampled as long after StartWalk as the plain walk, so the difference between them comes
  // from the arm layer and not from another phase of the stride.
  const std::vector<Case> cases = {
      {"idle", [](PAC&) {}},
      {"walk", [](PAC& p) { p.StartWalk(); }},
      {"hello", [](PAC& p) { p.StartHello(); }},
      {"turn", [](PAC& p) { p.TurnCharacter(); }},
      {"argue", [](PAC& p) { p.StartFinalAction(FinalAction::Argue); }},
      {"cry", [](PAC& p) { p.StartFinalAction(FinalAction::Cry); }},
      {"disappointed", [](PAC& p) { p.StartFinalAction(FinalAction::Disappointed); }},
      {"kiss (man)", [](PAC& p) { p.StartFinalAction(FinalAction::Kiss); }},
      {"kiss (girl)", [](PAC& p) { p.StartFinalAction(FinalAction::Kiss); }, ControllerType::girl},
      {"sad", [](PAC& p) { p.StartFinalAction(FinalAction::Sad); }},
      {"slap", [](PAC& p) { p.StartFinalAction(FinalAction::Slap); }},
      {"get hit", [](PAC& p) { p.StartFinalAction(FinalAction::GetHit); }},
      {"man arms", [](PAC& p) { p.StartWalk(), p.LayerUpdate(PAC::kManArmLayer, 1.0f); }},
      {"girl arms", [](PAC& p) { p.StartWalk(), p.LayerUpdate(PAC::kGirlArmLayer, 1.0f); }},
  };
  std::vector<std::vector<glm::quat>> poses;
  for (const Case& c : cases) {
    PAC& pac = MakeCharacter(c.type);
    c.call(pac);
    // Sampled mid-stride or mid-turn for the moving ones, settled for the others.
    const bool moving = std::string_view(c.what) == "turn";
    // 100 frames are about 1.67 s, enough for the delayed hit at 1.3 s to have begun. The turn is
    // caught at frame 20, because it goes back to the walk by itself.
    Step(moving ? 20 : 100);
    poses.push_back(Pose(pac));
  }
  // Compares each pair once: 14 cases give 91 comparisons.
  for (std::size_t i = 0; i < poses.size(); ++i) {
    for (std::size_t j = i + 1; j < poses.size(); ++j) {
      EXPECT_GT(Distance(poses[i], poses[j]), 0.15f) << cases[i].what << " vs " << cases[j].what;
    }
  }
}

TEST_F(PlayerAnimationTest, AnUnusedStopDoesNotCutTheNextWalkShort) {
  PAC& pac = MakeCharacter();
  // The Stop trigger would stay set here. Unless it is cleared when the walk starts, the walk
  // would take it and fall back to idle within the 30 frames below.
  pac.StopWalk();  // already idle: no transition takes it
  Step(5);
  pac.StartWalk();
  Step(30);
  EXPECT_EQ(pac.anim->CurrentStateName(0), animation_states::kWalk);
}

TEST_F(PlayerAnimationTest, TurnReturnsToTheWalk) {
  PAC& pac = MakeCharacter();
  pac.StartWalk();
  Step(10);
  pac.TurnCharacter();
  Step(2);
  EXPECT_EQ(pac.anim->CurrentStateName(0), animation_states::kTurn);
  // No call is made in between; the turn has to end by itself and hand back to the walk within a
  // second.
  Step(60);
  EXPECT_EQ(pac.anim->CurrentStateName(0), animation_states::kWalk);
}

TEST_F(PlayerAnimationTest, AWalkingCharacterAllocatesNothingPerFrame) {
  PAC& pac = MakeCharacter();
  pac.StartWalk();
  pac.LayerUpdate(PAC::kManArmLayer, 0.6f);
  // Warm-up: the walk transition and whatever is set up on first use happen before the count is
  // taken.
  Step(10);
  const auto before = engine::HeapAllocationCount();
  pac.anim->Evaluate(1.0f / 60.0f);
  // Evaluates the animator directly and not through Step, so allocations made elsewhere in the
  // world's frame do not count against it.
  for (int i = 0; i < 120; ++i) pac.anim->Evaluate(1.0f / 60.0f);
  EXPECT_EQ(engine::HeapAllocationCount(), before);
}

}  // namespace
}  // namespace vowline::game
