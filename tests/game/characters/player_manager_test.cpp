/*
 * Drives PlayerManager on two kinds of character: one assembled by hand from bare components, and
 * the shipped templates loaded from content. Calls go into the manager, and the tests read the
 * results from the parts behind it: the controller's road and activity, the accessory list and
 * grades, the particle systems, the visible body and the animator. Events are checked in the other
 * direction, from the controller or a collected item out to subscribers of the manager. Whatever
 * the manager sets up in its first frame, such as the choice of body, can be seen only after a
 * Step or a direct call to InitCharacters.
 */
#include "game/characters/player_manager.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "game/characters/character_types.h"
#include "game/characters/particle_manager.h"
#include "game/characters/player_animation_controller.h"
#include "game/characters/player_controller.h"
#include "game/flow/flow_types.h"
#include "game/road/accessory_manager.h"
#include "game/road/road_types.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/spline/spline.h"
#include "platform/tween/tween_runner.h"
#include "tests/support/test_world.h"

namespace vowline::game {
namespace {

using CharacterTypes = GameManager::CharacterTypes;

// Runs from the constructor of each fixture, so one test process calls it many times; repeating
// these registrations must stay harmless.
void RegisterAll() {
  engine::RegisterEngineTypes();
  spline::RegisterSplineTypes();
  RegisterFlowTypes();
  RegisterRoadTypes();
  RegisterCharacterTypes();
}

// A character built in code: a controller, worn items and effects, and two bodies.
class PlayerManagerTest : public testing::WorldTest {
 protected:
  // The order matters here. The items must already hang below the root when AccessoryManager is
  // added, because it gathers them at that moment. PlayerManager comes last and gets its
  // references by hand afterwards, so it must not need them before the first frame.
  PlayerManagerTest() {
    RegisterAll();
    engine::Object& root = World().CreateObject("Character");
    controller = &root.AddComponent<PlayerController>();
    // Worn items, each in a slot of its own and switched off, gathered when the manager is added.
    for (const GirlCollectibleType id : {GirlCollectibleType::ClassicDress, GirlCollectibleType::RusticShoes,
                                         GirlCollectibleType::ClassicVeil}) {
      engine::Object& slot = World().CreateObject("Slot");
      slot.GetTransform().SetParent(&root.GetTransform());
      engine::Object& item = World().CreateObject("Item");
      item.GetTransform().SetParent(&slot.GetTransform());
      GirlAccessory& accessory = item.AddComponent<GirlAccessory>();
      accessory.AccessoryType = id;
      accessory.isGood = true;
      item.SetActive(false);
    }
    accessories = &root.AddComponent<AccessoryManager>();
    engine::Object& effects = World().CreateObject("Particles");
    effects.GetTransform().SetParent(&root.GetTransform());
    particles = &effects.AddComponent<ParticleManager>();
    // The order of these names fixes the indices used below and in the accessors: 0 is the bad
    // smell, 1 the footprint, 2 the good smell.
    for (const char* name : {"BadSmell", "BadFootPrint", "GoodSmell"}) {
      engine::Object& o = World().CreateObject(name);
      o.GetTransform().SetParent(&effects.GetTransform());
      engine::ParticleSystem* system = &o.AddComponent<engine::ParticleSystem>();
      // Each system starts out silent, so an emitting one in a test can only have been started
      // through the manager.
      system->Stop();
      systems.push_back(system);
    }
    particles->badSmellParticle = systems[0];
    particles->badFootPrintParticle = systems[1];
    particles->goodSmellParticle = systems[2];
    for (const char* name : {"Normal", "Fun"}) {
      engine::Object& o = World().CreateObject(name);
      o.GetTransform().SetParent(&root.GetTransform());
      bodies.push_back(&o);
    }
    manager = &root.AddComponent<PlayerManager>();
    manager->playerController = controller;
    manager->accessoryManager = accessories;
    manager->particleManager = particles;
    // One body per type, Normal at index 0 and Fun at index 1; the tests name the bodies by these
    // indices.
    manager->characterTypes = {{CharacterTypes::Normal, bodies[0]}, {CharacterTypes::Fun, bodies[1]}};
  }

