/*
 * Tests how a character's body puts on accessories, counts their stars and steps through grade
 * looks. Item, Helper and Slot assemble the JSON that Girl turns into a whole body, and Build
 * instantiates it, after which the manager has its items gathered. Tests then call OpenAccessory
 * with an identifier, a quality and a star count, and read the result back from the objects that
 * show, the star total and the collected list. At, Shows and Showing read the body built last, so
 * Build has to come first.
 */
#include "game/road/accessory_manager.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/game_manager.h"
#include "game/road/accessory_base.h"
#include "game/road/accessory_helpers.h"
#include "game/road/road_types.h"
#include "platform/engine/alloc_stats.h"
#include "platform/engine/template.h"
#include "platform/engine/world.h"
#include "tests/support/test_world.h"

namespace vowline::game {
namespace {

using engine::Json;
using engine::LogSeverity;

// The accessory component comes first and the helpers follow in the order given, which lets a test
// choose an order that differs from the one in which they must run. The helpers are taken by
// value, so they can be moved out.
Json Item(const char* name, const char* id, bool good, bool active, Json helpers = Json::array()) {
  Json components = {{{"type", "GirlAccessory"}, {"fields", {{"AccessoryType", id}, {"isGood", good}}}}};
  for (Json& helper : helpers) components.push_back(std::move(helper));
  return {{"name", name}, {"active", active}, {"components", components}};
}

// Both helper types read their pieces from disableItemList. For the activer helper the same field
// names the pieces to show.
Json Helper(const char* type, std::vector<std::string> pieces) {
  return {{"type", type}, {"fields", {{"disableItemList", pieces}}}};
}

// The order of the items becomes the order of the children, and so the order in which the manager
// gathers them.
Json Slot(const char* name, std::vector<Json> items) { return {{"name", name}, {"children", items}}; }

// A girl's body: three slots and three grade looks. The hair slot shows its plain look. The first
// dress asks for the plain veil and a hair; the second hides the plain hair, then asks for a hair
// (its activer helper is listed first, to show that the order is the helpers' own).
Json Girl() {
  return {
      {"name", "Girl"},
      {"components", {{{"type", "AccessoryManager"}, {"fields", {{"gradesParent", "#Grades"}}}}}},
      {"children",
       {{{"name", "Body"},
         {"children",
          {Slot("Hair", {Item("HairDefault", "Default", true, true),
                         Item("Hair112", "ClassicHairBlonde", true, false),
                         Item("Hair112Bad", "ClassicHairBlonde", false, false),
                         Item("Hair113", "ClassicHairBrown", true, false)}),
           Slot("Dress",
                {Item("Dress107", "ClassicDress", true, false,
                      {Helper("AccessoryActiverHelper", {"#/Body/Veil/VeilDefault", "#/Body/Hair/Hair113"})}),
                 Item("Dress108", "RusticDress", true, false,
                      {Helper("AccessoryActiverHelper", {"#/Body/Hair/Hair113"}),
                       Helper("AccessoryDisableHelper", {"#/Body/Hair/HairDefault"})})}),
           Slot("Veil", {Item("VeilDefault", "Default", true, false),
                         Item("Veil122", "ClassicVeil", true, false)})}}},
        {{"name", "Grades"}, {"children", {{{"name", "G0"}}, {{"name", "G1"}}, {{"name", "G2"}}}}}}}};
}

class AccessoryTest : public testing::WorldTest {
 protected:
  AccessoryTest() { RegisterAccessoryTypes(); }

  // Each call replaces root, so the lookups below refer to the latest body. Changes to the body's
  // JSON have to be made before this call.
  AccessoryManager& Build(const Json& body = Girl()) {
    root = World().Instantiate(*engine::Template::Parse(body.dump(), "Girl"));
    EXPECT_NE(root, nullptr);
    return *root->GetComponent<AccessoryManager>();
  }

