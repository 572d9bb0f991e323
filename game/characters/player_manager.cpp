/*
 * Turns events from a character's movement and its trigger detector into accessory, animation and
 * particle calls, and passes the level's commands down to the same parts. Awake subscribes to the
 * controller, and Start subscribes to the detector and then picks the visible body. Road events
 * from the controller are raised again on the slot with this manager as sender, while collected
 * items go to the accessory manager before listeners hear the new star total. Each part is looked
 * up through its reference at the moment of use, and a null one drops just its own share of the
 * work.
 */
#include "game/characters/player_manager.h"

#include "game/characters/particle_manager.h"
#include "game/characters/player_animation_controller.h"
#include "game/characters/player_collision_detector.h"
#include "game/characters/player_controller.h"
#include "game/road/accessory_base.h"
#include "game/road/accessory_helpers.h"
#include "game/road/accessory_manager.h"
#include "game/road/collectible_base.h"
#include "game/road/collectible_manager.h"
#include "game/road/gate_base.h"
#include "game/road/single_collectible_item.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/reflection.h"
#include "platform/engine/transform.h"
#include "platform/tween/tweens.h"

namespace vowline::game {

namespace {

// Classifies by bare id, for the overload of ItemCollected that gets no collectible object.
bool IsGameItem(int collectibleId) { return CollectibleTypeOf(collectibleId) == CollectibleTypeBase::Game; }

}  // namespace

// Const because it changes the referenced object, not this entry. The accessory helpers run after
// activation and are skipped when the body is hidden.
void CharacterData::SetRendererState(bool state) const {
  engine::Object* body = renderer.Get();
  if (!body) return;
  body->SetActive(state);
  if (!state) return;
  // A shown body's plain pieces follow what it wears, as they do when an item is put on.
  RunAccessoryHelpers(*body);
}

bool PlayerManager::IsManManager() const { return GetControllerType() == ControllerType::man; }

// The activity test also covers a null controller, for which CurrentRoad would answer self.
bool PlayerManager::IsUpgradeable() const { return IsActive() && CurrentRoad() == RoadType::self; }

// Caches its answer in a mutable field: -1 is unknown, 0 no ManAccessory found, 1 found. The child
// search runs once per manager, so a ManAccessory attached after the first call does not change
// the result.
bool PlayerManager::IsMenColorful() const {
  if (_isMenColorful < 0) _isMenColorful = GetObject().GetComponentInChildren<ManAccessory>(true) ? 1 : 0;
  return _isMenColorful == 1;
}

// Without a controller the answer is man, so InitCharacters then picks the man's body type and the
// final turn uses the man's yaw.
ControllerType PlayerManager::GetControllerType() const {
  const PlayerController* controller = playerController.Get();
  return controller ? controller->activeType : ControllerType::man;
}

// Changes the type only; the visible body is not swapped until InitCharacters runs again. With no
// controller the value is dropped, not kept for later.
void PlayerManager::UpdateControlType(ControllerType type) {
  if (PlayerController* controller = playerController.Get()) controller->activeType = type;
}

void PlayerManager::UpdateJunctionOffset(float offset) {
  if (PlayerController* controller = playerController.Get()) controller->junctionOffset = offset;
}

bool PlayerManager::IsActive() const {
  const PlayerController* controller = playerController.Get();
  return controller && controller->isActive;
}

RoadType PlayerManager::CurrentRoad() const {
  const PlayerController* controller = playerController.Get();
  return controller ? controller->currentRoad : RoadType::self;
}

float PlayerManager::GetTotalStarCount() const {
  const AccessoryManager* accessories = accessoryManager.Get();
  return accessories ? accessories->GetTotalStarCount() : 0.0f;
}

engine::Transform* PlayerManager::Tracker() const {
  const PlayerController* controller = playerController.Get();
  return controller ? controller->Tracker() : nullptr;
}

void PlayerManager::Awake() { BindController(); }

// The body is chosen here and not in Awake, so a control type set on the controller before Start
// still decides which one is shown.
void PlayerManager::Start() {
  BindDetector();
  InitCharacters();
}

void PlayerManager::OnDestroy() {
  UnbindController();
  UnbindDetector();
}

// Safe to repeat: when the detector is the one already bound, nothing is subscribed twice. A
// different detector, or none, first releases the old one.
void PlayerManager::BindDetector() {
  PlayerCollisionDetector* detector = playerCollisionDetector.Get();
  if (detector == _boundDetector.Get()) return;
  UnbindDetector();
  if (!detector) return;
  // ItemCollected is overloaded, so the cast selects the version that takes the item itself.
  detector->OnCollectibleCollected.Subscribe(
      this, static_cast<void (PlayerManager::*)(CollectibleItemBase&)>(&PlayerManager::ItemCollected));
  detector->OnPassedFromGate.Subscribe(this, &PlayerManager::GatePassed);
  detector->OnSmellPassed.Subscribe(this, &PlayerManager::OnSmellPassed);
  detector->OnHairChangerPassed.Subscribe(this, &PlayerManager::OnHairColorChangerPassed);
  _boundDetector = detector;
}

// Works on the remembered detector, not the editor field, because the field may already point to
// another one. The remembered reference is cleared even when its object no longer resolves.
void PlayerManager::UnbindDetector() {
  if (PlayerCollisionDetector* bound = _boundDetector.Get()) {
    bound->OnCollectibleCollected.UnsubscribeOwner(this);
    bound->OnPassedFromGate.UnsubscribeOwner(this);
    bound->OnSmellPassed.UnsubscribeOwner(this);
    bound->OnHairChangerPassed.UnsubscribeOwner(this);
  }
  _boundDetector.Reset();
}

void PlayerManager::BindController() {
  // The controller raises its road events with its manager; the level listens on the slot. The
  // controller may be set after creation, so binding again moves the subscription over.
  PlayerController* controller = playerController.Get();
  if (controller == _boundController.Get()) return;
  UnbindController();
  if (!controller) return;
  // The manager is set before the subscriptions, so road events that reach this object already
  // carry it.
  controller->SetManager(this);
  controller->OnReachedSplineEnd.Subscribe(this, &PlayerManager::Controller_OnReachedSplineEnd);
  controller->OnSplineStart.Subscribe(this, &PlayerManager::Controller_OnSplineStart);
  _boundController = controller;
}

void PlayerManager::UnbindController() {
  if (PlayerController* bound = _boundController.Get()) {
    bound->OnReachedSplineEnd.UnsubscribeOwner(this);
    bound->OnSplineStart.UnsubscribeOwner(this);
  }
  _boundController.Reset();
}

void PlayerManager::Controller_OnReachedSplineEnd(PlayerSlot* /*manager*/, RoadType road) {
  OnReachedSplineEnd.Raise(*this, road);
}

void PlayerManager::Controller_OnSplineStart(PlayerSlot* /*manager*/, RoadType road) {
  OnSplineStart.Raise(*this, road);
}

// Every body is hidden first, then the first match is shown and the search ends. With types A,
// Normal, Normal and Normal wanted, the second entry shows and the third stays hidden. If no entry
// matches, all stay hidden; without a game manager, Normal is wanted.
void PlayerManager::InitCharacters() {
  for (const CharacterData& body : characterTypes) body.SetRendererState(false);
  GameManager::CharacterTypes wanted = GameManager::CharacterTypes::Normal;
  if (const GameManager* game = GameManager::Instance()) {
    wanted = IsManManager() ? game->manCharacterType : game->girlCharacterType;
  }
  for (const CharacterData& body : characterTypes) {
    if (body.type != wanted) continue;
    body.SetRendererState(true);
    BindAnimatorTo(body.renderer.Get());
    return;
  }
}

void PlayerManager::BindAnimatorTo(engine::Object* body) {
  // The animator finds a limb by its bare name, first body first; the bodies share limb names, so
  // the shown one goes first and the animator binds again.
  PlayerAnimationController* animation = animationController.Get();
  engine::Animator* animator = animation ? animation->anim.Get() : nullptr;
  if (!animator || !body) return;
  // Reordering helps only when the body is a direct child of the animator's object; under another
  // parent the order is left alone and no rebind takes place.
  if (body->GetTransform().Parent() != &animator->GetObject().GetTransform()) return;
  body->GetTransform().SetSiblingIndex(0);
  animator->Rebind();
}

void PlayerManager::ItemCollected(CollectibleItemBase& item) {
  const CollectibleBase* collectible = item.GetCollectible();
  if (!collectible || collectible->GetCollectibleType() == CollectibleTypeBase::Game) return;
  // The one kind of spot on the roads; another kind has no star value to give.
  const auto* spot = dynamic_cast<const SingleCollectibleItem*>(&item);
  if (!spot) return;
  ItemCollected(collectible->ID(), spot->isGood, spot->starCount, spot->GetTransform().Position());
}

// Callable without an item object, so it repeats the check for game items by id. Even with no
// accessory manager the event is raised, with a total of 0.
void PlayerManager::ItemCollected(int collectibleId, bool isGood, int starCount, const glm::vec3& position) {
  if (IsGameItem(collectibleId)) return;
  if (AccessoryManager* accessories = accessoryManager.Get()) {
    accessories->OpenAccessory(collectibleId, isGood, starCount);
  }
  // Raised after OpenAccessory so that the total is read with the item already applied. The cast
  // drops the fraction: a total of 7.75 is reported as 7.
  OnItemCollected.Raise(static_cast<int>(GetTotalStarCount()), *this, position, starCount);
  const GameManager* game = GameManager::Instance();
  if (game && game->useItemTurn) {
    if (PlayerAnimationController* animation = animationController.Get()) animation->TurnCharacter();
  }
}

void PlayerManager::GatePassed(GateBase& gate) { OnPassedFromGate.Raise(gate); }

// Picks the new hair from the items already collected. It calls OpenAccessory directly, so unlike
// a pickup it raises no OnItemCollected and does not turn the character.
void PlayerManager::OnHairColorChangerPassed() {
  AccessoryManager* accessories = accessoryManager.Get();
  CollectibleManager* catalogue = CollectibleManager::Instance(GetWorld());
  if (!accessories || !catalogue) return;
  const std::vector<int>& items = accessories->GetCollectedItems();
  const int id = IsMenColorful() ? catalogue->GetMenHairVariant(items) : catalogue->GetGirlHairVariant(items);
  // An id of zero or less means there is no variant to put on.
  if (id > 0) accessories->OpenAccessory(id, true, 3);
}

void PlayerManager::OnSmellPassed(bool good) {
  if (good) {
    StartGoodSmell();
  } else {
    StartBadSmell();
  }
}

void PlayerManager::SetRoads(FinishController* finish, spline::SplinePath* junction,
                             const std::vector<engine::Ref<StageBase>>& weddingStages,
                             const std::vector<engine::Ref<StageBase>>& selfStages) {
  // Binding again here picks up a controller assigned after Awake, so its road events are
  // connected before it receives any paths.
  BindController();
  PlayerController* controller = playerController.Get();
  if (!controller) return;
  controller->SetFinishController(finish);
  controller->SetJunction(junction);
  controller->SetWeddingStages(weddingStages);
  controller->SetSelfStages(selfStages);
  controller->SetCamera();
}

void PlayerManager::StartConrol() {
  if (PlayerAnimationController* animation = animationController.Get()) animation->StartWalk();
  if (PlayerController* controller = playerController.Get()) controller->StartPlaying();
}

// Dresses the character before the greeting animation and the placement at the junction.
void PlayerManager::StartAtJunction() {
  UpdateStartCollectibles();
  if (PlayerAnimationController* animation = animationController.Get()) animation->StartHello();
  if (PlayerController* controller = playerController.Get()) controller->StartAtJunction();
}

// Puts the items on through OpenAccessory alone, so no collection events are raised for them.
void PlayerManager::UpdateStartCollectibles() {
  AccessoryManager* accessories = accessoryManager.Get();
  CollectibleManager* catalogue = CollectibleManager::Instance(GetWorld());
  if (!accessories || !catalogue) return;
  const GameManager* game = GameManager::Instance();
  const bool colorful = game && game->gameTheme == GameManager::GameTheme::Colorful;
  std::vector<int> outfit;
  if (colorful) {
    // The colorful theme chooses the side by the body's own items and passes the manager type on;
    // the other branch goes by the control type. A body with a ManAccessory under the girl's
    // control type therefore gets the men's outfit in the first case and the girls' in the second.
    outfit = IsMenColorful() ? catalogue->GetMenStartCollectibles(managerType)
                             : catalogue->GetGirlStartCollectibles(managerType);
  } else {
    outfit = IsManManager() ? catalogue->GetMenStartCollectibles() : catalogue->GetGirlStartCollectibles();
  }
  // Items of one slot replace each other, so where two share a slot the later one shows.
  for (int id : outfit) accessories->OpenAccessory(id, true, 3);
}

// A character still waiting is started first, so walking and StartPlaying come before the
// controller switches to the wedding road. One already active skips that and keeps its current
// walk.
void PlayerManager::StartWeddingControl() {
  if (!IsActive()) StartConrol();
  if (PlayerController* controller = playerController.Get()) controller->StartWeddingControl();
  if (PlayerAnimationController* animation = animationController.Get()) {
    if (IsManManager()) {
      animation->StartManArmLayer();
    } else {
      animation->StartGirlArmLayer();
    }
  }
}

void PlayerManager::StartFinalRoad() {
  if (PlayerAnimationController* animation = animationController.Get()) animation->StopUpLayer();
}

// Walking and movement stop before the turn begins. The final action is started straight after the
// tween is created, without waiting for its 0.6 seconds, and still starts when there is no turn
// target.
void PlayerManager::RoadCompleted(GameManager::FinalAction actionType) {
  PlayerAnimationController* animation = animationController.Get();
  if (animation) animation->StopWalk();
  if (PlayerController* controller = playerController.Get()) controller->isActive = false;
  if (engine::Transform* body = FinalTurnTarget()) {
    // The couple turn to face each other: the girl looks along the world's left, the man its right.
    const float yaw = IsManManager() ? 90.0f : -90.0f;
    tween::Rotate(*body, engine::EulerToQuat(glm::vec3(0.0f, yaw, 0.0f)), kFinalTurnDuration);
  }
  if (animation) animation->StartFinalAction(actionType);
}

// Returns the animator's object rather than this component's own, or null when the animation
// controller or its animator is absent, in which case RoadCompleted skips the turn.
engine::Transform* PlayerManager::FinalTurnTarget() const {
  const PlayerAnimationController* animation = animationController.Get();
  engine::Animator* animator = animation ? animation->anim.Get() : nullptr;
  return animator ? &animator->GetObject().GetTransform() : nullptr;
}

void PlayerManager::Upgrade() {
  if (AccessoryManager* accessories = accessoryManager.Get()) accessories->UpGrade();
}

void PlayerManager::DownGrade() {
  if (AccessoryManager* accessories = accessoryManager.Get()) accessories->DownGrade();
}

void PlayerManager::StartBadSmell() {
  if (ParticleManager* particles = particleManager.Get()) particles->StartBadSmell();
}

void PlayerManager::StartGoodSmell() {
  if (ParticleManager* particles = particleManager.Get()) particles->StartGoodSmell();
}

void PlayerManager::StartBadFootPrint() {
  if (ParticleManager* particles = particleManager.Get()) particles->StartBadFootPrint();
}

// The detector is registered here as well, alongside the manager that subscribes to it.
void RegisterManagerTypes() {
  engine::ReflectionRegistry::RegisterComponent<PlayerManager>("PlayerManager");
  engine::ReflectionRegistry::RegisterComponent<ParticleManager>("ParticleManager");
  engine::ReflectionRegistry::RegisterComponent<PlayerCollisionDetector>("PlayerCollisionDetector");
}

}  // namespace vowline::game
