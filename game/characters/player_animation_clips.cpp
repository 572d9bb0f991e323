/*
 * Builds the state machine that animates a character, with the motions written as keyframes in
 * code. Each clip function keys a few limbs, and BuildCharacterAnimatorController gives each clip
 * a state on one of three layers. On the base layer a trigger can start its state from whatever
 * state is playing, and a kiss is split in two by the IsMan value. The two arm layers start at
 * weight 0 and have no triggers. Transitions refer to layers, states and parameters by number, so
 * the order in which these are added matters.
 */
#include "game/characters/player_animation_clips.h"

#include <string>

#include "game/characters/player_animation_controller.h"

namespace vowline::game {

namespace {

using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorParameterType;
using engine::AnimatorTransition;
using engine::ProceduralClip;
using PAC = PlayerAnimationController;

// A string_view does not convert to std::string by itself, so limb and state names are copied
// explicitly here.
std::string L(std::string_view limb) { return std::string(limb); }

// Rotations are Euler degrees about the limb's pivot; arms and legs hang along -Y, so a negative
// pitch swings them forward and a roll lifts them sideways.
ProceduralClip IdleClip() {
  // In this and the other looping clips each track ends on the pose it began with, so the wrap
  // from last key to first shows no jump. Keep the two equal when changing either.
  ProceduralClip c("Idle", 2.0f, true);
  c.Rotation(L(limbs::kSpine), {{0.0f, {0, 0, 0}}, {1.0f, {3, 0, 0}}, {2.0f, {0, 0, 0}}});
  c.Rotation(L(limbs::kArmL), {{0.0f, {0, 0, -4}}, {1.0f, {0, 0, -7}}, {2.0f, {0, 0, -4}}});
  c.Rotation(L(limbs::kArmR), {{0.0f, {0, 0, 4}}, {1.0f, {0, 0, 7}}, {2.0f, {0, 0, 4}}});
  return c;
}

// Each arm swings against the leg on its own side: at 0 s the left leg is at -28 (forward) and the
// left arm at 24 (back).
ProceduralClip WalkClip() {
  ProceduralClip c("Walk", 0.8f, true);
  c.Rotation(L(limbs::kLegL), {{0.0f, {-28, 0, 0}}, {0.4f, {28, 0, 0}}, {0.8f, {-28, 0, 0}}});
  c.Rotation(L(limbs::kLegR), {{0.0f, {28, 0, 0}}, {0.4f, {-28, 0, 0}}, {0.8f, {28, 0, 0}}});
  c.Rotation(L(limbs::kArmL), {{0.0f, {24, 0, -5}}, {0.4f, {-24, 0, -5}}, {0.8f, {24, 0, -5}}});
  c.Rotation(L(limbs::kArmR), {{0.0f, {-24, 0, 5}}, {0.4f, {24, 0, 5}}, {0.8f, {-24, 0, 5}}});
  // The spine points up from its pivot, so here a positive pitch leans the body forward, the
  // reverse of its effect on a hanging arm or leg.
  c.Rotation(L(limbs::kSpine), {{0.0f, {6, 5, 0}}, {0.4f, {6, -5, 0}}, {0.8f, {6, 5, 0}}});
  // The hips rise twice per cycle, once for each step. The peaks at 0.2 s and 0.6 s fall midway
  // between the leg keys, where the legs pass each other; the low points at 0 s and 0.4 s are
  // where the stride is widest.
  c.Position(L(limbs::kHips), {{0.0f, {0, 0, 0}},
                               {0.2f, {0, 0.06f, 0}},
                               {0.4f, {0, 0, 0}},
                               {0.6f, {0, 0.06f, 0}},
                               {0.8f, {0, 0, 0}}});
  return c;
}

ProceduralClip HelloClip() {
  ProceduralClip c("Hello", 1.2f, true);
  // The arm is already up at the first key, so raising it is left to the fade into this state. One
  // cycle holds two waves: 150, 125, 165, 125, 150.
  c.Rotation(L(limbs::kArmR), {{0.0f, {0, 0, 150}},
                               {0.3f, {0, 0, 125}},
                               {0.6f, {0, 0, 165}},
                               {0.9f, {0, 0, 125}},
                               {1.2f, {0, 0, 150}}});
  c.Rotation(L(limbs::kHead), {{0.0f, {0, 0, -8}}, {0.6f, {0, 0, -12}}, {1.2f, {0, 0, -8}}});
  c.Rotation(L(limbs::kSpine), {{0.0f, {0, 0, -4}}, {1.2f, {0, 0, -4}}});
  return c;
}

ProceduralClip TurnClip() {
  ProceduralClip c("Turn", 0.7f, false);
  // The full turn is cut into steps of about 120 degrees. A lone pair of keys at 0 and 360 would
  // describe the same orientation twice, while steps under 180 leave no doubt about the direction.
  c.Rotation(L(limbs::kHips),
             {{0.0f, {0, 0, 0}}, {0.23f, {0, 120, 0}}, {0.47f, {0, 240, 0}}, {0.7f, {0, 360, 0}}});
  c.Position(L(limbs::kHips), {{0.0f, {0, 0, 0}}, {0.35f, {0, 0.25f, 0}}, {0.7f, {0, 0, 0}}});
  c.Rotation(L(limbs::kArmL), {{0.0f, {0, 0, -5}}, {0.35f, {0, 0, -70}}, {0.7f, {0, 0, -5}}});
  c.Rotation(L(limbs::kArmR), {{0.0f, {0, 0, 5}}, {0.35f, {0, 0, 70}}, {0.7f, {0, 0, 5}}});
  return c;
}

ProceduralClip ArgueClip() {
  ProceduralClip c("Argue", 1.0f, true);
  c.Rotation(L(limbs::kArmL), {{0.0f, {-70, 0, -20}}, {0.5f, {-30, 0, -35}}, {1.0f, {-70, 0, -20}}});
  c.Rotation(L(limbs::kArmR), {{0.0f, {-30, 0, 35}}, {0.5f, {-70, 0, 20}}, {1.0f, {-30, 0, 35}}});
  c.Rotation(L(limbs::kSpine), {{0.0f, {12, 0, 0}}, {0.5f, {16, 0, 0}}, {1.0f, {12, 0, 0}}});
  // The head shakes twice in the time the arms take to trade places once.
  c.Rotation(L(limbs::kHead), {{0.0f, {0, -15, 0}},
                               {0.25f, {0, 15, 0}},
                               {0.5f, {0, -15, 0}},
                               {0.75f, {0, 15, 0}},
                               {1.0f, {0, -15, 0}}});
  return c;
}

ProceduralClip CryClip() {
  ProceduralClip c("Cry", 1.4f, true);
  c.Rotation(L(limbs::kHead), {{0.0f, {30, 0, 0}}, {0.7f, {36, 0, 0}}, {1.4f, {30, 0, 0}}});
  c.Rotation(L(limbs::kArmL), {{0.0f, {-135, 0, 25}}, {1.4f, {-135, 0, 25}}});
  c.Rotation(L(limbs::kArmR), {{0.0f, {-135, 0, -25}}, {1.4f, {-135, 0, -25}}});
  // Two sobs, at 0.2 s and 0.6 s, then a slow return that lasts until the loop ends at 1.4 s.
  c.Rotation(
      L(limbs::kSpine),
      {{0.0f, {12, 0, 0}}, {0.2f, {18, 0, 0}}, {0.4f, {12, 0, 0}}, {0.6f, {18, 0, 0}}, {1.4f, {12, 0, 0}}});
  return c;
}

// Does not loop, and its last keys differ from its first: the arms are thrown out at 0.4 s and
// drop by 1.0 s, while spine and head go on sinking until 1.4 s.
ProceduralClip DisappointedClip() {
  ProceduralClip c("Disappointed", 1.4f, false);
  c.Rotation(L(limbs::kArmL), {{0.0f, {0, 0, -5}}, {0.4f, {-20, 0, -45}}, {1.0f, {0, 0, -8}}});
  c.Rotation(L(limbs::kArmR), {{0.0f, {0, 0, 5}}, {0.4f, {-20, 0, 45}}, {1.0f, {0, 0, 8}}});
  c.Rotation(L(limbs::kSpine), {{0.0f, {0, 0, 0}}, {1.0f, {22, 0, 0}}, {1.4f, {25, 0, 0}}});
  c.Rotation(L(limbs::kHead), {{0.0f, {0, 0, 0}}, {0.4f, {-10, 0, 0}}, {1.4f, {25, 20, 0}}});
  c.Position(L(limbs::kHips), {{0.0f, {0, 0, 0}}, {1.4f, {0, -0.06f, 0}}});
  return c;
}

// The man leans down into the embrace; the girl stretches up with her arms round his neck. Her
// legs have no ankles to rise on, so her hips lift only as far as her soles are thick: any more and
// her standing foot leaves the floor.
ProceduralClip KissManClip() {
  ProceduralClip c("KissMan", 1.0f, false);
  c.Rotation(L(limbs::kSpine), {{0.0f, {0, 0, 0}}, {1.0f, {18, 0, 0}}});
  c.Rotation(L(limbs::kHead), {{0.0f, {0, 0, 0}}, {1.0f, {12, 0, 10}}});
  c.Rotation(L(limbs::kArmL), {{0.0f, {0, 0, -5}}, {1.0f, {-75, 30, -25}}});
  c.Rotation(L(limbs::kArmR), {{0.0f, {0, 0, 5}}, {1.0f, {-75, -30, 25}}});
  return c;
}

ProceduralClip KissGirlClip() {
  ProceduralClip c("KissGirl", 1.0f, false);
  c.Position(L(limbs::kHips), {{0.0f, {0, 0, 0}}, {1.0f, {0, 0.03f, 0}}});
  c.Rotation(L(limbs::kSpine), {{0.0f, {0, 0, 0}}, {1.0f, {-6, 0, 0}}});
  c.Rotation(L(limbs::kHead), {{0.0f, {0, 0, 0}}, {1.0f, {-18, 0, -10}}});
  c.Rotation(L(limbs::kArmL), {{0.0f, {0, 0, -5}}, {1.0f, {-155, 0, 20}}});
  c.Rotation(L(limbs::kArmR), {{0.0f, {0, 0, 5}}, {1.0f, {-155, 0, -20}}});
  // A positive pitch takes the leg backwards. The left leg has no track because it is the standing
  // one.
  c.Rotation(L(limbs::kLegR), {{0.0f, {0, 0, 0}}, {1.0f, {40, 0, 0}}});
  return c;
}

ProceduralClip SadClip() {
  ProceduralClip c("Sad", 2.4f, true);
  c.Rotation(L(limbs::kHead), {{0.0f, {35, -6, 0}}, {1.2f, {38, 6, 0}}, {2.4f, {35, -6, 0}}});
  c.Rotation(L(limbs::kSpine), {{0.0f, {15, 0, 0}}, {2.4f, {15, 0, 0}}});
  c.Rotation(L(limbs::kArmL), {{0.0f, {-15, 0, 10}}, {2.4f, {-15, 0, 10}}});
  c.Rotation(L(limbs::kArmR), {{0.0f, {-15, 0, -10}}, {2.4f, {-15, 0, -10}}});
  return c;
}

// The arm winds up until 0.35 s and strikes by 0.5 s; the spine twists to 20 and then to -25 in
// the same time, so both must be retimed together.
ProceduralClip SlapClip() {
  ProceduralClip c("Slap", 0.9f, false);
  c.Rotation(L(limbs::kArmR),
             {{0.0f, {0, 0, 5}}, {0.35f, {-40, 0, 120}}, {0.5f, {-90, -70, 60}}, {0.9f, {-60, -50, 40}}});
  c.Rotation(L(limbs::kSpine),
             {{0.0f, {0, 0, 0}}, {0.35f, {0, 20, 0}}, {0.5f, {0, -25, 0}}, {0.9f, {0, -15, 0}}});
  c.Rotation(L(limbs::kArmL), {{0.0f, {0, 0, -5}}, {0.9f, {0, 0, -20}}});
  return c;
}

// The blow travels through the body: head at 0.08 s, spine at 0.1 s, right arm at 0.2 s, hips at
// 0.25 s, left arm at 0.3 s. The last keys keep part of the recoil.
ProceduralClip GetHitClip() {
  ProceduralClip c("GetHit", 0.9f, false);
  c.Rotation(L(limbs::kHead), {{0.0f, {0, 0, 0}}, {0.08f, {0, 45, 12}}, {0.9f, {0, 25, 6}}});
  c.Rotation(L(limbs::kSpine), {{0.0f, {0, 0, 0}}, {0.1f, {-8, 15, 15}}, {0.9f, {-4, 8, 8}}});
  c.Position(L(limbs::kHips), {{0.0f, {0, 0, 0}}, {0.25f, {0.18f, 0, -0.1f}}, {0.9f, {0.15f, 0, -0.08f}}});
  c.Rotation(L(limbs::kArmL), {{0.0f, {0, 0, -5}}, {0.3f, {-110, 0, 10}}, {0.9f, {-120, 0, 15}}});
  c.Rotation(L(limbs::kArmR), {{0.0f, {0, 0, 5}}, {0.2f, {0, 0, 50}}, {0.9f, {0, 0, 20}}});
  return c;
}

// Walking side by side: the man bends his left arm out for the girl; the girl slides her right
// hand through it and holds the bouquet before her with the left.
ProceduralClip ManArmsClip() {
  // Both keys are equal, so this is a held pose. Only the arm is keyed; legs and spine have no
  // track here.
  ProceduralClip c("ManArms", 1.0f, true);
  c.Rotation(L(limbs::kArmL), {{0.0f, {-25, 0, -40}}, {1.0f, {-25, 0, -40}}});
  return c;
}

ProceduralClip GirlArmsClip() {
  ProceduralClip c("GirlArms", 1.0f, true);
  c.Rotation(L(limbs::kArmR), {{0.0f, {-50, 0, 55}}, {1.0f, {-50, 0, 55}}});
  c.Rotation(L(limbs::kArmL), {{0.0f, {-85, 20, -10}}, {1.0f, {-85, 20, -10}}});
  return c;
}

// Adds a transition on layer 0 that may start from any state there when the trigger is set. The
// returned reference lets a caller add a further condition, which must then hold as well.
AnimatorTransition& TriggerFromAny(AnimatorController& c, int state, int trigger, float fade,
                                   bool toSelf = false) {
  AnimatorTransition& t = c.AddTransition(0, AnimatorTransition::kAnyState, state, fade);
  t.conditions.push_back({trigger, AnimatorConditionMode::If, 0.0f});
  t.canTransitionToSelf = toSelf;
  return t;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> BuildCharacterAnimatorController() {
  auto c = std::make_shared<AnimatorController>();
  // The transitions below name parameters by the PlayerAnimationController constants and not by
  // anything returned here, so this list and those constants have to agree.
  for (const char* trigger :
       {"Walk", "Stop", "Kiss", "Argue", "Cry", "Sad", "Slap", "Disappointed", "Turn", "GetHit", "Hello"}) {
    c->AddParameter(trigger, AnimatorParameterType::Trigger);
  }
  // Starts at 0, so a character whose IsMan is never set takes the girl's kiss.
  c->AddParameter("IsMan", AnimatorParameterType::Float, 0.0f);

  namespace s = animation_states;
  // Has to be the first layer added, because TriggerFromAny always writes to layer 0.
  const int base = c->AddLayer("Base", 1.0f);
  const int idle = c->AddState(base, L(s::kIdle), c->AddClip(IdleClip()));
  const int walk = c->AddState(base, L(s::kWalk), c->AddClip(WalkClip()));
  const int hello = c->AddState(base, L(s::kHello), c->AddClip(HelloClip()));
  const int turn = c->AddState(base, L(s::kTurn), c->AddClip(TurnClip()));
  const int argue = c->AddState(base, L(s::kArgue), c->AddClip(ArgueClip()));
  const int cry = c->AddState(base, L(s::kCry), c->AddClip(CryClip()));
  const int disappointed = c->AddState(base, L(s::kDisappointed), c->AddClip(DisappointedClip()));
  const int kissMan = c->AddState(base, L(s::kKissMan), c->AddClip(KissManClip()));
  const int kissGirl = c->AddState(base, L(s::kKissGirl), c->AddClip(KissGirlClip()));
  const int sad = c->AddState(base, L(s::kSad), c->AddClip(SadClip()));
  const int slap = c->AddState(base, L(s::kSlap), c->AddClip(SlapClip()));
  const int getHit = c->AddState(base, L(s::kGetHit), c->AddClip(GetHitClip()));
  c->layers[static_cast<std::size_t>(base)].defaultState = idle;

  TriggerFromAny(*c, walk, PAC::Walk, 0.2f);
  TriggerFromAny(*c, idle, PAC::Stop, 0.25f);
  TriggerFromAny(*c, hello, PAC::Hello, 0.3f);
  // Turn alone may restart itself, so a second trigger during the spin begins it again.
  TriggerFromAny(*c, turn, PAC::Turn, 0.1f, true);
  TriggerFromAny(*c, argue, PAC::Argue, 0.25f);
  TriggerFromAny(*c, cry, PAC::Cry, 0.25f);
  TriggerFromAny(*c, disappointed, PAC::Disappointed, 0.25f);
  TriggerFromAny(*c, sad, PAC::Sad, 0.25f);
  TriggerFromAny(*c, slap, PAC::Slap, 0.15f);
  // The fade is short because the head snaps round within 0.08 s; a fade of 0.25 s would blend
  // most of that away.
  TriggerFromAny(*c, getHit, PAC::GetHit, 0.1f);
  // One kiss trigger, a pose for each partner.
  TriggerFromAny(*c, kissMan, PAC::Kiss, 0.3f)
      .conditions.push_back({PAC::IsMan, AnimatorConditionMode::Greater, 0.5f});
  // With IsMan at 1 only the man's condition holds, with 0 only the girl's. Exactly 0.5 would
  // satisfy neither.
  TriggerFromAny(*c, kissGirl, PAC::Kiss, 0.3f)
      .conditions.push_back({PAC::IsMan, AnimatorConditionMode::Less, 0.5f});
  // The turn after an item is a flourish within the walk.
  c->AddTransition(base, turn, walk, 0.2f).exitTime = 1.0f;

  // At weight 0 the arm layers leave the base pose alone until a weight is raised. Each has a
  // single state, so it needs no transitions.
  const int manArms = c->AddLayer("ManArms", 0.0f);
  c->AddState(manArms, L(s::kManArms), c->AddClip(ManArmsClip()));
  const int girlArms = c->AddLayer("GirlArms", 0.0f);
  c->AddState(girlArms, L(s::kGirlArms), c->AddClip(GirlArmsClip()));
  return c;
}

}  // namespace vowline::game
