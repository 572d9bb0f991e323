#include "platform/engine/animation/animator.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/transform.h"
#include "tests/support/test_world.h"

namespace vowline::engine {
namespace {

const int kGo = Animator::StringToHash("Go");
const int kBack = Animator::StringToHash("Back");
const int kMood = Animator::StringToHash("Mood");

// Degrees in (-180, 180].
float Roll(const Object& o) {
  const float z = QuatToEuler(o.GetTransform().LocalRotation()).z;
  return z > 180.0f ? z - 360.0f : z;
}

// A held pose: one key, so the limb sits at `roll` degrees the whole clip.
ProceduralClip Hold(const char* name, const char* limb, float roll, float length = 1.0f, bool loop = true) {
  ProceduralClip c(name, length, loop);
  c.Rotation(limb, {{0.0f, {0, 0, roll}}, {length, {0, 0, roll}}});
  return c;
}

// A rig of three limbs (one nested) and a controller: base states Rest (arm 0), Raised (arm 80),
// Left (arm 40) and Right (arm -40) chosen by the float Mood, and Once (a 0.5 s clip that returns
// to Rest); layer 1 bends the arm to -60 and leaves the head alone.
class AnimatorTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    root = &World().CreateObject("Root");
    arm = &World().CreateObject("Arm");
    head = &World().CreateObject("Head");
    Object& neck = World().CreateObject("Neck");
    arm->GetTransform().SetParent(&root->GetTransform());
    neck.GetTransform().SetParent(&root->GetTransform());
    head->GetTransform().SetParent(&neck.GetTransform());
    animator = &root->AddComponent<Animator>();
    animator->SetController(MakeController());
  }

  std::shared_ptr<AnimatorController> MakeController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Go", AnimatorParameterType::Trigger);
    c->AddParameter("Back", AnimatorParameterType::Trigger);
    c->AddParameter("Mood", AnimatorParameterType::Float, 0.5f);
    const int base = c->AddLayer("Base", 1.0f);
    const int rest = c->AddState(base, "Rest", c->AddClip(Hold("Rest", "Arm", 0.0f)));
    const int raised = c->AddState(base, "Raised", c->AddClip(Hold("Raised", "Arm", 80.0f)));
    const int left = c->AddState(base, "Left", c->AddClip(Hold("Left", "Arm", 40.0f)));
    const int right = c->AddState(base, "Right", c->AddClip(Hold("Right", "Arm", -40.0f)));
    ProceduralClip once("Once", 0.5f, false);
    once.Rotation("Head", {{0.0f, {0, 0, 0}}, {0.5f, {0, 0, 30}}});
    const int onceState = c->AddState(base, "Once", c->AddClip(once));
    c->AddTransition(base, rest, raised, 0.5f).conditions.push_back({kGo, AnimatorConditionMode::If, 0});
    c->AddTransition(base, raised, left, 0.0f).conditions = {{kBack, AnimatorConditionMode::If, 0},
                                                             {kMood, AnimatorConditionMode::Greater, 0.7f}};
    c->AddTransition(base, raised, right, 0.0f).conditions = {{kBack, AnimatorConditionMode::If, 0},
                                                              {kMood, AnimatorConditionMode::Less, 0.3f}};
    c->AddTransition(base, AnimatorTransition::kAnyState, onceState, 0.0f).conditions = {
        {kBack, AnimatorConditionMode::If, 0}, {kMood, AnimatorConditionMode::Less, -1.0f}};
    c->AddTransition(base, onceState, rest, 0.0f).exitTime = 1.0f;
    const int upper = c->AddLayer("Upper", 0.0f);
    c->AddState(upper, "Bent", c->AddClip(Hold("Bent", "Arm", -60.0f)));
    return c;
  }

  Object* root = nullptr;
  Object* arm = nullptr;
  Object* head = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerCrossFadesIntoTheNextStateAndIsConsumed) {
  animator->Evaluate(0.1f);
  EXPECT_EQ(animator->CurrentStateName(0), "Rest");
  EXPECT_NEAR(Roll(*arm), 0.0f, 1e-3f);

  animator->SetTrigger(kGo);
  EXPECT_TRUE(animator->IsTriggerSet(kGo));
  animator->Evaluate(0.1f);  // the fade begins this frame
  EXPECT_EQ(animator->CurrentStateNameHash(0), Animator::StringToHash("Raised"));
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_FALSE(animator->IsTriggerSet(kGo));
  animator->Evaluate(0.25f);  // half of the 0.5 s fade
  EXPECT_NEAR(Roll(*arm), 40.0f, 0.5f);
  animator->Evaluate(0.25f);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_NEAR(Roll(*arm), 80.0f, 1e-3f);

  // A consumed trigger does not fire the next transition by itself.
  animator->Evaluate(0.1f);
  EXPECT_EQ(animator->CurrentStateName(0), "Raised");
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionUsesItOrItIsReset) {
  animator->SetTrigger(kBack);  // no transition from Rest uses it
  animator->Evaluate(0.1f);
  EXPECT_TRUE(animator->IsTriggerSet(kBack));
  animator->ResetTrigger(kBack);
  animator->SetTrigger(kGo);
  animator->Evaluate(0.6f);
  animator->Evaluate(0.6f);
  EXPECT_EQ(animator->CurrentStateName(0), "Raised");
}

