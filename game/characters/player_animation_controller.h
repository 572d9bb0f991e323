#pragma once
// Drives a character's animator through its named parameters: the walk, the greeting of the
// waiting character, the turn after an item, the final action of the finale, and the upper-body
// arm layers faded in and out on the wedding road.
//
// "IsMan" is taken from the character's slot when the component is created, so it follows the
// controller type the template was made with; a later switch of the controller type leaves it.

#include <boost/describe.hpp>

#include "game/flow/game_manager.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"

namespace vowline::game {

class PlayerSlot;

class PlayerAnimationController : public engine::Component {
 public:
  // The character's animator; may sit on a child object. Left empty, the first animator below
  // this object is taken.
  engine::Ref<engine::Animator> anim;
  // Seconds before the GetHit final action plays.
  float getHitDelay = 1.3f;
  BOOST_DESCRIBE_CLASS(PlayerAnimationController, (engine::Component), (anim, getHitDelay), (), ())

  // The character on the same object (its manager), taken when the component is created. Only its
  // controller type is read, so the slot interface is enough.
  engine::Ref<PlayerSlot> manager;

  static constexpr int Walk = engine::Animator::StringToHash("Walk");
  static constexpr int Stop = engine::Animator::StringToHash("Stop");
  static constexpr int IsMan = engine::Animator::StringToHash("IsMan");
  static constexpr int Kiss = engine::Animator::StringToHash("Kiss");
  static constexpr int Argue = engine::Animator::StringToHash("Argue");
  static constexpr int Cry = engine::Animator::StringToHash("Cry");
  static constexpr int Sad = engine::Animator::StringToHash("Sad");
  static constexpr int Slap = engine::Animator::StringToHash("Slap");
  static constexpr int Disappointed = engine::Animator::StringToHash("Disappointed");
  static constexpr int Turn = engine::Animator::StringToHash("Turn");
  static constexpr int GetHit = engine::Animator::StringToHash("GetHit");
  static constexpr int Hello = engine::Animator::StringToHash("Hello");

  static constexpr int kManArmLayer = 1;
  static constexpr int kGirlArmLayer = 2;
  static constexpr float kLayerFadeDuration = 1.0f;

  void SetIsMan();
  void StartWalk();
  void StopWalk();
  void StartHello();
  void TurnCharacter();

  // Fades layer 1 (the man's arms) / layer 2 (the girl's arms) in over a second.
  void StartManArmLayer();
  void StartGirlArmLayer();
  // Fades both arm layers out over a second, whichever was faded in.
  void StopUpLayer();
  void LayerUpdate(int index, float weight);
  void LayerUpdate(float weight);

  // Argue, Cry, Disappointed, Kiss, Sad and Slap play at once; GetHit after getHitDelay seconds;
  // any other value does nothing.
  void StartFinalAction(GameManager::FinalAction actionType);

 protected:
  void Awake() override;

 private:
  void SetTrigger(int hash);
  void FadeLayers(float from, float to, int layer);
  engine::Routine DelayedGetHit();
};

// Registers the animation controller and the engine's animator.
void RegisterPlayerAnimationTypes();

}  // namespace vowline::game