  engine::ParticleSystem& BadSmell() { return *systems[0]; }
  engine::ParticleSystem& FootPrint() { return *systems[1]; }
  engine::ParticleSystem& GoodSmell() { return *systems[2]; }

  PlayerController* controller = nullptr;
  AccessoryManager* accessories = nullptr;
  ParticleManager* particles = nullptr;
  PlayerManager* manager = nullptr;
  std::vector<engine::ParticleSystem*> systems;
  std::vector<engine::Object*> bodies;
};

// The two smells exclude each other: starting one stops the other, whether it is started by
// OnSmellPassed or by StartBadSmell. Footprints stand outside that pair.
TEST_F(PlayerManagerTest, SmellsTakeTurnsAndFootprintsPlayAlone) {
  manager->OnSmellPassed(false);
  EXPECT_TRUE(BadSmell().IsEmitting());
  EXPECT_FALSE(GoodSmell().IsEmitting());
  manager->OnSmellPassed(true);
  EXPECT_FALSE(BadSmell().IsEmitting());
  EXPECT_TRUE(GoodSmell().IsEmitting());
  manager->StartBadSmell();
  EXPECT_TRUE(BadSmell().IsEmitting());
  EXPECT_FALSE(GoodSmell().IsEmitting());
  EXPECT_FALSE(FootPrint().IsEmitting());
  // The bad smell from the step before must survive this call, which shows that footprints do not
  // take a turn with the smells.
  manager->StartBadFootPrint();
  EXPECT_TRUE(FootPrint().IsEmitting());
  EXPECT_TRUE(BadSmell().IsEmitting());
}

// Covers two depths of missing reference: first the whole particle manager is unset, then the
// manager is back but its good smell is still empty.
TEST_F(PlayerManagerTest, EffectsLeftUnsetAreSkipped) {
  particles->goodSmellParticle.Reset();
  manager->particleManager.Reset();
  manager->StartBadSmell();
  manager->StartBadFootPrint();
  manager->particleManager = particles;
  manager->OnSmellPassed(true);
  EXPECT_FALSE(BadSmell().IsEmitting());
  EXPECT_FALSE(FootPrint().IsEmitting());
  // Skipping has to be silent as well; a logged error would fail the test even though nothing
  // emits.
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
}

// The controller's type decides which of the game manager's two picks counts. Each row gives the
// girl and the man opposite picks, so reading the wrong field shows the wrong body. In the first
// row a girl controller with girl = Fun and man = Normal must show Fun.
TEST_F(PlayerManagerTest, ShowsTheFirstBodyOfTheTypeTheGameManagerPicked) {
  struct Case {
    ControllerType controllerType;
    CharacterTypes girl, man;
    bool normalShown, funShown;
  };
  const Case cases[] = {
      {ControllerType::girl, CharacterTypes::Fun, CharacterTypes::Normal, false, true},
      {ControllerType::girl, CharacterTypes::Normal, CharacterTypes::Fun, true, false},
      {ControllerType::man, CharacterTypes::Normal, CharacterTypes::Fun, false, true},
      {ControllerType::man, CharacterTypes::Fun, CharacterTypes::Normal, true, false},
  };
  engine::Object& holder = World().CreateObject("Game");
  GameManager* game = &holder.AddComponent<GameManager>();
  for (const Case& c : cases) {
    controller->activeType = c.controllerType;
    game->girlCharacterType = c.girl;
    game->manCharacterType = c.man;
    // The same manager is initialised again for each row, so the call must hide the body shown
    // before as well as show the new one: from row one to row two, Fun goes off and Normal comes
    // on.
    manager->InitCharacters();
    EXPECT_EQ(bodies[0]->ActiveSelf(), c.normalShown);
    EXPECT_EQ(bodies[1]->ActiveSelf(), c.funShown);
  }
}

TEST_F(PlayerManagerTest, WithoutAGameManagerTheNormalBodyShowsBeforeTheFirstFrame) {
  // A second body of the same type stays hidden: only the first of a type is shown.
  engine::Object& spare = World().CreateObject("Spare");
  // Appended last, so the Normal body at index 0 comes before it in the list.
  manager->characterTypes.push_back({CharacterTypes::Normal, &spare});
  // Fun is switched on beforehand so that the manager has to hide it actively.
  bodies[1]->SetActive(true);
  // InitCharacters is not called here; one frame has to be enough for the manager to do it by
  // itself.
  Step();
  EXPECT_TRUE(bodies[0]->ActiveSelf());
  EXPECT_FALSE(bodies[1]->ActiveSelf());
  EXPECT_FALSE(spare.ActiveSelf());
}

// Gold items neither raise the event nor enter the collected list, while the others do both. The
// event carries the running star total next to the stars of the single item.
TEST_F(PlayerManagerTest, GoldItemsChangeNothingOthersArePutOnAndReported) {
  struct Raised {
    int total;
    PlayerSlot* who;
    glm::vec3 position;
    int stars;
  };
  std::vector<Raised> raised;
  manager->OnItemCollected.Subscribe(
      [&](int total, PlayerSlot& who, glm::vec3 position, int stars) {
        raised.push_back({total, &who, position, stars});
      },
      this);
  // Each gold item carries 3 stars. If they were counted, the first total below would be 11
  // instead of 2.
  for (int gold : {0, 42, 98}) manager->ItemCollected(gold, true, 3, glm::vec3(1, 0, 0));
  EXPECT_TRUE(raised.empty());
  EXPECT_TRUE(accessories->GetCollectedItems().empty());

  manager->ItemCollected(107, true, 2, glm::vec3(1, 2, 3));
  // The total adds up over items, 2 + 1 = 3, while the stars argument stays at this item's own 1.
  manager->ItemCollected(122, true, 1, glm::vec3(4, 5, 6));
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[0].total, 2);
  EXPECT_EQ(raised[0].who, manager);
  EXPECT_EQ(raised[0].position, glm::vec3(1, 2, 3));
  EXPECT_EQ(raised[0].stars, 2);
  EXPECT_EQ(raised[1].total, 3);
  EXPECT_EQ(raised[1].stars, 1);
  EXPECT_EQ(accessories->GetCollectedItems(), (std::vector<int>{107, 122}));
  // The handler captures the local vector by reference, so it must be gone before the vector goes
  // out of scope.
  manager->OnItemCollected.UnsubscribeOwner(this);
}

// Two conditions must hold together: the controller is active and its current road is self. The
// fields are set directly, so no paths are needed.
TEST_F(PlayerManagerTest, UpgradesOnlyWhileWalkingTheOwnRoad) {
  EXPECT_FALSE(manager->IsUpgradeable());
  controller->isActive = true;
  controller->currentRoad = RoadType::junction;
  EXPECT_FALSE(manager->IsUpgradeable());
  controller->currentRoad = RoadType::self;
  EXPECT_TRUE(manager->IsUpgradeable());
}

TEST_F(PlayerManagerTest, CommandsReachTheController) {
  manager->UpdateControlType(ControllerType::girl);
  manager->UpdateJunctionOffset(0.45f);
  EXPECT_EQ(controller->activeType, ControllerType::girl);
  EXPECT_FALSE(manager->IsManManager());
  EXPECT_FLOAT_EQ(controller->junctionOffset, 0.45f);
  manager->SetManagerType(ManagerType::Waiter);
  EXPECT_EQ(manager->managerType, ManagerType::Waiter);
}

// An event raised on the controller must come out of the manager exactly once, with the manager as
// the slot and the road unchanged. A second subscription to the controller would show up here as a
// size of 2.
TEST_F(PlayerManagerTest, RoadEventsOfTheControllerAreRaisedByTheSlot) {
  std::vector<std::pair<PlayerSlot*, RoadType>> ends, starts;
  manager->OnReachedSplineEnd.Subscribe([&](PlayerSlot& s, RoadType r) { ends.emplace_back(&s, r); }, this);
  manager->OnSplineStart.Subscribe([&](PlayerSlot& s, RoadType r) { starts.emplace_back(&s, r); }, this);
  // Even without any paths, the controller must know its manager after this call. Setting roads
  // can itself raise events, so both lists are cleared before the raises that count.
  manager->SetRoads(nullptr, nullptr, {}, {});
  ends.clear();
  starts.clear();
  controller->OnReachedSplineEnd.Raise(manager, RoadType::self);
  controller->OnSplineStart.Raise(manager, RoadType::wedding);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], std::make_pair(static_cast<PlayerSlot*>(manager), RoadType::self));
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].second, RoadType::wedding);
  EXPECT_EQ(controller->Manager(), manager);
  // Both handlers hold references to local vectors, so they are removed before the test returns.
  manager->OnReachedSplineEnd.UnsubscribeOwner(this);
  manager->OnSplineStart.UnsubscribeOwner(this);
}

