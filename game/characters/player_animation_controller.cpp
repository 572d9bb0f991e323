/*
 * Translates game requests into animator triggers and layer weights. Awake finds the character's
 * slot and animator, gives the animator the coded state machine if it has none, and sets IsMan,
 * which later decides the kiss pose. Walking, greeting, turning and the final actions then go
 * through SetTrigger, while the arm layers are faded by a tween that calls LayerUpdate. Without an
 * animator these calls do nothing.
 */
#include "game/characters/player_animation_controller.h"

#include "game/characters/player_animation_clips.h"
#include "game/flow/level_player_slot.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/reflection.h"
#include "platform/tween/tweens.h"

namespace vowline::game {

namespace {
// Negative, so it cannot be mistaken for a real layer index.
constexpr int kBothArmLayers = -1;
}

// SetIsMan comes last because it reads the slot and writes a parameter that exists only once the
// animator has its controller.
void PlayerAnimationController::Awake() {
  manager = GetObject().GetComponent<PlayerSlot>();
  if (!anim) anim = GetObject().GetComponentInChildren<engine::Animator>(true);
  if (!anim) {
    engine::Log::Warning("PlayerAnimationController on " + GetObject().Name() + " has no animator");
  } else if (!anim->Controller()) {
    // The character's state machine is authored in code; a template may still bring its own.
    anim->SetController(BuildCharacterAnimatorController());
  }
  SetIsMan();
}

void PlayerAnimationController::SetTrigger(int hash) {
  if (engine::Animator* a = anim.Get()) a->SetTrigger(hash);
}

void PlayerAnimationController::SetIsMan() {
  engine::Animator* a = anim.Get();
  if (!a) return;
  PlayerSlot* slot = manager.Get();
  if (!slot) {
    engine::Log::Warning("PlayerAnimationController on " + GetObject().Name() +
                         " has no player manager; IsMan stays 0");
    a->SetFloat(IsMan, 0.0f);
    return;
  }
  // The kiss transitions split at 0.5, so 1 picks the man's pose and 0 the girl's.
  a->SetFloat(IsMan, slot->GetControllerType() == ControllerType::man ? 1.0f : 0.0f);
}

// A walk or stop request that no transition used yet (the character was already in that state)
// would otherwise fire later and undo the newer, opposite request.
void PlayerAnimationController::StartWalk() {
  if (engine::Animator* a = anim.Get()) a->ResetTrigger(Stop);
  SetTrigger(Walk);
}

void PlayerAnimationController::StopWalk() {
  if (engine::Animator* a = anim.Get()) a->ResetTrigger(Walk);
  SetTrigger(Stop);
}
void PlayerAnimationController::StartHello() { SetTrigger(Hello); }
// Needs no matching stop: the state machine goes back to the walk when the turn has played
// through.
void PlayerAnimationController::TurnCharacter() { SetTrigger(Turn); }

void PlayerAnimationController::FadeLayers(float from, float to, int layer) {
  // A newer fade replaces one still running, so a fade-out that starts during a fade-in is not
  // overwritten by it.
  tween::KillTweensOf(*this);
  // The tween is bound to this component, which is how the kill above finds the earlier fade. Any
  // other tween started on the component would be ended by it too.
  tween::Value(*this, from, to, kLayerFadeDuration, [this, layer](float value) {
    if (layer == kBothArmLayers) {
      LayerUpdate(value);
    } else {
      LayerUpdate(layer, value);
    }
  });
}

void PlayerAnimationController::StartManArmLayer() { FadeLayers(0.0f, 1.0f, kManArmLayer); }
void PlayerAnimationController::StartGirlArmLayer() { FadeLayers(0.0f, 1.0f, kGirlArmLayer); }
void PlayerAnimationController::StopUpLayer() { FadeLayers(1.0f, 0.0f, kBothArmLayers); }

void PlayerAnimationController::LayerUpdate(int index, float weight) {
  if (engine::Animator* a = anim.Get()) a->SetLayerWeight(index, weight);
}

void PlayerAnimationController::LayerUpdate(float weight) {
  LayerUpdate(kManArmLayer, weight);
  LayerUpdate(kGirlArmLayer, weight);
}

void PlayerAnimationController::StartFinalAction(GameManager::FinalAction actionType) {
  using FinalAction = GameManager::FinalAction;
  switch (actionType) {
    case FinalAction::Argue:
      SetTrigger(Argue);
      break;
    case FinalAction::Cry:
      SetTrigger(Cry);
      break;
    case FinalAction::Disappointed:
      SetTrigger(Disappointed);
      break;
    case FinalAction::Kiss:
      SetTrigger(Kiss);
      break;
    case FinalAction::Sad:
      SetTrigger(Sad);
      break;
    case FinalAction::Slap:
      SetTrigger(Slap);
      break;
    case FinalAction::GetHit:
      // The only action that waits. It runs as a routine so the caller returns at once and the
      // trigger follows later.
      StartRoutine(DelayedGetHit());
      break;
    default:
      break;
  }
}

engine::Routine PlayerAnimationController::DelayedGetHit() {
  co_await engine::WaitSeconds{getHitDelay};
  SetTrigger(GetHit);
}

// Registers the engine's animation types as well, because the controller holds a reference to an
// Animator.
void RegisterPlayerAnimationTypes() {
  engine::RegisterAnimationTypes();
  engine::ReflectionRegistry::RegisterComponent<PlayerAnimationController>("PlayerAnimationController");
}

}  // namespace vowline::game
