// The body's trigger detector against real spots, gates and zones, and what the character's manager
// makes of its reports.

#include "game/characters/player_collision_detector.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/characters/character_types.h"
#include "game/characters/particle_manager.h"
#include "game/characters/player_controller.h"
#include "game/characters/player_manager.h"
#include "game/flow/flow_types.h"
#include "game/road/accessory_base.h"
#include "game/road/accessory_manager.h"
#include "game/road/collectible_base.h"
#include "game/road/gate_base.h"
#include "game/road/road_types.h"
#include "game/road/single_collectible_item.h"
#include "platform/engine/collider.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/physics.h"
#include "platform/engine/world.h"
#include "platform/spline/spline.h"
#include "tests/support/test_world.h"

namespace vowline::game {
namespace {

// Used both as the accessory type of the two looks and as the id of the collected item; this match
// is how a collected dress finds the look to show.
constexpr int kClassicDress = 107;

// Builds a girl whose root holds the managers and whose child body holds the collider, the
// rigidbody and the detector. The tests place trigger zones along z, move the root into them and
// follow the report from the detector through the manager.
class DetectorTest : public testing::WorldTest {
 protected:
  DetectorTest() {
    engine::RegisterEngineTypes();
    spline::RegisterSplineTypes();
    RegisterFlowTypes();
    RegisterRoadTypes();
    RegisterCharacterTypes();
    engine::Object& root = World().CreateObject("Girl");
    // Starts well behind the zones, which the tests put at z = 5 and beyond, so that no contact
    // happens before the walk.
    root.GetTransform().SetPosition({0, 0, -20});
    engine::Object& body = World().CreateObject("Player", &root);
    body.AddComponent<engine::CapsuleCollider>();
    body.AddComponent<engine::Rigidbody>();
    detector = &body.AddComponent<PlayerCollisionDetector>();
    engine::Object& slot = World().CreateObject("Dress", &body);
    // Two looks of the same type that differ only in quality. Both begin hidden, so a look found
    // active later must have been put on by the manager.
    for (bool good : {true, false}) {
      engine::Object& look = World().CreateObject(good ? "Good" : "Bad", &slot);
      auto& item = look.AddComponent<GirlAccessory>();
      item.AccessoryType = static_cast<GirlCollectibleType>(kClassicDress);
      item.isGood = good;
      look.SetActive(false);
    }
    root.AddComponent<PlayerController>().activeType = ControllerType::girl;
    accessories = &root.AddComponent<AccessoryManager>();
    manager = &root.AddComponent<PlayerManager>();
    manager->playerController = root.GetComponent<PlayerController>();
    manager->accessoryManager = accessories;
    manager->playerCollisionDetector = detector;
    Step();  // the manager subscribes before its first frame
    // Drops whatever the set-up logged, so tests can count lines from zero.
    log.Clear();
  }