TEST_F(AnimatorTest, FloatConditionsChooseTheBranch) {
  struct Case {
    float mood;
    const char* state;
  };
  for (const Case& c : {Case{0.9f, "Left"}, Case{0.1f, "Right"}, Case{0.5f, "Raised"}}) {
    animator->SetController(MakeController());
    EXPECT_FLOAT_EQ(animator->GetFloat(kMood), 0.5f);  // the controller's default
    animator->SetFloat(kMood, c.mood);
    EXPECT_FLOAT_EQ(animator->GetFloat(kMood), c.mood);
    animator->SetTrigger(kGo);
    animator->Evaluate(0.0f);
    animator->Evaluate(1.0f);
    animator->SetTrigger(kBack);
    animator->Evaluate(0.1f);
    EXPECT_EQ(animator->CurrentStateName(0), c.state) << "mood " << c.mood;
  }
}

TEST_F(AnimatorTest, ExitTimeReturnsAfterAOneShotClipAndAnyStateInterrupts) {
  animator->SetFloat(kMood, -2.0f);
  animator->SetTrigger(kBack);
  animator->Evaluate(0.0f);
  ASSERT_EQ(animator->CurrentStateName(0), "Once");
  animator->Evaluate(0.25f);
  EXPECT_NEAR(Roll(*head), 15.0f, 0.5f);  // nested limb found by its bare name
  animator->Evaluate(0.2f);
  EXPECT_EQ(animator->CurrentStateName(0), "Once");
  animator->Evaluate(0.1f);
  EXPECT_EQ(animator->CurrentStateName(0), "Rest");
  EXPECT_NEAR(Roll(*head), 0.0f, 1e-3f);  // back to the rest pose where nothing animates it
}

TEST_F(AnimatorTest, LayerWeightBlendsOnlyTheLimbsTheLayerAnimates) {
  animator->SetFloat(kMood, -2.0f);
  animator->SetTrigger(kBack);
  animator->Evaluate(0.0f);  // head animated by the base layer
  struct Case {
    float weight;
    float expectedArm;
  };
  for (const Case& c : {Case{0.0f, 0.0f}, Case{0.5f, -30.0f}, Case{1.0f, -60.0f}, Case{3.0f, -60.0f}}) {
    animator->SetLayerWeight(1, c.weight);
    animator->Evaluate(0.0f);
    EXPECT_NEAR(Roll(*arm), c.expectedArm, 0.5f) << "weight " << c.weight;
    EXPECT_NEAR(Roll(*head), 0.0f, 1e-3f);
  }
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);  // clamped

  animator->SetLayerWeight(0, 0.0f);  // the base layer always plays fully
  animator->SetLayerWeight(1, 0.0f);
  animator->Evaluate(0.25f);
  EXPECT_NEAR(Roll(*head), 15.0f, 0.5f);
}

TEST_F(AnimatorTest, ABareLimbNameDrivesEveryLimbOfThatName) {
  // A character carries alternative bodies, each with its own limbs of the same names.
  Object& alt = World().CreateObject("Alt");
  Object& altArm = World().CreateObject("Arm");
  alt.GetTransform().SetParent(&root->GetTransform());
  altArm.GetTransform().SetParent(&alt.GetTransform());
  animator->Rebind();
  animator->SetTrigger(kGo);
  animator->Evaluate(0.0f);
  animator->Evaluate(1.0f);
  EXPECT_NEAR(Roll(*arm), 80.0f, 1e-3f);
  EXPECT_NEAR(Roll(altArm), 80.0f, 1e-3f);
}

TEST_F(AnimatorTest, MisuseIsReportedAndIgnored) {
  animator->SetTrigger(Animator::StringToHash("Nope"));
  animator->SetFloat(kGo, 3.0f);  // a trigger used as a float
  animator->SetTrigger(kMood);    // a float used as a trigger
  animator->SetLayerWeight(7, 1.0f);
  EXPECT_FLOAT_EQ(animator->GetFloat(Animator::StringToHash("Nope")), 0.0f);
  EXPECT_FALSE(animator->IsTriggerSet(kGo));
  EXPECT_FLOAT_EQ(animator->GetFloat(kMood), 0.5f);
  EXPECT_EQ(log.Count(LogSeverity::Warning), 5u);

  // A missing limb is reported once at bind; the rest still plays. A destroyed limb is skipped.
  auto c = MakeController();
  c->clips[0].Rotation("Tail", {{0.0f, {0, 0, 10}}});
  animator->SetController(c);
  EXPECT_EQ(log.Count(LogSeverity::Warning), 6u);
  World().DestroyImmediate(*head);
  animator->SetFloat(kMood, -2.0f);
  animator->SetTrigger(kBack);
  animator->Evaluate(0.3f);
  animator->Evaluate(0.3f);
  EXPECT_EQ(animator->CurrentStateName(0), "Once");
}