// StartAtJunction only places the character on the junction road and leaves it inactive.
// StartWeddingControl therefore has to activate it as well as change its road.
TEST_F(PlayerManagerTest, WeddingControlStartsAWaitingCharacterWalkingFirst) {
  manager->StartAtJunction();
  EXPECT_FALSE(manager->IsActive());
  EXPECT_EQ(manager->CurrentRoad(), RoadType::junction);
  manager->StartWeddingControl();
  EXPECT_TRUE(manager->IsActive());
  EXPECT_EQ(manager->CurrentRoad(), RoadType::wedding);
}

// Grade and stars are separate counts. The grade stops at both ends: down from 0 stays 0, and with
// two looks two upgrades end at index 1. The 2 stars come from the item alone and stay as they are
// through both upgrades.
TEST_F(PlayerManagerTest, GradeStepsMoveTheGradeLookNotTheStars) {
  for (const char* name : {"Grade0", "Grade1"}) accessories->grades.emplace_back(&World().CreateObject(name));
  manager->DownGrade();
  EXPECT_EQ(accessories->currentGrade, 0);
  manager->ItemCollected(120, true, 2, glm::vec3(0));
  manager->Upgrade();
  manager->Upgrade();
  EXPECT_EQ(accessories->currentGrade, 1);
  EXPECT_FALSE(accessories->grades[0]->ActiveSelf());
  EXPECT_TRUE(accessories->grades[1]->ActiveSelf());
  EXPECT_EQ(manager->GetTotalStarCount(), 2.0f);
}

