// The content check on small content folders: a minimal game that passes every check, and that same
// game with one thing broken, which must give the problem line a developer needs to find it.

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/composition.h"
#include "app/content_validator.h"
#include "platform/engine/resources.h"
#include "platform/options/options_panel.h"
#include "tests/support/test_world.h"

namespace vowline::app {
namespace {

using nlohmann::json;
using Files = std::map<std::string, json>;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The catalogue side splits Colorful in two, so this list has seven themes against the six of
// kGameThemes and the two are not interchangeable. The order matters: Scene lists the data assets
// in it, and ThemeWithoutADataAsset erases index 1 and expects Christmas to be missing.
const char* const kCollectibleThemes[] = {"ComicBook", "Christmas", "Colorful1", "Colorful2",
                                          "Beach",     "Rustic",    "Classic"};
// Themes for doors, icons and looks. Cases count on this order: GateMissingAThemesDoor erases door
// 4 and expects Christmas, and GateIconsOfAnotherGroupType expects the missing themes listed in
// the same order as here.
const char* const kGameThemes[] = {"Classic", "Rustic", "Beach", "ComicBook", "Christmas", "Colorful"};

// One row feeds four places that have to agree: the collectible template, its CollectibleInfos
// record, the entry in every data asset of its side, and the worn good and bad versions on the
// character.
struct Item {
  // Key of the data asset array the item goes into; rows with the same key end up in the same
  // array.
  const char* list;
  // Template file name, and also the value the worn accessory is matched by. A name may occur on
  // both sides, as ClassicShoes does, because the folder and the id tell them apart.
  const char* name;
  // Written both as CollectibleBase._id and as the record's id. The girl's items here lie in 101
  // to 122 and the man's in 201 to 219.
  int id;
};
// Every theme offers the same Classic items: one for each category a road item asks for, and two
// three-star hairs.
const Item kGirlItems[] = {{"AccessoriesList", "ClassicAccessories", 101},
                           {"BouquetList", "ClassicBouquet", 104},
                           {"DressList", "ClassicDress", 107},
                           {"HairList", "ClassicHairBlonde", 112},
                           {"HairList", "ClassicHairBrown", 113},
                           {"ShoesList", "ClassicShoes", 119},
                           {"VeilList", "ClassicVeil", 122}};
// The man's rows follow the girl's in CollectibleInfos, so adding or moving rows shifts the record
// indices that the expected lines quote.
const Item kManItems[] = {{"HairList", "ClassicHairBlonde", 212}, {"HairList", "ClassicHairBrown", 213},
                          {"JacketList", "ClassicJacket", 201},   {"PantsList", "ClassicPants", 204},
                          {"ShirtList", "ClassicShirt", 207},     {"ShoesList", "ClassicShoes", 219}};

// The default is an empty object and not null, so a component without settings still has a
// "fields" object for Fields to return and for a case to fill.
json Component(const char* type, json fields = json::object()) {
  return {{"type", type}, {"fields", fields}};
}

// Turns each x, y, z triple into a point object. The list starts as an explicit array, so it stays
// one even when no points are given.
json Path(std::initializer_list<std::array<float, 3>> points) {
  json list = json::array();
  for (const auto& p : points) list.push_back({{"position", {p[0], p[1], p[2]}}});
  return Component("SplinePath", {{"points", list}});
}

// The child of a template node with that name.
json& Child(json& node, std::string_view name) {
  // Returns a reference into the tree, so a caller edits the content in place. Nodes without a
  // name are passed over, while a node without "children" throws from at().
  for (json& child : node.at("children")) {
    if (child.value("name", "") == name) return child;
  }
  // Throwing makes a case that names a wrong node fail loudly; operator[] would quietly add a new
  // key and leave the game unbroken.
  throw std::out_of_range("no child " + std::string(name));
}

// Gives the fields of the first component of that type, again by reference. A second component of
// the same type on the node could not be reached this way.
json& Fields(json& node, std::string_view type) {
  for (json& component : node.at("components")) {
    if (component.at("type") == type) return component.at("fields");
  }
  throw std::out_of_range("no component " + std::string(type));
}

// Takes out the first child of that name with everything below it. It walks with iterators because
// erase needs one.
void RemoveChild(json& node, std::string_view name) {
  auto& children = node.at("children");
  for (auto it = children.begin(); it != children.end(); ++it) {
    if (it->value("name", "") == name) {
      // The erase invalidates the iterator, so the loop has to end here.
      children.erase(it);
      return;
    }
  }
  throw std::out_of_range("no child " + std::string(name));
}

// Good and bad item both point at the one "Good" child, which is enough for the check. Name and id
// are separate arguments so that a case can make them disagree with the record:
// Collectible("Gold", 120) stands against a record that gives 0. The json::array calls keep
// one-element lists arrays, where bare nested braces could be read as an object.
json Collectible(const std::string& name, int id) {
  return {{"name", name},
          {"components",
           json::array(
               {Component("CollectibleBase", {{"_id", id}, {"goodItem", "#Good"}, {"badItem", "#Good"}})})},
          {"children",
           json::array({{{"name", "Good"},
                         {"components", json::array({Component("MeshRenderer", {{"mesh", "Box"}})})}}})}};
}

// Builds one theme's asset for one side; the folder, Girl or Man, picks whose templates the
// entries point to. Every entry gets three stars, so both hairs count as three-star hairs until a
// case lowers one.
json DataAsset(const char* theme, const char* folder, std::span<const Item> items) {
  json asset = {{"theme", theme}};
  for (const Item& item : items) {
    // The first item of a list finds no such key: operator[] adds a null and push_back turns it
    // into an array. Later items are appended, so HairList holds blonde at 0 and brown at 1.
    asset[item.list].push_back(
        {{"collectible", std::string("@Collectibles/") + folder + "/" + item.name}, {"starCount", 3}});
  }
  return asset;
}

// A character whose Normal body wears every item of its side, good and bad, in one slot with its
// Default look.
json Character(const char* name, const char* accessory, const char* idField, std::span<const Item> items) {
  // Default comes first and, unlike the items after it, is not switched off. SlotWithoutADefault
  // removes exactly this child.
  json slot = json::array(
      {{{"name", "Default"}, {"components", json::array({Component(accessory, {{idField, "Default"}})})}}});
  for (const Item& item : items) {
    // Each item gives two children, such as ClassicDressGood and ClassicDressBad, so the girl's
    // slot holds 1 + 7 * 2 = 15 children and the man's 1 + 6 * 2 = 13. The suffix lets a case
    // remove one version by name.
    for (const bool good : {true, false}) {
      // The id field is passed in because its spelling differs by side: AccessoryType on
      // GirlAccessory, accessoryType on ManAccessory.
      slot.push_back(
          {{"name", std::string(item.name) + (good ? "Good" : "Bad")},
           {"active", false},
           {"components", json::array({Component(accessory, {{idField, item.name}, {"isGood", good}})})}});
    }
  }
  json body = {
      {"name", "Body"},
      {"components", json::array({Component("PlayerCollisionDetector")})},
      {"children", json::array({{{"name", "Normal"},
                                 {"children", json::array({{{"name", "Items"}, {"children", slot}}})}}})}};
  // A single grade look, so removing Grade0 leaves the parent with none.
  json grades = {{"name", "Grades"}, {"children", json::array({{{"name", "Grade0"}}})}};
  // A reference starting with # is a path below the node that carries the component, and # alone
  // is that node itself: the AccessoryManager sits beside the PlayerManager here.
  return {{"name", name},
          {"components",
           json::array({Component("AccessoryManager", {{"gradesParent", "#Grades"}}),
                        Component("PlayerManager",
                                  {{"playerCollisionDetector", "#Body"},
                                   {"accessoryManager", "#"},
                                   {"characterTypes",
                                    json::array({{{"type", "Normal"}, {"renderer", "#Body/Normal"}}})}})})},
          {"children", json::array({body, grades})}};
}

// One look per game theme and quality, all switched off.
json Looks() {
  // Six themes times two qualities give twelve looks, named like BeachGood and BeachBad. Platforms
  // and wedding props share the set, so a theme added to kGameThemes reaches both.
  json looks = json::array();
  for (const char* theme : kGameThemes) {
    for (const bool good : {true, false}) {
      looks.push_back({{"name", std::string(theme) + (good ? "Good" : "Bad")},
                       {"active", false},
                       {"components", json::array({Component("PlatformAccessoriesType",
                                                             {{"gateType", theme}, {"isGood", good}})})}});
    }
  }
  return looks;
}

// The name is built from the group type, so Platform("Cake") is found as CakePlatform. The game
// needs four of them: Scene places Flower, Chair and Theme, and Finish places Cake.
json Platform(const std::string& groupType) {
  return {{"name", groupType + "Platform"},
          {"components", json::array({Component("PlatformGroupType", {{"groupType", groupType}})})},
          {"children", Looks()}};
}

// A door and an icon for each game theme. Good and bad doors use the same mesh node, since the
// check is after the presence of both.
json Gate(const char* name) {
  json doors = json::array();
  json icons = json::array();
  for (const char* theme : kGameThemes) {
    doors.push_back({{"doorType", theme}, {"goodDoorMesh", "#Door"}, {"badDoorMesh", "#Door"}});
    // The icons are for Cake only, which has to match the doorsGroupType of the group in
    // RoadPiece; change one and the other must follow.
    icons.push_back({{"doorType", theme},
                     {"groupType", "Cake"},
                     {"name", "CAKE"},
                     {"icon", "White"},
                     {"badIcon", "White"}});
  }
  // Layer 8 and the trigger collider are both part of a valid gate; GateOffItsLayer moves one gate
  // to layer 0 and gets a line for it.
  return {{"name", name},
          {"layer", 8},
          {"components",
           json::array({Component("BoxCollider", {{"isTrigger", true}}),
                        Component("GenericGate", {{"doorVisiuals", doors}, {"iconVisiuals", icons}})})},
          {"children", json::array({{{"name", "Door"}}})}};
}

// A straight piece of 10 units used for every road: an item spot and a pair of gates.
json RoadPiece() {
  // The spot stands at z 5, halfway along the ten-unit path. Its star count of 2 is within the
  // accepted 1 to 3, and the trigger collider is on the spot's own node, where the check looks for
  // it. The star references start at Effect, the node that carries the zone.
  json spot = {
      {"name", "Spot"},
      {"layer", 7},
      {"position", {0, 0, 5}},
      {"components", json::array({Component("SphereCollider", {{"isTrigger", true}}),
                                  Component("SingleCollectibleItem", {{"starCount", 2},
                                                                      {"girlCollectibleType", "Dress"},
                                                                      {"manCollectibleType", "Jacket"},
                                                                      {"collectibleContainer", "#Item"},
                                                                      {"effectZone", "#Effect"}})})},
      {"children",
       json::array({{{"name", "Item"}},
                    {{"name", "Effect"},
                     {"components",
                      json::array({Component("CollectibleEffectZone",
                                             {{"stars", {"#Stars/One", "#Stars/Two", "#Stars/Three"}}})})},
                     {"children", json::array({{{"name", "Stars"},
                                                {"children", json::array({{{"name", "One"}},
                                                                          {{"name", "Two"}},
                                                                          {{"name", "Three"}}})}}})}}})}};
  // Two gates are the fewest a group may have, so erasing either reference is enough to break it.
  json group = {{"name", "Group"},
                {"components", json::array({Component("GateGroupBase", {{"gates", {"#Left", "#Right"}},
                                                                        {"doorsGroupType", "Cake"}})})},
                {"children", json::array({Gate("Left"), Gate("Right")})}};
  // "P" is at once the node name, the stage ID and the id in StageInfos and the level. Problem
  // lines begin their node paths with it, as in P/Items/Spot.
  return {{"name", "P"},
          {"components", json::array({Path({{0, 0, 0}, {0, 0, 10}}),
                                      Component("StageBase", {{"ID", "P"},
                                                              {"collectableContainer", "#Items"},
                                                              {"gateContainer", "#Gates"}})})},
          {"children", json::array({{{"name", "Items"}, {"children", json::array({spot})}},
                                    {{"name", "Gates"}, {"children", json::array({group})}}})}};
}

// The girl's road runs 7.5 to the right of the man's and the junction is laid at its end, so the
// man's junction path starts 7.5 to the left.
json Junction() {
  // Both paths end at x -3.75, midway between the starts at -7.5 and 0, so the two roads meet.
  // JunctionMissesTheMansRoad starts the man's path at -7 instead and expects the gap of 0.50.
  json junction = {
      {"name", "Junction"},
      {"components", json::array({Component("JunctionData", {{"junctions", {"#ManJunction", "#GirlJunction"}},
                                                             {"camTarget", "#Cam"}})})},
      {"children",
       json::array(
           {{{"name", "ManJunction"}, {"components", json::array({Path({{-7.5f, 0, 0}, {-3.75f, 0, 5}})})}},
            {{"name", "GirlJunction"}, {"components", json::array({Path({{0, 0, 0}, {-3.75f, 0, 5}})})}},
            {{"name", "Cam"}}})}};
  return {{"name", "CS"},
          {"components",
           json::array({Path({{0, 0, 0}, {0, 0, 5}}),
                        Component("StageBase", {{"ID", "CS"}, {"junctionContainer", "#Junction"}})})},
          {"children", json::array({junction})}};
}

// The Cake platform belongs to this piece and not to the wedding manager, so the check has to look
// in both places to find all four group types.
json Finish() {
  return {{"name", "Finish"},
          {"components", json::array({Path({{0, 0, 0}, {0, 0, 5}}),
                                      Component("FinishController", {{"ID", "Finish"},
                                                                     {"girlRoad", "#GirlRoad"},
                                                                     {"manRoad", "#ManRoad"},
                                                                     {"camTarget", "#Cam"}})})},
          {"children",
           json::array({{{"name", "GirlRoad"}, {"components", json::array({Path({{1, 0, 0}, {1, 0, 3}})})}},
                        {{"name", "ManRoad"}, {"components", json::array({Path({{-1, 0, 0}, {-1, 0, 3}})})}},
                        {{"name", "Cam"}},
                        Platform("Cake")})}};
}

// The catalogue lists seven assets a side, in the order of kCollectibleThemes.
json Scene() {
  json girls = json::array();
  json men = json::array();
  for (const char* theme : kCollectibleThemes) {
    girls.push_back(std::string("@Collectibles/Data/Girl") + theme);
    men.push_back(std::string("@Collectibles/Data/Man") + theme);
  }
  // Here "#/Wedding" starts from the scene root, since LevelSystem and LevelCreator are not above
  // the Wedding node. Node names matter beyond the references: they make up paths such as
  // Game/Catalogue in the expected lines.
  return {
      {"name", "Game"},
      {"children",
       json::array(
           {{{"name", "Catalogue"},
             {"components", json::array({Component("CollectibleManager", {{"GirlCollectibleData", girls},
                                                                          {"ManCollectibleData", men}})})}},
            {{"name", "Wedding"},
             {"components",
              json::array(
                  {Component("WeddingManager", {{"flowerTemplate", "@Templates/Wedding/Flower"},
                                                {"chairTemplate", "@Templates/Wedding/Chair"},
                                                {"DecorationsTemplate", "@Templates/Wedding/Decoration"}})})},
             {"children", json::array({Platform("Flower"), Platform("Chair"), Platform("Theme")})}},
            {{"name", "LevelSystem"},
             {"components", json::array({Component("LevelManager", {{"runtimeLevelCreator", "#LevelCreator"},
                                                                    {"weddingManager", "#/Wedding"},
                                                                    {"levelData", {"@Levels/Level01"}}})})},
             {"children", json::array({{{"name", "LevelCreator"},
                                        {"components", json::array({Component(
                                                           "RuntimeLevelCreator",
                                                           {{"sampleLevel", "@Templates/Level"},
                                                            {"finishTemplate", "@Stages/Finish"},
                                                            {"weddingManager", "#/Wedding"}})})}}})}}})}};
}

// Keys are paths below the content root without ".json", the same form that records and @
// references use. Each call builds a new set, so a case can damage its copy without touching the
// next one.
Files MinimalGame() {
  Files files;
  files["Scenes/Game"] = Scene();
  files["Templates/Level"] = {{"name", "Level"}, {"components", json::array({Component("Level")})}};
  // The stage lists are strings, with several stages parted by commas: LevelNamesAMissingStage
  // writes "P, Q_2" and expects stage "Q" to be reported.
  files["Levels/Level01"] = {
      {"levelID", 1}, {"manStageIDs", "P"}, {"girlStageIDs", "P"}, {"weddingStageIDs", "P"}};
  // P is record 0 and CS record 1. Cases erase record 1 to lose the junction and append one that
  // is reported as record 2.
  files["StageInfos"] = {{"stageSaveInfos", json::array({{{"id", "P"}, {"path", "Stages/Piece"}},
                                                         {{"id", "CS"}, {"path", "Stages/Junction"}}})}};
  files["Stages/Piece"] = RoadPiece();
  files["Stages/Junction"] = Junction();
  files["Stages/Finish"] = Finish();
  // The ids are strings here, unlike the numbers in CollectibleInfos: "0" is the girl and "1" the
  // man.
  files["PlayerInfos"] = {{"stageSaveInfos", json::array({{{"id", "0"}, {"path", "Characters/Girl"}},
                                                          {{"id", "1"}, {"path", "Characters/Man"}}})}};
  files["Characters/Girl"] = Character("Girl", "GirlAccessory", "AccessoryType", kGirlItems);
  files["Characters/Man"] = Character("Man", "ManAccessory", "accessoryType", kManItems);

  // Gold is record 0, the girl's seven items are 1 to 7 and the man's six are 8 to 13. Expected
  // lines quote these indices.
  json records = json::array({{{"id", 0}, {"name", "Gold"}}});
  files["Collectibles/Game/Gold"] = Collectible("Gold", 0);
  // Both arrays are turned into a span of open length first. With seven and six elements they are
  // different types, and a braced list needs all its pairs to be of one type.
  for (const auto& [folder, items] : {std::pair{"Girl", std::span<const Item>(kGirlItems)},
                                      std::pair{"Man", std::span<const Item>(kManItems)}}) {
    for (const Item& item : items) {
      records.push_back({{"id", item.id}, {"name", item.name}});
      files[std::string("Collectibles/") + folder + "/" + item.name] = Collectible(item.name, item.id);
    }
    for (const char* theme : kCollectibleThemes) {
      // The theme changes only the file name and the "theme" value; the entries are the same
      // Classic items throughout.
      files[std::string("Collectibles/Data/") + folder + theme] = DataAsset(theme, folder, items);
    }
  }
  // Stored after the loop, when the records of both sides have been gathered.
  files["CollectibleInfos"] = {{"collectibleSaveInfos", records}};
  // A template the catalogue does not name, for entries that point past it.
  files["Collectibles/Girl/RusticShoes"] = Collectible("RusticShoes", 120);

  // The names match the three templates that the WeddingManager in Scene refers to. The looks hang
  // directly below the prop's root.
  for (const char* prop : {"Flower", "Chair", "Decoration"}) {
    files[std::string("Templates/Wedding/") + prop] = {{"name", prop}, {"children", Looks()}};
  }
  return files;
}

// Gives each test a world and a data folder from WorldTest, and turns a Files map into real JSON
// files, so the check reads content the same way as from disk. Tests go through Validate, which
// has to set things up in order: files, content root, services, check.
class ContentFixture : public testing::WorldTest {
 protected:
  ContentFixture() { RegisterAllTypes(); }
  // The content root is static and outlives the fixture, so it is put back; otherwise later tests
  // in the same process would look for content in this test's folder.
  ~ContentFixture() override { engine::Resources::SetContentRoot(engine::Resources::DefaultContentRoot()); }