  engine::Object& At(const char* path) const {
    engine::Object* o = root->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // Reads the state through all parents, so an item that is itself switched on still counts as
  // hidden when its slot is off.
  bool Shows(const char* path) const { return At(path).ActiveInHierarchy(); }
  // The names of the items showing in a slot.
  std::vector<std::string> Showing(const char* slot) const {
    std::vector<std::string> names;
    // Walks the slot's direct children in order, so the names come out in item order.
    for (engine::Transform* child : At(slot).GetTransform().Children()) {
      if (child->GetObject().ActiveInHierarchy()) names.push_back(child->GetObject().Name());
    }
    return names;
  }

  // Null until Build runs. The object was created by the test world, and the fixture does not
  // delete it.
  engine::Object* root = nullptr;
};

TEST_F(AccessoryTest, ItemsAreGatheredInactiveOnesIncludedInHierarchyOrder) {
  AccessoryManager& manager = Build();
  std::vector<std::string> names;
  for (const auto& item : manager.accessories) names.push_back(item->GetObject().Name());
  // Slot by slot in the order of the body: hair, dress, veil. Lookups that take the first match,
  // such as the one for a default, depend on this order.
  EXPECT_EQ(names, (std::vector<std::string>{"HairDefault", "Hair112", "Hair112Bad", "Hair113", "Dress107",
                                             "Dress108", "VeilDefault", "Veil122"}));
  EXPECT_EQ(manager.grades.size(), 3u);
  EXPECT_EQ(log.Count(LogSeverity::Error), 0u);
}

TEST_F(AccessoryTest, PuttingOnAnItemReplacesWhatItsSlotShowedAndItsStars) {
  AccessoryManager& manager = Build();
  manager.OpenAccessory(112, true, 2);
  EXPECT_EQ(Showing("Body/Hair"), (std::vector<std::string>{"Hair112"}));
  EXPECT_EQ(manager.GetTotalStarCount(), 2);
  manager.OpenAccessory(113, true, 3);
  EXPECT_EQ(Showing("Body/Hair"), (std::vector<std::string>{"Hair113"}));
  // The hair's 2 stars went with the item that was replaced, so the total is 3 and not 5. The veil
  // is another slot, so its star is added below to make 4.
  EXPECT_EQ(manager.GetTotalStarCount(), 3);
  manager.OpenAccessory(122, true, 1);
  EXPECT_EQ(manager.GetTotalStarCount(), 4);
  // The bad version is its own object in the same slot.
  manager.OpenAccessory(112, false, 1);
  EXPECT_EQ(Showing("Body/Hair"), (std::vector<std::string>{"Hair112Bad"}));
  // One star from the bad hair and one from the veil. The 3 stars of Hair113 are gone.
  EXPECT_EQ(manager.GetTotalStarCount(), 2);
  // The good and bad versions share identifier 112, so the list doesn't tell them apart. It
  // follows item order, hair before veil, not the order in which they were put on.
  EXPECT_EQ(manager.GetCollectedItems(), (std::vector<int>{112, 122}));
  EXPECT_EQ(log.Count(LogSeverity::Error), 0u);
}

TEST_F(AccessoryTest, AnItemWithoutThatIdentifierAndQualityChangesNothing) {
  AccessoryManager& manager = Build();
  manager.OpenAccessory(113, true, 2);
  for (const int id : {113, 999, 199}) {  // no bad version, no such item, the man's default
    // Cleared in each round so that the count of one error and the first line belong to this
    // identifier alone.
    log.Clear();
    manager.OpenAccessory(id, false, 3);
    ASSERT_EQ(log.Count(LogSeverity::Error), 1u) << id;
    EXPECT_EQ(log.Lines()[0].message, "OpenAccessory Error ID : " + std::to_string(id));
    EXPECT_EQ(Showing("Body/Hair"), (std::vector<std::string>{"Hair113"}));
    EXPECT_EQ(manager.GetTotalStarCount(), 2);
  }
}

TEST_F(AccessoryTest, DefaultsAnswerToAnyQualityCountStarsButAreNeverListed) {
  AccessoryManager& manager = Build();
  manager.OpenAccessory(113, true, 1);
  // The first default in item order is the hair's plain look.
  manager.OpenAccessory(static_cast<int>(GirlCollectibleType::Default), false, 2);
  EXPECT_EQ(Showing("Body/Hair"), (std::vector<std::string>{"HairDefault"}));
  EXPECT_EQ(manager.GetTotalStarCount(), 2);
  EXPECT_TRUE(manager.GetCollectedItems().empty());
  manager.OpenAccessory(107, true, 3);  // also shows the plain veil, with no stars of its own
  // 2 stars from the plain hair and 3 from the dress. The veil that the dress brought along adds
  // 0.
  EXPECT_EQ(manager.GetTotalStarCount(), 5);
  EXPECT_EQ(manager.GetCollectedItems(), (std::vector<int>{107}));
}

TEST_F(AccessoryTest, AnItemOnTwiceIsListedOnce) {
  AccessoryManager& manager = Build();
  GirlAccessory& hair = *At("Body/Hair/Hair113").GetComponent<GirlAccessory>();
  AccessoryBase& twin = hair.AddSameComponent();
  EXPECT_EQ(&twin.GetObject(), &hair.GetObject());
  EXPECT_EQ(twin.GetAccessoryID(), 113);
  // The manager gathered its items before the twin existed, so the twin is added by hand to make
  // it count.
  manager.accessories.emplace_back(&twin);
  manager.OpenAccessory(113, true, 1);
  twin.currentStarCount = 1;
  EXPECT_EQ(manager.GetCollectedItems(), (std::vector<int>{113}));
  // Stars are summed for each component, 1 + 1 = 2, while the identifier they share is listed
  // once.
  EXPECT_EQ(manager.GetTotalStarCount(), 2);
}

TEST_F(AccessoryTest, ActiverHelperShowsListedPiecesOnlyWhereTheirSlotIsEmpty) {
  AccessoryManager& manager = Build();
  // The dress's helper lists the plain veil and Hair113. The veil slot shows nothing, so its piece
  // comes on; the hair slot already shows a look, so its piece stays off.
  manager.OpenAccessory(107, true, 3);
  EXPECT_TRUE(Shows("Body/Veil/VeilDefault"));
  EXPECT_FALSE(Shows("Body/Hair/Hair113"));  // the plain hair shows
  EXPECT_EQ(Showing("Body/Hair"), (std::vector<std::string>{"HairDefault"}));
}

TEST_F(AccessoryTest, DisableHelperRunsBeforeTheActiverHelper) {
  AccessoryManager& manager = Build();
  // If the activer ran first, it would find the plain hair showing and leave Hair113 off. The
  // disable helper would then hide the plain hair, and the slot would end up empty.
  manager.OpenAccessory(108, true, 3);
  EXPECT_EQ(Showing("Body/Hair"), (std::vector<std::string>{"Hair113"}));
  EXPECT_EQ(Showing("Body/Dress"), (std::vector<std::string>{"Dress108"}));
}

TEST_F(AccessoryTest, CheckNeedHelperLooksAtTheWholeSlot) {
  Build();
  // Hair112 is itself off, but its sibling HairDefault shows, so the slot needs no help. In the
  // veil slot neither item shows.
  EXPECT_FALSE(AccessoryActiverHelper::CheckNeedHelper(At("Body/Hair/Hair112")));
  EXPECT_TRUE(AccessoryActiverHelper::CheckNeedHelper(At("Body/Veil/Veil122")));
  engine::Object& loose = World().CreateObject("Loose");
  // Without a parent there are no siblings to look at, so the object's own state decides.
  EXPECT_FALSE(AccessoryActiverHelper::CheckNeedHelper(loose));
  loose.SetActive(false);
  EXPECT_TRUE(AccessoryActiverHelper::CheckNeedHelper(loose));
}

TEST_F(AccessoryTest, ItemsCheckIdentifierAndQuality) {
  Build();
  const AccessoryBase& plain = *At("Body/Hair/HairDefault").GetComponent<AccessoryBase>();
  const AccessoryBase& good = *At("Body/Hair/Hair112").GetComponent<AccessoryBase>();
  const AccessoryBase& bad = *At("Body/Hair/Hair112Bad").GetComponent<AccessoryBase>();
  struct Case {
    const AccessoryBase& item;
    int id;
    bool isGood;
    bool expected;
  };
  // The plain look answers to 99 with either quality but not to another item's identifier. The
  // others need both identifier and quality to match.
  for (const Case& c :
       {Case{plain, 99, true, true}, Case{plain, 99, false, true}, Case{plain, 112, true, false},
        Case{good, 112, true, true}, Case{good, 112, false, false}, Case{good, 113, true, false},
        Case{bad, 112, false, true}, Case{bad, 112, true, false}}) {
    EXPECT_EQ(c.item.CheckAccessoryID(c.id, c.isGood), c.expected)
        << c.item.GetObject().Name() << " " << c.id << " " << c.isGood;
  }
  EXPECT_TRUE(plain.IsDefault());
  EXPECT_FALSE(good.IsDefault());

  // A new ManAccessory starts as the default, whose identifier is 199. The girl's default is 99,
  // so neither answers to the other's.
  ManAccessory& man = World().CreateObject("Shirt").AddComponent<ManAccessory>();
  EXPECT_TRUE(man.IsDefault());
  EXPECT_TRUE(man.CheckAccessoryID(199, false));
  EXPECT_FALSE(man.CheckAccessoryID(99, true));
  man.accessoryType = ManCollectibleType::ClassicShirt;
  // Set before the copy is made. Otherwise the twin's answer to a false quality could not show
  // that the quality was left behind.
  man.isGood = true;
  const AccessoryBase& twin = man.AddSameComponent();
  EXPECT_NE(dynamic_cast<const ManAccessory*>(&twin), nullptr);
  EXPECT_TRUE(twin.CheckAccessoryID(207, false));  // the identifier is copied, the quality is not
  EXPECT_EQ(man.GetObject().Components().size(), 2u);
}

TEST_F(AccessoryTest, GradesStepWithinTheRowAndShowOneLook) {
  AccessoryManager& manager = Build();
  const auto shown = [&] {
    std::vector<bool> states;
    for (const char* g : {"Grades/G0", "Grades/G1", "Grades/G2"}) states.push_back(Shows(g));
    return states;
  };
  manager.UpdateActiveGrade();
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  // Already at the first look, so the step down changes nothing.
  manager.DownGrade();
  EXPECT_EQ(manager.currentGrade, 0);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  // Four steps up in a row of three looks stop at index 2. The step down that follows lands on 1,
  // so the surplus steps were not stored.
  for (int i = 0; i < 4; ++i) manager.UpGrade();
  EXPECT_EQ(manager.currentGrade, 2);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
  manager.DownGrade();
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
}

TEST_F(AccessoryTest, WithoutGradeLooksGradeStepsStayAtZero) {
  Json body = Girl();
  // The manager is the first component of the body. Without its gradesParent field it gathers no
  // looks, although the Grades object is still there.
  body["components"][0]["fields"] = Json::object();
  AccessoryManager& manager = Build(body);
  manager.UpGrade();
  manager.DownGrade();
  EXPECT_EQ(manager.currentGrade, 0);
  EXPECT_TRUE(manager.grades.empty());
}

TEST_F(AccessoryTest, GradeSystemHidesEverySlotAndShowsTheFirstLook) {
  GameManager& game = World().CreateObject("Game").AddComponent<GameManager>();
  // Has to be set before Build: no further call is made on the manager before the slots are
  // checked, so the flag takes effect while the body is being created.
  game.isGradeSystem = true;
  AccessoryManager& manager = Build();
  for (const char* slot : {"Body/Hair", "Body/Dress", "Body/Veil"})
    EXPECT_FALSE(At(slot).ActiveSelf()) << slot;
  EXPECT_TRUE(Shows("Grades/G0"));
  EXPECT_FALSE(Shows("Grades/G1"));
  EXPECT_EQ(manager.GetTotalStarCount(), 0);
  EXPECT_TRUE(manager.GetCollectedItems().empty());
}

TEST_F(AccessoryTest, PuttingOnAndCountingAllocateNothingOnceWarm) {
  AccessoryManager& manager = Build();
  // Every item shown once first: an object's first activation wakes its components.
  for (const int id : {112, 113, 107, 108}) manager.OpenAccessory(id, true, 2);
  // Called once before the count is taken, so that anything its first call sets up stays outside
  // the measured part.
  manager.GetCollectedItems();
  const std::uint64_t before = engine::HeapAllocationCount();
  int sum = 0;
  // Odd rounds put on 112 and 107, even rounds 113 and 108, so every round really switches the
  // hair and the dress and runs a dress's helpers.
  for (int i = 0; i < 20; ++i) {
    manager.OpenAccessory(i % 2 ? 112 : 113, true, 3);
    manager.OpenAccessory(i % 2 ? 107 : 108, true, 1);
    sum += manager.GetTotalStarCount() + static_cast<int>(manager.GetCollectedItems().size());
  }
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u);
  // Each round leaves 3 stars on the hair and 1 on the dress, so a sum of zero would mean that
  // nothing was put on.
  EXPECT_GT(sum, 0);
}

}  // namespace
}  // namespace vowline::game