// Without its parts the manager must accept each command and answer queries with neutral values:
// inactive, no tracker, zero stars. The fixture never assigns an animation controller either, so
// RoadCompleted runs without one too.
TEST_F(PlayerManagerTest, APartLeftOutOfTheTemplateIsSkipped) {
  manager->playerController.Reset();
  manager->accessoryManager.Reset();
  manager->StartConrol();
  manager->StartAtJunction();
  manager->StartWeddingControl();
  manager->RoadCompleted(GameManager::FinalAction::Kiss);
  manager->ItemCollected(150, true, 1, glm::vec3(0));
  EXPECT_FALSE(manager->IsActive());
  EXPECT_EQ(manager->Tracker(), nullptr);
  EXPECT_EQ(manager->GetTotalStarCount(), 0.0f);
}

// Searches depth first and returns the first match, or null if there is none. The root itself is
// not compared, only what hangs below it.
engine::Object* FindBelow(engine::Object& root, std::string_view name) {
  for (engine::Transform* child : root.GetTransform().Children()) {
    engine::Object& o = child->GetObject();
    if (o.Name() == name) return &o;
    if (engine::Object* deeper = FindBelow(o, name)) return deeper;
  }
  return nullptr;
}

// The shipped characters: every component and reference resolves, and each shows one body.
class CharacterTemplates : public testing::WorldTest {
 protected:
  CharacterTemplates() { RegisterAll(); }
};