  // The layer tells the detector what kind of thing was entered. A zone made here carries no game
  // component; tests that need an item or a gate add it to the returned object.
  engine::Object& Zone(const char* name, int layer, glm::vec3 at) {
    engine::Object& o = World().CreateObject(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(at);
    o.AddComponent<engine::SphereCollider>().isTrigger = true;
    return o;
  }

  // Walks the body onto `at` and lets the contacts run.
  void WalkTo(glm::vec3 at) {
    // Moves the root, and the body with its collider follows as a child. The single step then
    // reports the contact.
    manager->GetTransform().SetPosition(at);
    Step();
  }

  PlayerCollisionDetector* detector = nullptr;
  AccessoryManager* accessories = nullptr;
  PlayerManager* manager = nullptr;
};

TEST_F(DetectorTest, EachLayerRaisesItsOwnEventAndOthersNothing) {
  struct Case {
    int layer;
    const char* heard;
  };
  // The two smell layers share one event and differ in its argument, while an empty string means
  // that neither event may be heard.
  const Case cases[] = {{11, "smell good"}, {12, "smell bad"}, {13, "hair"}, {10, ""}, {0, ""}, {9, ""}};
  std::string heard;
  detector->OnSmellPassed.Subscribe([&](bool good) { heard = good ? "smell good" : "smell bad"; }, this);
  detector->OnHairChangerPassed.Subscribe([&] { heard = "hair"; }, this);
  float z = 0.0f;
  for (const Case& c : cases) {
    heard.clear();
    // Earlier zones stay in the world, so each new one lies 10 units further on, from z = 10 to z
    // = 60, and the body touches only the current one.
    z += 10.0f;
    Zone("Zone", c.layer, {0, 0, z});
    WalkTo({0, 0, z});
    EXPECT_EQ(heard, c.heard) << "layer " << c.layer;
  }
  EXPECT_EQ(log.Count(engine::LogSeverity::Info), 0u);
  // The handlers capture locals by reference and the detector outlives this function, so they are
  // removed before those locals go.
  detector->OnSmellPassed.UnsubscribeOwner(this);
  detector->OnHairChangerPassed.UnsubscribeOwner(this);
}

TEST_F(DetectorTest, ItemAndGateLayersWithoutTheirComponentDoNothing) {
  int raised = 0;
  detector->OnCollectibleCollected.Subscribe([&](CollectibleItemBase&) { ++raised; }, this);
  detector->OnPassedFromGate.Subscribe([&](GateBase&) { ++raised; }, this);
  // The layer alone is not enough: without the item component there is nothing to hand to the
  // event, so the detector stays silent and logs nothing. The gate below follows the same rule.
  Zone("NotAnItem", PlayerCollisionDetector::kCollectibleLayer, {0, 0, 5});
  WalkTo({0, 0, 5});
  Zone("NotAGate", PlayerCollisionDetector::kGateLayer, {0, 0, 15});
  WalkTo({0, 0, 15});
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(log.Lines().size(), 0u);
  detector->OnCollectibleCollected.UnsubscribeOwner(this);
  detector->OnPassedFromGate.UnsubscribeOwner(this);
}

TEST_F(DetectorTest, AnItemIsCollectedBeforeTheManagerPutsItOn) {
  engine::Object& spotObject = Zone("Spot", PlayerCollisionDetector::kCollectibleLayer, {0, 0, 5});
  auto& spot = spotObject.AddComponent<SingleCollectibleItem>();
  // Quality belongs to the spot and not to the collectible. It makes the manager show the Bad
  // look, and the star count of 2 becomes the total in the event.
  spot.isGood = false;
  spot.starCount = 2;
  engine::Object& container = World().CreateObject("Container", &spotObject);
  engine::Object& copy = World().CreateObject("ClassicDress", &container);
  auto& collectible = copy.AddComponent<GenericCollectible>();
  collectible._id = kClassicDress;
  spot.collectibleContainer = &container;
  spot._collectible = &collectible;

  std::vector<int> totals;
  // Starts true, so only a handler that runs while the container is hidden can turn it false.
  // Reading the container after the walk would not prove the order.
  bool containerShownWhenHeard = true;
  manager->OnItemCollected.Subscribe(
      [&](int total, PlayerSlot&, glm::vec3, int) {
        totals.push_back(total);
        containerShownWhenHeard = container.ActiveSelf();
      },
      this);
  WalkTo({0, 0, 5});
  EXPECT_TRUE(log.Contains("Item Collected -> 107"));
  ASSERT_EQ(totals, (std::vector<int>{2}));
  EXPECT_FALSE(containerShownWhenHeard) << "the spot hides its item before the manager hears of it";
  EXPECT_EQ(accessories->GetCollectedItems(), (std::vector<int>{kClassicDress}));
  // The path starts at the root, because the manager sits there and the dress slot hangs under the
  // body.
  engine::Object* bad = manager->GetObject().Find("Player/Dress/Bad");
  ASSERT_NE(bad, nullptr);
  EXPECT_TRUE(bad->ActiveSelf()) << "the spot's quality picks the look";
  manager->OnItemCollected.UnsubscribeOwner(this);
}

TEST_F(DetectorTest, AGoldItemReachesNoOne) {
  engine::Object& spotObject = Zone("Gold", PlayerCollisionDetector::kCollectibleLayer, {0, 0, 5});
  auto& spot = spotObject.AddComponent<SingleCollectibleItem>();
  // This flag separates gold from things to wear. The spot still collects it and logs its id, but
  // the manager neither raises its event nor adds it to the collected items.
  spot.isAccessory = false;
  engine::Object& copy = World().CreateObject("Gold", &spotObject);
  auto& collectible = copy.AddComponent<GenericCollectible>();
  collectible._id = 0;
  spot._collectible = &collectible;
  int raised = 0;
  manager->OnItemCollected.Subscribe([&](int, PlayerSlot&, glm::vec3, int) { ++raised; }, this);
  WalkTo({0, 0, 5});
  EXPECT_TRUE(log.Contains("Item Collected -> 0"));
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(accessories->GetCollectedItems().empty());
  manager->OnItemCollected.UnsubscribeOwner(this);
}

TEST_F(DetectorTest, AGatePassReachesTheManagersEventOnce) {
  engine::Object& gateObject = Zone("Gate", PlayerCollisionDetector::kGateLayer, {0, 0, 5});
  auto& gate = gateObject.AddComponent<GateBase>();
  gate._id = 5;
  gate.groupType = GroupType::Chair;
  std::vector<IGate*> passed;
  int gateRaised = 0;
  // Watches the gate's own event beside the manager's, so one contact is seen at both ends of the
  // chain and must arrive exactly once at each.
  gate.OnPassed.Subscribe([&](GateBase&) { ++gateRaised; }, this);
  manager->OnPassedFromGate.Subscribe([&](IGate& g) { passed.push_back(&g); }, this);
  WalkTo({0, 0, 5});
  EXPECT_TRUE(log.Contains("Passed from gate -> 5"));
  EXPECT_EQ(gateRaised, 1) << "the gate reacts first";
  ASSERT_EQ(passed.size(), 1u);
  EXPECT_EQ(passed[0]->GetGroupType(), GroupType::Chair);
  gate.OnPassed.UnsubscribeOwner(this);
  manager->OnPassedFromGate.UnsubscribeOwner(this);
}

TEST_F(DetectorTest, BothGatesOfAGroupEnteredInOneStepPassOnce) {
  engine::Object& group = World().CreateObject("Group");
  // The gates are 0.4 apart with the body walking in between, so one step brings contacts with
  // both. The first pass switches the group off, and the second contact must then be ignored
  // although physics had already found it. Which gate wins does not matter here.
  for (float x : {-0.2f, 0.2f}) {
    engine::Object& gateObject = Zone("Gate", PlayerCollisionDetector::kGateLayer, {x, 0, 5});
    gateObject.GetTransform().SetParent(&group.GetTransform());
    auto& gate = gateObject.AddComponent<GateBase>();
    // What the group does on a pass: the whole group goes.
    gate.OnPassed.Subscribe([&group](GateBase&) { group.SetActive(false); }, &group);
  }
  int passes = 0;
  manager->OnPassedFromGate.Subscribe([&](IGate&) { ++passes; }, this);
  WalkTo({0, 0, 5});
  EXPECT_EQ(passes, 1);
  manager->OnPassedFromGate.UnsubscribeOwner(this);
}

TEST_F(DetectorTest, AHairChangerWithNoCatalogueOrNoHairChangesNothing) {
  // The hair event is raised as usual, but this character has neither a catalogue to choose from
  // nor hair to swap, so the manager must end without adding an item or logging an error.
  Zone("Changer", PlayerCollisionDetector::kHairChangerLayer, {0, 0, 5});
  WalkTo({0, 0, 5});
  EXPECT_TRUE(accessories->GetCollectedItems().empty());
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
}

}  // namespace
}  // namespace vowline::game