  // Writes the files under the data folder and checks them.
  ContentReport Validate(const Files& files) {
    // With no files the loop does nothing and this folder is never created, which is the situation
    // the test of the missing game wants.
    const auto root = data.Path() / "content";
    for (const auto& [name, text] : files) {
      const auto file = root / (name + ".json");
      // Keys hold folders, as in Collectibles/Girl/ClassicDress, and ofstream does not create
      // them.
      std::filesystem::create_directories(file.parent_path());
      // The stream is a temporary, so the file is flushed and closed at the end of this statement,
      // before the check reads it.
      std::ofstream(file) << text.dump(1);
    }
    engine::Resources::SetContentRoot(root);
    // Declared before the services, which are given the panel, so it is destroyed after them.
    options::OptionsPanel panel;
    // Nothing calls this object by name; it is built for its effect on the world and has to stay
    // alive until the check has returned.
    WorldServices services(World(), panel);
    return ValidateContent(World());
  }
};

// This is the ground the broken cases stand on: they expect exact lists of problems, so one stray
// problem here would make most of them fail too. Look at this test first when many fail together.
TEST_F(ContentFixture, AMinimalGamePassesEveryCheck) {
  const ContentReport report = Validate(MinimalGame());
  // ElementsAre with no arguments means an empty list, and on failure it prints the problem lines
  // found.
  EXPECT_THAT(report.problems, ElementsAre());
  // Guards against a pass that comes from building no level at all.
  EXPECT_EQ(report.levelsBuilt, 1u);
  EXPECT_TRUE(report.Ok());
  // rfind with position 0 can match only at the very start, so this asks whether the summary
  // begins with the text.
  EXPECT_EQ(report.Summary().rfind("validate-content: no problems (", 0), 0u) << report.Summary();
}

// The three lines concern the scene, the stage records and the level manager, which shows that the
// check does not stop at the first missing file. Contains leaves room for further lines.
TEST_F(ContentFixture, AContentFolderWithoutTheGameSaysSoAndGoesOn) {
  const ContentReport report = Validate({});
  // generic_string writes forward slashes on every platform, as the problem line does.
  EXPECT_THAT(report.problems, Contains("Scenes/Game.json: -: the game scene is not under the content root " +
                                        (data.Path() / "content").generic_string()));
  EXPECT_THAT(report.problems, Contains("StageInfos.json: -: not found under the content root"));
  EXPECT_THAT(report.problems,
              Contains("Scenes/Game.json: -: no LevelManager: the game has no levels to play"));
  EXPECT_FALSE(report.Ok());
  // The number in the summary has to equal the length of the problem list.
  EXPECT_EQ(
      report.Summary().find("validate-content: " + std::to_string(report.problems.size()) + " problems"), 0u);
}

struct BrokenCase {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* name;
  // Damages the minimal game in place, before it is written to disk.
  std::function<void(Files&)> breakIt;
  // Whole problem lines, in the order in which the report gives them unless alsoOthers is set.
  std::vector<std::string> lines;
  // Other lines may follow from the same fault; only these must be there.
  bool alsoOthers = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const BrokenCase& broken, std::ostream* out) { *out << broken.name; }

class BrokenContent : public ContentFixture, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenContent, GivesTheProblemLine) {
  Files files = MinimalGame();
  GetParam().breakIt(files);
  const ContentReport report = Validate(files);
  if (GetParam().alsoOthers) {
    // Each line may stand anywhere in the report, and extra lines do not matter.
    for (const std::string& line : GetParam().lines) EXPECT_THAT(report.problems, Contains(line));
  } else {
    // Stricter than the branch above: the same lines, in the same order, and nothing else. This
    // also proves that a fault does not set off unrelated checks.
    EXPECT_THAT(report.problems, ElementsAreArray(GetParam().lines));
  }
  EXPECT_FALSE(report.Ok());
}

// Piece P stands in all three stage lists of the level, yet the cases expect each of its faults on
// one line.
json& PieceGate(Files& f, const char* gate) {
  return Child(Child(Child(f["Stages/Piece"], "Gates"), "Group"), gate);
}
json& PieceSpot(Files& f) { return Child(Child(f["Stages/Piece"], "Items"), "Spot"); }
// The slot node itself, whose children are Default and the worn items, so RemoveChild can work on
// it directly.
json& GirlSlot(Files& f) { return Child(Child(Child(f["Characters/Girl"], "Body"), "Normal"), "Items"); }

// One fault a row, each applied to a fresh minimal game. Indices in the expected lines come from
// the order in which the builders above fill their arrays, so a change there has to be carried
// over here.
const BrokenCase kBrokenCases[] = {
    // Catalogues.
    {"RecordOfNothing",
     [](Files& f) {
       // Nothing else refers to X, so the unresolved path is the only problem.
       f["StageInfos"]["stageSaveInfos"].push_back({{"id", "X"}, {"path", "Stages/Nothing"}});
     },
     {"StageInfos.json: stageSaveInfos[2] (X): template Stages/Nothing not found under the content root"}},
    {"RepeatedCollectibleId",
     [](Files& f) {
       // The fourteen records take 0 to 13, so this one is 14. The first 107 is ClassicDress, the
       // third girl's item after Gold, which makes it record 3.
       f["CollectibleInfos"]["collectibleSaveInfos"].push_back({{"id", 107}, {"name", "ClassicVeil"}});
     },
     {"CollectibleInfos.json: collectibleSaveInfos[14] (107): repeats the id of collectibleSaveInfos[3]; the "
      "game "
      "keeps the first"}},
    {"NoManInPlayerInfos",
     [](Files& f) { f["PlayerInfos"]["stageSaveInfos"].erase(1); },
     {"PlayerInfos.json: stageSaveInfos: no record for \"1\", the man"}},
    {"NoJunctionPiece",
     [](Files& f) { f["StageInfos"]["stageSaveInfos"].erase(1); },
     {"StageInfos.json: stageSaveInfos: no record for \"CS\", the junction piece every level is built with"},
     true},
    {"ItemIdentifierOutOfItsRange",
     [](Files& f) { f["Collectibles/Game/Gold"] = Collectible("Gold", 120); },
     {"Collectibles/Game/Gold.json: Gold: CollectibleBase._id is 120, but CollectibleInfos.json gives it 0",
      "Collectibles/Game/Gold.json: Gold: CollectibleBase._id 120 lies outside the identifiers of "
      "Collectibles/Game/ (0 to 98)"}},
    {"UnknownComponentInAPiece",
     [](Files& f) { PieceSpot(f)["components"].push_back(Component("Sparkle")); },
     {"Stages/Piece.json: P/Items/Spot: unknown component type 'Sparkle'"}},

    // Levels.
    {"LevelNamesAMissingStage",
     [](Files& f) { f["Levels/Level01"]["manStageIDs"] = "P, Q_2"; },
     {"Levels/Level01.json: manStageIDs: stage \"Q\" is not in StageInfos"}},
    {"JunctionMissesTheMansRoad",
     [](Files& f) {
       // Component 0 is the node's only one, its path. Just the start moves, from -7.5 to -7, and
       // the meeting point stays.
       Child(Child(f["Stages/Junction"], "Junction"), "ManJunction")["components"][0] =
           Path({{-7, 0, 0}, {-3.75f, 0, 5}});
     },
     {"Levels/Level01.json: CS/Junction/ManJunction: the man's junction path starts 0.50 from the end of the "
      "man's "
      "road (P)"}},

    // Collectible data.
    {"ThemeWithoutAnItemOfACategory",
     [](Files& f) { f["Collectibles/Data/GirlBeach"].erase("VeilList"); },
     {"Collectibles/Data/GirlBeach.json: VeilList: offers no item, but road items ask for this category"}},
    {"ThemeWithOneThreeStarHair",
     [](Files& f) { f["Collectibles/Data/ManRustic"]["HairList"][1]["starCount"] = 2; },
     {"Collectibles/Data/ManRustic.json: HairList: has 1 three-star hair; a hair colour changer needs at "
      "least two "
      "to give another colour"}},
    {"ThemeWithoutADataAsset",
     [](Files& f) {
       // Index 1 is Christmas in the order of kCollectibleThemes.
       Fields(Child(f["Scenes/Game"], "Catalogue"), "CollectibleManager")["GirlCollectibleData"].erase(1);
     },
     // A road item that falls back on a random theme may land on the missing one and say so too.
     {"Scenes/Game.json: Game/Catalogue: CollectibleManager.GirlCollectibleData has no data asset for the "
      "theme "
      "Christmas"},
     true},
    {"ItemWithoutARecordOrAWornVersion",
     [](Files& f) {
       // The RusticShoes template exists with id 120, so the reference resolves. What is missing
       // is the record and the worn versions, hence two lines. The entry is ShoesList[1] because
       // ClassicShoes is 0.
       f["Collectibles/Data/GirlClassic"]["ShoesList"].push_back(
           {{"collectible", "@Collectibles/Girl/RusticShoes"}, {"starCount", 2}});
     },
     {"Collectibles/Data/GirlClassic.json: ShoesList[1]: identifier 120 (Collectibles/Girl/RusticShoes) has "
      "no "
      "CollectibleInfos record",
      "Characters/Girl.json: Girl/Body/Normal: carries no good or bad RusticShoes (120) item, which the "
      "girl's "
      "catalogue hands out"}},
    {"MansItemInAGirlsAsset",
     [](Files& f) {
       // ClassicJacket exists and has its record, 201, so only the side is wrong.
       f["Collectibles/Data/GirlComicBook"]["DressList"][0]["collectible"] =
           "@Collectibles/Man/ClassicJacket";
     },
     {"Collectibles/Data/GirlComicBook.json: DressList[0]: Collectibles/Man/ClassicJacket is a man's item "
      "(201) in a "
      "girl's data asset"},
     true},

    {"EntryOfAMissingTemplate",
     [](Files& f) {
       f["Collectibles/Data/GirlClassic"]["ShoesList"][0]["collectible"] = "@Collectibles/Girl/Nothing";
     },
     {"Collectibles/Data/GirlClassic.json: field 'ShoesList[0].collectible': asset "
      "@Collectibles/Girl/Nothing not "
      "found under the content root"},
     true},

    // Characters.
    {"BodyWithoutABadVersion",
     [](Files& f) { RemoveChild(GirlSlot(f), "ClassicDressBad"); },
     {"Characters/Girl.json: Girl/Body/Normal: carries no bad ClassicDress (107) item, which the girl's "
      "catalogue "
      "hands out"}},
    {"SlotWithoutADefault",
     [](Files& f) { RemoveChild(GirlSlot(f), "Default"); },
     {"Characters/Girl.json: Girl/Body/Normal/Items: slot has no Default item"}},
    {"NoGradeLooks",
     [](Files& f) { RemoveChild(Child(f["Characters/Man"], "Grades"), "Grade0"); },
     {"Characters/Man.json: Man/Grades: gradesParent has no grade looks"}},
    {"NoCollisionDetector",
     [](Files& f) { Fields(f["Characters/Man"], "PlayerManager").erase("playerCollisionDetector"); },
     {"Characters/Man.json: Man: PlayerManager.playerCollisionDetector is not set: the character collects no "
      "items "
      "and passes no gates"}},

    // Road pieces.
    {"GateMissingAThemesDoor",
     [](Files& f) { Fields(PieceGate(f, "Left"), "GenericGate")["doorVisiuals"].erase(4); },
     {"Stages/Piece.json: P/Gates/Group/Left: no door look (doorVisiuals) for Christmas"}},
    {"GateIconsOfAnotherGroupType",
     [](Files& f) {
       // Every icon of this gate turns to Flower while the group still asks for Cake, so all six
       // themes are missing and share one line.
       for (json& icon : Fields(PieceGate(f, "Right"), "GenericGate")["iconVisiuals"])
         icon["groupType"] = "Flower";
     },
     {"Stages/Piece.json: P/Gates/Group/Right: no icon and bad icon (iconVisiuals) of the group's Cake for "
      "Classic, "
      "Rustic, Beach, ComicBook, Christmas, Colorful"}},
    {"GateOffItsLayer",
     [](Files& f) { PieceGate(f, "Left")["layer"] = 0; },
     {"Stages/Piece.json: P/Gates/Group/Left: gate lies on layer 0, not on the gate layer 8"}},
    {"GroupOfOneGate",
     [](Files& f) {
       // Only the reference "#Right" goes; the gate node stays in the piece. That leaves a group
       // of one and a gate that no group lists, so two lines are expected.
       Fields(Child(Child(f["Stages/Piece"], "Gates"), "Group"), "GateGroupBase")["gates"].erase(1);
     },
     {"Stages/Piece.json: P/Gates/Group: gate group has 1 gates; it needs at least two",
      "Stages/Piece.json: P/Gates/Group/Right: gate is in no gate group's gates, so nothing sets it up"},
     true},
    {"SpotWithoutATrigger",
     [](Files& f) { Fields(PieceSpot(f), "SphereCollider")["isTrigger"] = false; },
     {"Stages/Piece.json: P/Items/Spot: item spot has no trigger collider on its own object"}},
    {"SpotAskingForFourStars",
     [](Files& f) { Fields(PieceSpot(f), "SingleCollectibleItem")["starCount"] = 4; },
     {"Stages/Piece.json: P/Items/Spot: gives a wearable item with starCount 4, outside 1 to 3"}},
    {"EffectZoneWithTwoStars",
     [](Files& f) { Fields(Child(PieceSpot(f), "Effect"), "CollectibleEffectZone")["stars"].erase(2); },
     {"Stages/Piece.json: P/Items/Spot/Effect: the effect zone has 2 of its three stars"}},
    {"SmellZoneWithoutATrigger",
     [](Files& f) {
       // The layer alone marks the node as a smell zone; having no components, it has no collider.
       f["Stages/Piece"]["children"].push_back({{"name", "Stink"}, {"layer", 12}});
     },
     {"Stages/Piece.json: P/Stink: lies on the bad smell zone layer 12 without a trigger collider"}},

    // Wedding.
    {"PropWithoutABadLook",
     [](Files& f) { RemoveChild(f["Templates/Wedding/Chair"], "BeachBad"); },
     {"Templates/Wedding/Chair.json: Chair: the prop has no look (PlatformAccessoriesType) for Beach bad"}},
    {"PlatformWithoutLooksOfATheme",
     [](Files& f) {
       // The reference stays valid through both removals, because they erase children of the
       // platform and not the platform itself. The two missing looks are joined in one line.
       json& platform = Child(f["Stages/Finish"], "CakePlatform");
       RemoveChild(platform, "ColorfulGood");
       RemoveChild(platform, "ColorfulBad");
     },
     {"Stages/Finish.json: Finish/CakePlatform: the Cake platform has no look (PlatformAccessoriesType) for "
      "Colorful good, Colorful bad"}},
    {"NoCakePlatform",
     [](Files& f) { RemoveChild(f["Stages/Finish"], "CakePlatform"); },
     {"Scenes/Game.json: Game/Wedding: no decoration platform (PlatformGroupType) below the wedding manager "
      "or the "
      "finish piece for Cake"}},
    {"NoChairTemplate",
     [](Files& f) { Fields(Child(f["Scenes/Game"], "Wedding"), "WeddingManager").erase("chairTemplate"); },
     {"Scenes/Game.json: Game/Wedding: WeddingManager.chairTemplate is not set"}},
    {"PropTemplateThatIsNotThere",
     [](Files& f) {
       // The field is set but leads nowhere, which gives another line than NoChairTemplate, where
       // the field is absent.
       Fields(Child(f["Scenes/Game"], "Wedding"), "WeddingManager")["chairTemplate"] =
           "@Templates/Wedding/Nothing";
     },
     {"Scenes/Game.json: Game/Wedding: WeddingManager.chairTemplate: asset @Templates/Wedding/Nothing not "
      "found "
      "under the content root"}},
};

// The name function replaces the running numbers GoogleTest would use, so a failure reads like
// Faults/BrokenContent.GivesTheProblemLine/GateOffItsLayer and can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Faults, BrokenContent, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vowline::app