TEST_F(CharacterTemplates, BothInstantiateCleanlyWithOneBodyShown) {
  for (const char* name : {"Characters/0", "Characters/1"}) {
    SCOPED_TRACE(name);
    const auto source = engine::Resources::LoadTemplate(name);
    ASSERT_NE(source, nullptr);
    engine::Object* character = World().Instantiate(*source);
    ASSERT_NE(character, nullptr);
    PlayerManager* manager = character->GetComponent<PlayerManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_NE(manager->playerController.Get(), nullptr);
    EXPECT_NE(manager->animationController.Get(), nullptr);
    EXPECT_NE(manager->accessoryManager.Get(), nullptr);
    ParticleManager* particles = manager->particleManager.Get();
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(particles->badSmellParticle && particles->badFootPrintParticle &&
                particles->goodSmellParticle);
    EXPECT_NE(manager->Tracker(), nullptr);
    ASSERT_EQ(manager->characterTypes.size(), 2u);
    // The body is picked in the first frame, so counting shown bodies before this step would prove
    // nothing.
    Step();
    int shown = 0;
    for (const CharacterData& body : manager->characterTypes) {
      ASSERT_TRUE(body.renderer);
      // Both bodies are searched, the hidden one included, since either can be the one shown in a
      // game.
      for (const char* limb : {"Hips", "Spine", "Body", "Head", "ArmL", "ArmR", "LegL", "LegR", "Hair"}) {
        EXPECT_NE(FindBelow(*body.renderer, limb), nullptr) << limb;
      }
      shown += body.renderer->ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);
  }
  // Counted once after the loop, so a message from loading, instantiating or the first frame of
  // either character fails the test.
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 0u);
  std::vector<PlayerManager*> managers;
  World().FindObjectsOfType(managers);
  // Both characters are still in the world, so two managers means one per template and no extra
  // one nested inside.
  EXPECT_EQ(managers.size(), 2u);
}

// No frame is stepped here, so these values are what the templates bring along, before any game
// code sets the type or offset.
TEST_F(CharacterTemplates, TheGirlAndTheManPlayTheirOwnSides) {
  engine::Object* girl = World().Instantiate(*engine::Resources::LoadTemplate("Characters/0"));
  engine::Object* man = World().Instantiate(*engine::Resources::LoadTemplate("Characters/1"));
  ASSERT_TRUE(girl && man);
  const PlayerManager* g = girl->GetComponent<PlayerManager>();
  const PlayerManager* m = man->GetComponent<PlayerManager>();
  EXPECT_EQ(g->GetControllerType(), ControllerType::girl);
  EXPECT_EQ(m->GetControllerType(), ControllerType::man);
  // The man walks the left of the wedding road, the girl its right.
  EXPECT_GT(g->playerController->junctionOffset, 0.0f);
  EXPECT_LT(m->playerController->junctionOffset, 0.0f);
}

// A shipped character with its animator, in a world with a tween runner and a game manager.
class ShippedCharacter : public testing::WorldTest {
 protected:
  ShippedCharacter() : runner(std::make_unique<tween::TweenRunner>(World())) {
    RegisterAll();
    game = &World().CreateObject("Game").AddComponent<GameManager>();
  }
  void TearDown() override {
    // The runner was built over the world, so it goes before the base class tears down.
    runner.reset();
    WorldTest::TearDown();
  }