TEST_F(AnimatorTest, UpdateRunsOnGameTime) {
  animator->SetTrigger(kGo);
  Step(40);  // the first frame enters the fade, the rest play it
  EXPECT_NEAR(animator->CurrentStateTime(0), 39.0f / 60.0f, 1.0f / 60.0f + 1e-3f);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_NEAR(Roll(*arm), 80.0f, 1e-3f);
}

TEST_F(AnimatorTest, EvaluatingAllocatesNothing) {
  animator->SetLayerWeight(1, 0.5f);
  animator->Evaluate(0.1f);
  const auto before = HeapAllocationCount();
  for (int i = 0; i < 200; ++i) {
    if (i % 20 == 0) animator->SetTrigger(i % 40 == 0 ? kGo : kBack);
    animator->SetFloat(kMood, i % 3 == 0 ? -2.0f : 0.9f);
    animator->Evaluate(1.0f / 60.0f);
  }
  EXPECT_EQ(HeapAllocationCount(), before);
}

// A keyed position moves a limb from where its template placed it: a bob on hips that stand 0.9
// above the feet must not drop them to the feet, and a clip without a position key leaves them be.
TEST_F(AnimatorTest, PositionKeysOffsetTheRestPosition) {
  Object& hips = World().CreateObject("Hips");
  hips.GetTransform().SetParent(&root->GetTransform());
  hips.GetTransform().SetLocalPosition({0.1f, 0.9f, 0.0f});
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Go", AnimatorParameterType::Trigger);
  const int base = c->AddLayer("Base", 1.0f);
  const int still = c->AddState(base, "Still", c->AddClip(Hold("Still", "Arm", 10.0f)));
  ProceduralClip bob("Bob", 1.0f, true);
  bob.Position("Hips", {{0.0f, {0, 0, 0}}, {0.5f, {0, 0.06f, 0}}, {1.0f, {0, 0, 0}}});
  const int bobbing = c->AddState(base, "Bob", c->AddClip(bob));
  c->layers[0].defaultState = still;
  c->AddTransition(base, still, bobbing, 0.0f).conditions.push_back({kGo, AnimatorConditionMode::If, 0});
  animator->SetController(c);

  animator->Evaluate(0.25f);
  EXPECT_NEAR(hips.GetTransform().LocalPosition().y, 0.9f, 1e-5f);
  animator->SetTrigger(kGo);
  animator->Evaluate(0.0f);
  for (const float y : {0.9f, 0.96f, 0.9f}) {
    EXPECT_NEAR(hips.GetTransform().LocalPosition().y, y, 1e-4f);
    EXPECT_NEAR(hips.GetTransform().LocalPosition().x, 0.1f, 1e-5f);
    animator->Evaluate(0.5f);
  }
  // Binding again at the top of the bob (a body swap) must not take the lifted hips as their rest.
  EXPECT_NEAR(hips.GetTransform().LocalPosition().y, 0.96f, 1e-4f);
  animator->Rebind();
  animator->Evaluate(0.5f);
  EXPECT_NEAR(hips.GetTransform().LocalPosition().y, 0.9f, 1e-4f);
}

TEST(ProceduralClipTest, SamplingEasesBetweenKeysAndWrapsOrHolds) {
  ProceduralClip loop("Loop", 1.0f, true);
  loop.Position("P", {{1.0f, {10, 0, 0}}, {0.0f, {0, 0, 0}}});  // keys out of order are sorted
  ProceduralClip once("Once", 0.0f, false);
  once.Position("P", {{0.0f, {0, 0, 0}}, {1.0f, {10, 0, 0}}});
  EXPECT_FLOAT_EQ(once.Length(), 1.0f);  // taken from the last key
  struct Case {
    const ProceduralClip* clip;
    float elapsed;
    float x;
  };
  for (const Case& c : {Case{&once, 0.5f, 5.0f}, Case{&once, 0.25f, 1.5625f}, Case{&once, 3.0f, 10.0f},
                        Case{&once, -1.0f, 0.0f}, Case{&loop, 1.25f, 1.5625f}, Case{&loop, 2.5f, 5.0f}}) {
    const float t = c.clip->LocalTime(c.elapsed);
    EXPECT_NEAR(ProceduralClip::SamplePosition(c.clip->Channels()[0], t).x, c.x, 1e-4f)
        << c.clip->Name() << " at " << c.elapsed;
  }
}

}  // namespace
}  // namespace vowline::engine