  PlayerManager& Make(const char* name) {
    engine::Object* o = World().Instantiate(*engine::Resources::LoadTemplate(name));
    // One frame lets the manager finish its first-frame setup before a test uses the character.
    Step();
    return *o->GetComponent<PlayerManager>();
  }
  static engine::Animator& AnimatorOf(PlayerManager& m) { return *m.animationController->anim; }

  std::unique_ptr<tween::TweenRunner> runner;
  GameManager* game = nullptr;
};

// The girl turns to -X and the man to +X, which makes them face each other. Control is started
// first so that the stop can be observed.
TEST_F(ShippedCharacter, RoadCompletedStopsAndTurnsTheCoupleToFaceEachOther) {
  struct Case {
    const char* name;
    glm::vec3 facing;
  };
  for (const Case& c :
       {Case{"Characters/0", glm::vec3(-1, 0, 0)}, Case{"Characters/1", glm::vec3(1, 0, 0)}}) {
    SCOPED_TRACE(c.name);
    PlayerManager& m = Make(c.name);
    m.StartConrol();
    ASSERT_TRUE(m.IsActive());
    m.RoadCompleted(GameManager::FinalAction::Sad);
    EXPECT_FALSE(m.IsActive());
    // The turn must take time: after 20 frames, a third of a second, it may not be complete, which
    // rules out a snap. After 50 frames in total it must be within about 2.6 degrees of the
    // target, the angle whose cosine is 0.999.
    Step(20);
    const glm::vec3 halfway = AnimatorOf(m).GetObject().GetTransform().Forward();
    EXPECT_LT(glm::dot(halfway, c.facing), 0.999f);
    Step(30);
    EXPECT_GT(glm::dot(AnimatorOf(m).GetObject().GetTransform().Forward(), c.facing), 0.999f);
  }
}

// A turn needs both a non-gold item and the game manager's switch. The switch is flipped after the
// character exists, so it must be read when the item is collected and not kept from setup.
TEST_F(ShippedCharacter, OnlyACharacterItemTurnsTheCharacterWhenItemTurnIsOn) {
  game->useItemTurn = true;
  PlayerManager& m = Make("Characters/0");
  const int turn = PlayerAnimationController::Turn;
  m.ItemCollected(7, true, 3, glm::vec3(0));
  EXPECT_FALSE(AnimatorOf(m).IsTriggerSet(turn));
  m.ItemCollected(120, true, 3, glm::vec3(0));
  EXPECT_TRUE(AnimatorOf(m).IsTriggerSet(turn));
  // No frame runs in between to consume the trigger, so without this reset the one set by item 120
  // would make the last check fail.
  AnimatorOf(m).ResetTrigger(turn);
  game->useItemTurn = false;
  m.ItemCollected(121, true, 3, glm::vec3(0));
  EXPECT_FALSE(AnimatorOf(m).IsTriggerSet(turn));
}

// Each kind has its own arm layer, and the girl's check also makes sure the man's layer stays
// down. The 70 frames, a little over a second, leave the fade time to finish.
TEST_F(ShippedCharacter, WeddingRoadFadesInTheArmLayerOfTheCharactersKind) {
  PlayerManager& girl = Make("Characters/0");
  PlayerManager& man = Make("Characters/1");
  girl.StartWeddingControl();
  man.StartWeddingControl();
  Step(70);
  EXPECT_GT(AnimatorOf(girl).GetLayerWeight(PlayerAnimationController::kGirlArmLayer), 0.99f);
  EXPECT_LT(AnimatorOf(girl).GetLayerWeight(PlayerAnimationController::kManArmLayer), 0.01f);
  EXPECT_GT(AnimatorOf(man).GetLayerWeight(PlayerAnimationController::kManArmLayer), 0.99f);
  // Entering the final road must fade the arm layer out again, so the wedding pose does not carry
  // over.
  girl.StartFinalRoad();
  Step(70);
  EXPECT_LT(AnimatorOf(girl).GetLayerWeight(PlayerAnimationController::kGirlArmLayer), 0.01f);
}

}  // namespace
}  // namespace vowline::game
