/*
 * Builds road spots from JSON templates, has them create and collect their items, and checks what
 * then stands in the world. The fixture writes item templates, theme data and the identifier
 * table, and a test adds a game manager and a catalogue where the spot needs them. Create takes a
 * direction and a road type, puts a copy of an item under the spot's container and hands colour,
 * stars and height to the effect zone; Collect then hides the copy and plays the effect. Failures
 * are read from the shared log, so some tests end by checking that it holds no errors.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/collectible_save_handler.h"
#include "game/road/collectible_base.h"
#include "game/road/collectible_effect_zone.h"
#include "game/road/collectible_manager.h"
#include "game/road/single_collectible_item.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/sprite_renderer.h"
#include "tests/game/road/road_fixtures_items.h"

namespace vowline::game::roadtest {
namespace {

using engine::Color;
using Type = CollectibleTypeBase;
using GirlKind = SingleCollectibleItem::GirlRetantionTypes;
using ManKind = SingleCollectibleItem::ManRetantionTypes;

// These equal the three effect colours that Spot writes into its fields. The fields give red,
// green and blue alone, so the comparisons also expect an alpha of 1.
const Color kOne{1, 0, 0, 1};
const Color kTwo{0, 1, 0, 1};
const Color kThree{0, 0, 1, 1};
// Off the origin in x and z, so an item left at the world's origin would not pass for one placed
// at the spot. The height is 0, which makes expected heights equal to the offsets inside the item.
const glm::vec3 kSpotPosition{2, 0, 5};

Json Node(const std::string& name, Json components = Json::array(), Json children = Json::array()) {
  return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

// The height checks count on the mesh being one unit high around its centre, so a box's top is its
// y plus half its scale: 1 + 0.5 = 1.5 for the good look, 2 + 1 = 3 for the bad one.
Json Box(const std::string& name, glm::vec3 position, float scale = 1.0f, bool active = true) {
  Json node = Node(name, {{{"type", "MeshRenderer"}, {"fields", {{"mesh", "Box"}}}}});
  node["position"] = {position.x, position.y, position.z};
  node["scale"] = {scale, scale, scale};
  node["active"] = active;
  return node;
}

// An item template: a good look one unit up, a bad look (hidden, twice the size) two units up.
Json ItemTemplate(const std::string& type, int id, bool sharedLook) {
  // A "#" path names a child of the node that carries the component. With a shared look both
  // fields name the same child, so the item has one look that is good and bad at once.
  Json fields = {{"_id", id}, {"goodItem", "#Good"}, {"badItem", sharedLook ? "#Good" : "#Bad"}};
  Json children = {Box("Good", {0, 1, 0})};
  if (!sharedLook) children.push_back(Box("Bad", {0, 2, 0}, 2.0f, false));
  return Node("Item" + std::to_string(id), {{{"type", type}, {"fields", fields}}}, children);
}

// Builds a spot with two children: Item, the empty container that receives the created copy, and
// Effect, the zone with its idle, collect and star parts. Enumerations are written by name, not by
// number.
Json Spot(bool isAccessory, int starCount, GirlKind girl = GirlKind::Dress, ManKind man = ManKind::Jacket) {
  Json fields = {{"isAccessory", isAccessory},
                 {"starCount", starCount},
                 {"girlCollectibleType", std::string(engine::EnumName(girl))},
                 {"manCollectibleType", std::string(engine::EnumName(man))},
                 {"collectibleContainer", "#Item"},
                 {"effectZone", "#Effect"},
                 {"oneStarEffectColor", {1, 0, 0}},
                 {"twoStarEffectColor", {0, 1, 0}},
                 {"threeStarEffectColor", {0, 0, 1}}};
  // Neither particle system starts by itself, so one found playing later was started by the code
  // under test.
  Json particle = {{"type", "ParticleSystem"}, {"fields", {{"playOnAwake", false}}}};
  Json stars = Node("Stars", Json::array(), {Node("S1"), Node("S2"), Node("S3")});
  // The stars start hidden, so a visible star was switched on by the zone and not left over from
  // the template.
  for (Json& star : stars["children"]) star["active"] = false;
  Json idle =
      Node("Idle", Json::array(), {Node("Circle", {{{"type", "SpriteRenderer"}}}), Node("Glow", {particle})});
  idle["active"] = false;  // the zone shows it when it is created
  // The paths here start at Effect, while those in the spot's own fields start at Spot. Renaming
  // or moving a child means changing the matching path too.
  Json effect = Node("Effect",
                     {{{"type", "CollectibleEffectZone"},
                       {"fields",
                        {{"idleContainer", "#Idle"},
                         {"bottomCircle", "#Idle/Circle"},
                         {"colorParticles", {"#Idle/Glow"}},
                         {"collectContainer", "#Collect"},
                         {"collectParticle", "#Collect/Burst"},
                         {"stars", {"#Stars/S1", "#Stars/S2", "#Stars/S3"}}}}}},
                     {idle, Node("Collect", Json::array(), {Node("Burst", {particle})}), stars});
  Json spot = Node("Spot", {{{"type", "SingleCollectibleItem"}, {"fields", fields}}}, {Node("Item"), effect});
  spot["layer"] = 7;
  spot["position"] = {kSpotPosition.x, kSpotPosition.y, kSpotPosition.z};
  return spot;
}

// The constructor puts the content in place before a test body runs, but makes no game manager and
// no catalogue. Tests create those themselves, since some of them check what happens without.
class CollectibleItemTest : public RoadItemsTest {
 protected:
  CollectibleItemTest() {
    WriteJson("Collectibles/Game/Gold", ItemTemplate("GenericCollectible", 0, true));
    WriteJson("Collectibles/Girl/ClassicDress", ItemTemplate("CollectibleBase", 107, false));
    WriteJson("Collectibles/Man/ClassicJacket", ItemTemplate("CollectibleBase", 201, true));
    // Ties each identifier to the file name of its template: identifier 0 leads to Gold in the
    // Game folder. The names must match the files written above, or Create finds no template.
    WriteInfos({{0, "Gold"}, {107, "ClassicDress"}, {201, "ClassicJacket"}});
    // One dress for every star value a spot may ask for, so the star value alone decides the colour.
    Json dresses = Json::array();
    for (int stars = 0; stars <= 4; ++stars) {
      dresses.push_back({{"collectible", "@Collectibles/Girl/ClassicDress"}, {"starCount", stars}});
    }
    WriteJson("Collectibles/Data/GirlClassic", {{"theme", "Classic"}, {"DressList", dresses}});
    // The one jacket is worth one star and there is no other theme to fall back on, so a test that
    // wants a wearable on a man's road has to ask for one star.
    WriteJson("Collectibles/Data/ManClassic",
              {{"theme", "Classic"},
               {"JacketList", {{{"collectible", "@Collectibles/Man/ClassicJacket"}, {"starCount", 1}}}}});
  }

  // Replaces the whole table instead of adding to it, so an empty list leaves no identifier known.
  // The file has to be written before InitializeStages is called, which lets a test swap the table
  // halfway.
  void WriteInfos(const std::vector<std::pair<int, std::string>>& records) {
    Json infos = Json::array();
    for (const auto& [id, name] : records) infos.push_back({{"id", id}, {"name", name}});
    WriteJson("CollectibleInfos", {{"collectibleSaveInfos", infos}});
    CollectibleSaveHandler::InitializeStages();
  }

  // Fills the lists by hand with pairs of path and loaded asset, as no scene is loaded here. Call
  // it before creating a wearable spot; without a catalogue such a spot stays empty.
  CollectibleManager& MakeCatalogue() {
    auto& catalogue = World().CreateObject("Catalogue").AddComponent<CollectibleManager>();
    catalogue.GirlCollectibleData.push_back(
        {"Collectibles/Data/GirlClassic",
         engine::Resources::Load<GirlCollectibleData>("Collectibles/Data/GirlClassic")});
    catalogue.ManCollectibleData.push_back(
        {"Collectibles/Data/ManClassic",
         engine::Resources::Load<ManCollectibleData>("Collectibles/Data/ManClassic")});
    return catalogue;
  }

  // The spot is built but not yet created: it holds no item until the test calls Create. The
  // default categories, Dress and Jacket, are the ones the fixture's data can serve.
  SingleCollectibleItem& MakeSpot(bool isAccessory, int starCount, GirlKind girl = GirlKind::Dress,
                                  ManKind man = ManKind::Jacket) {
    engine::Object& object = Build(Spot(isAccessory, starCount, girl, man));
    return *object.GetComponent<SingleCollectibleItem>();
  }

  static engine::Object& StarGroup(SingleCollectibleItem& spot) {
    return Child(spot.GetObject(), "Effect/Stars");
  }
  // Counts each star's own flag, not its visibility in the hierarchy, so the result stays the same
  // when the whole star group is hidden.
  static int VisibleStars(SingleCollectibleItem& spot) {
    int n = 0;
    for (const auto& star : spot.effectZone->stars) n += star->ActiveSelf() ? 1 : 0;
    return n;
  }
};

// Follows a wearable spot from the road's owner to the item. On the girl's road, two stars select
// the one dress entry worth 2, which leads to template 107 and the two-star colour; the man's road
// leads to jacket 201 in the same way.
TEST_F(CollectibleItemTest, WearableSpotShowsTheCatalogueItemOfItsRoadOwner) {
  struct Case {
    Type road;
    int starCount;
    int expectedId;
    Color expectedColor;
  };
  const Case cases[] = {{Type::Girl, 2, 107, kTwo}, {Type::Man, 1, 201, kOne}};
  MakeGameManager(GameTheme::Classic);
  MakeCatalogue();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::EnumName(c.road)));
    SingleCollectibleItem& spot = MakeSpot(true, c.starCount);
    // A diagonal direction gives the spot a real turn of 45 degrees. The copy's local rotation
    // must still be the identity (w is 1), which shows that the item turns only through its
    // parent.
    const glm::vec3 forward = glm::normalize(glm::vec3(1, 0, 1));
    spot.Create(forward, c.road);

    CollectibleBase* item = spot.GetCollectible();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ID(), c.expectedId);
    EXPECT_EQ(item->GetCollectibleType(), c.road);
    EXPECT_EQ(item->GetTransform().Parent(), &Child(spot.GetObject(), "Item").GetTransform());
    EXPECT_TRUE(item->GetObject().ActiveInHierarchy());
    EXPECT_TRUE(Near(item->GetTransform().Position(), kSpotPosition));
    EXPECT_FLOAT_EQ(item->GetTransform().LocalRotation().w, 1.0f);
    EXPECT_TRUE(Near(spot.GetTransform().Forward(), forward));

    CollectibleEffectZone& zone = *spot.effectZone;
    EXPECT_EQ(zone._color, c.expectedColor);
    EXPECT_EQ(zone.bottomCircle->color, c.expectedColor);
    EXPECT_EQ(zone.colorParticles[0]->startColor, c.expectedColor);
    EXPECT_TRUE(zone.colorParticles[0]->IsPlaying());
    // The burst takes the same colour at half opacity, while the idle parts keep full alpha.
    Color burst = c.expectedColor;
    burst.a = 0.5f;
    EXPECT_EQ(zone.collectParticle->startColor, burst);
    EXPECT_EQ(VisibleStars(spot), c.starCount);
    EXPECT_TRUE(StarGroup(spot).ActiveInHierarchy());
    // The good look is a unit box one unit up: its top is 1.5 above the spot.
    EXPECT_NEAR(item->GetMaxY(), kSpotPosition.y + 1.5f, 1e-4f);
    // The stars float 0.3 above the top of the shown look, here 0 + 1.5 + 0.3 = 1.8. Only the
    // height is moved; x stays that of the spot.
    EXPECT_NEAR(StarGroup(spot).GetTransform().Position().y, item->GetMaxY() + 0.3f, 1e-4f);
    EXPECT_NEAR(StarGroup(spot).GetTransform().Position().x, kSpotPosition.x, 1e-4f);
  }
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
}

// Three ways lead to gold: a spot that is no accessory, a road of type Game, and the grade system.
// Create clears isAccessory in the last two. The stars depend on what the spot was before: they
// are hidden for a plain gold spot and stay for one that began as a wearable.
TEST_F(CollectibleItemTest, GoldSpotsGoldOnWeddingStagesAndUnderTheGradeSystem) {
  struct Case {
    const char* name;
    bool isAccessory;
    bool gradeSystem;
    Type road;
    bool starsShown;
  };
  const Case cases[] = {
      {"gold spot on a girl's road", false, false, Type::Girl, false},
      {"gold spot on a man's road", false, false, Type::Man, false},
      // A wearable spot on a wedding stage turns to gold but keeps its stars.
      {"wearable spot on a wedding stage", true, false, Type::Game, true},
      {"grade system, girl's road", true, true, Type::Girl, true},
      {"grade system, man's road", true, true, Type::Man, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameManager& game = MakeGameManager(GameTheme::Classic, c.gradeSystem);
    SingleCollectibleItem& spot = MakeSpot(c.isAccessory, 2);
    spot.gameCollectibleTypes = GameCollectibleType::Gold;
    // No catalogue: a gold spot must not need one.
    spot.Create({0, 0, 1}, c.road);

    ASSERT_NE(spot.GetCollectible(), nullptr);
    EXPECT_EQ(spot.GetCollectible()->ID(), 0);
    EXPECT_EQ(spot.GetCollectible()->GetCollectibleType(), Type::Game);
    EXPECT_FALSE(spot.isAccessory);
    EXPECT_EQ(spot.effectZone->_color, kThree);
    EXPECT_EQ(StarGroup(spot).ActiveSelf(), c.starsShown);
    // The rounds differ in the grade system flag, so this manager is removed before the next round
    // makes its own. Otherwise two managers would stand in the world at once.
    World().DestroyImmediate(game.GetObject());
  }
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
}

// Colour and star count react differently out of range. Zero gives black and no stars; 4 also
// gives black, but shows three stars because the zone has no fourth to switch on.
TEST_F(CollectibleItemTest, StarValueChoosesTheEffectColourAndBlackOutsideOneToThree) {
  struct Case {
    int starCount;
    Color expected;
    int visibleStars;
  };
  const Case cases[] = {
      {1, kOne, 1}, {2, kTwo, 2}, {3, kThree, 3}, {0, Color::Black(), 0}, {4, Color::Black(), 3}};
  MakeGameManager(GameTheme::Classic);
  MakeCatalogue();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.starCount);
    SingleCollectibleItem& spot = MakeSpot(true, c.starCount);
    // The colour follows from the spot's fields alone, so it can be asked for before Create has
    // made an item.
    EXPECT_EQ(spot.GetEffectColor(), c.expected);
    spot.Create({0, 0, 1}, Type::Girl);
    ASSERT_NE(spot.GetCollectible(), nullptr);
    EXPECT_EQ(spot.effectZone->_color, c.expected);
    EXPECT_EQ(VisibleStars(spot), c.visibleStars);
  }
  // A gold spot takes the three-star colour whatever its stars.
  SingleCollectibleItem& gold = MakeSpot(false, 1);
  EXPECT_EQ(gold.GetEffectColor(), kThree);
}

// Raw integers are cast so that values outside the enumerations can be tried too. Unknown ones
// fall back to a fixed category: 9 and -1 become Accessories for the girl, 7 and -1 become Hair
// for the man.
TEST_F(CollectibleItemTest, RetentionCategoriesMapOntoCatalogueCategories) {
  using Girl = GirlCollectibleData::GirlCollectibleType;
  using Man = ManCollectibleData::ManCollectibleType;
  const std::pair<int, Girl> girl[] = {{0, Girl::Accessories}, {1, Girl::Bouquet},     {2, Girl::Dress},
                                       {3, Girl::Hair},        {4, Girl::Shoes},       {5, Girl::Veil},
                                       {9, Girl::Accessories}, {-1, Girl::Accessories}};
  const std::pair<int, Man> man[] = {{0, Man::Hair},  {1, Man::Jacket}, {2, Man::Pants}, {3, Man::Shirt},
                                     {4, Man::Shoes}, {7, Man::Hair},   {-1, Man::Hair}};
  // One spot serves all rows, since the conversions read the field again at each call. It needs
  // neither Create nor a catalogue.
  SingleCollectibleItem& spot = MakeSpot(true, 1);
  for (const auto& [value, expected] : girl) {
    spot.girlCollectibleType = static_cast<GirlKind>(value);
    EXPECT_EQ(spot.ConvertGirlRetantionType(), expected) << value;
  }
  for (const auto& [value, expected] : man) {
    spot.manCollectibleType = static_cast<ManKind>(value);
    EXPECT_EQ(spot.ConvertManRetantionType(), expected) << value;
  }
}

// The first copy is switched off, not destroyed, so both pointers can still be read after the
// second Create. The new road type alone changes the item, from dress 107 to jacket 201, and the
// spot turns to the new direction.
TEST_F(CollectibleItemTest, RecreatingHidesThePreviousCopyAndMakesANewOne) {
  MakeGameManager(GameTheme::Classic);
  MakeCatalogue();
  SingleCollectibleItem& spot = MakeSpot(true, 1);
  spot.Create({0, 0, 1}, Type::Girl);
  CollectibleBase* first = spot.GetCollectible();
  ASSERT_NE(first, nullptr);
  spot.Create({1, 0, 0}, Type::Man);

  CollectibleBase* second = spot.GetCollectible();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_FALSE(first->GetObject().ActiveSelf());
  EXPECT_TRUE(second->GetObject().ActiveInHierarchy());
  EXPECT_EQ(second->ID(), 201);
  EXPECT_TRUE(Near(spot.GetTransform().Forward(), {1, 0, 0}));
}

TEST_F(CollectibleItemTest, InitializeShowsTheGoodOrBadLookWithoutShadows) {
  for (const bool isGood : {true, false}) {
    SCOPED_TRACE(isGood);
    CollectibleBase& item =
        *Build(ItemTemplate("CollectibleBase", 107, false)).GetComponent<CollectibleBase>();
    engine::Object& good = *item.goodItem;
    engine::Object& bad = *item.badItem;
    item.Initialize(isGood);

    EXPECT_EQ(good.ActiveSelf(), isGood);
    EXPECT_EQ(bad.ActiveSelf(), !isGood);
    engine::Object& shown = isGood ? good : bad;
    EXPECT_EQ(item.activeItem.Get(), &shown);
    const auto* renderer = shown.GetComponent<engine::MeshRenderer>();
    EXPECT_FALSE(renderer->castShadows);
    EXPECT_FALSE(renderer->receiveShadows);
    // Shadows are switched off on the shown look only; the hidden one keeps its renderer settings.
    EXPECT_TRUE((isGood ? bad : good).GetComponent<engine::MeshRenderer>()->castShadows);
    // The bad look is twice the size two units up: the top follows whichever look is shown.
    EXPECT_NEAR(item.GetMaxY(), isGood ? 1.5f : 3.0f, 1e-4f);
  }
}

TEST_F(CollectibleItemTest, ASharedLookIsShownWhateverTheSpotWants) {
  for (const bool isGood : {true, false}) {
    CollectibleBase& item =
        *Build(ItemTemplate("CollectibleBase", 201, true)).GetComponent<CollectibleBase>();
    // The look is hidden beforehand, so an Initialize that switched it on would be noticed. It
    // still has to become the active item, whichever look was asked for.
    item.goodItem->SetActive(false);
    item.Initialize(isGood);
    EXPECT_EQ(item.activeItem.Get(), item.goodItem.Get()) << isGood;
    // A shared look is left as the template has it.
    EXPECT_FALSE(item.goodItem->ActiveSelf()) << isGood;
  }
  // The generic kind keeps both its looks exactly as the template has them.
  CollectibleBase& generic =
      *Build(ItemTemplate("GenericCollectible", 0, false)).GetComponent<CollectibleBase>();
  // Asking for the bad look would swap the two on a CollectibleBase. Here the good one must stay
  // visible and keep its shadows.
  generic.Initialize(false);
  EXPECT_TRUE(generic.goodItem->ActiveSelf());
  EXPECT_FALSE(generic.badItem->ActiveSelf());
  EXPECT_TRUE(generic.goodItem->GetComponent<engine::MeshRenderer>()->castShadows);
}

TEST_F(CollectibleItemTest, DeactiveItemsLeavesOnlyTheGoodLookAmongItsSiblings) {
  Json node = ItemTemplate("CollectibleBase", 107, false);
  node["children"].push_back(Box("Spare", {0, 0, 0}));
  CollectibleBase& item = *Build(node).GetComponent<CollectibleBase>();
  // Starts from the reverse of the wanted state, so both looks have to change. Spare is named by
  // neither field and is hidden merely for being a sibling of the good look.
  item.goodItem->SetActive(false);
  item.badItem->SetActive(true);
  item.DeactiveItems();
  EXPECT_TRUE(item.goodItem->ActiveSelf());
  EXPECT_FALSE(item.badItem->ActiveSelf());
  EXPECT_FALSE(Child(item.GetObject(), "Spare").ActiveSelf());
}

// A plain gold spot needs no game manager or catalogue, so none is made.
TEST_F(CollectibleItemTest, CollectPlaysTheEffectReportsTheSpotAndHidesTheItem) {
  SingleCollectibleItem& spot = MakeSpot(false, 1);
  spot.Create({0, 0, 1}, Type::Girl);
  std::vector<ICollectibleItem*> reported;
  spot.OnItemCollected.Subscribe([&](ICollectibleItem& item) { reported.push_back(&item); });
  spot.Collect();

  EXPECT_EQ(reported, std::vector<ICollectibleItem*>{&spot});
  // Collecting hides the container and leaves the copy in place, which is why the copy can still
  // be asked for its identifier afterwards.
  EXPECT_FALSE(Child(spot.GetObject(), "Item").ActiveSelf());
  EXPECT_FALSE(Child(spot.GetObject(), "Effect/Idle").ActiveSelf());
  EXPECT_TRUE(Child(spot.GetObject(), "Effect/Collect").ActiveSelf());
  EXPECT_FALSE(StarGroup(spot).ActiveSelf());
  // The manager reads the copy after collection.
  ASSERT_NE(spot.GetCollectible(), nullptr);
  EXPECT_EQ(spot.GetCollectible()->ID(), 0);

  // A bare spot (no zone, no container, nobody listening) collects quietly.
  SingleCollectibleItem& bare = World().CreateObject("Bare").AddComponent<SingleCollectibleItem>();
  bare.Collect();
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
}

// The spot is never created here, so the first checks show what the zone does on its own: it turns
// on Idle, which the template hides, and turns off Collect, which the template leaves on.
TEST_F(CollectibleItemTest, EffectZoneShowsIdleFirstAndExactlyTheAskedStars) {
  SingleCollectibleItem& spot = MakeSpot(true, 1);
  CollectibleEffectZone& zone = *spot.effectZone;
  EXPECT_TRUE(Child(spot.GetObject(), "Effect/Idle").ActiveSelf());
  EXPECT_FALSE(Child(spot.GetObject(), "Effect/Collect").ActiveSelf());

  // The order matters: going from 3 to 1 to 0 shows that surplus stars are switched off again.
  // Counts beyond the range act like the nearest end, so 5 shows three stars and -2 shows none.
  const std::pair<int, int> counts[] = {{3, 3}, {1, 1}, {0, 0}, {5, 3}, {-2, 0}};
  for (const auto& [n, visible] : counts) {
    zone.SetStarCount(n);
    EXPECT_EQ(VisibleStars(spot), visible) << n;
  }

  // A particle system gone from the list is skipped; the others are still tinted.
  engine::ParticleSystem& extra = World().CreateObject("Extra").AddComponent<engine::ParticleSystem>();
  // Put in front of the live system, so the loop meets the missing one first. The dead entry stays
  // in the list, and the live one is therefore read at index 1.
  zone.colorParticles.insert(zone.colorParticles.begin(), &extra);
  World().DestroyImmediate(extra.GetObject());
  zone.SetEffectColor(kTwo);
  EXPECT_EQ(zone.colorParticles[1]->startColor, kTwo);

  StarGroup(spot).GetTransform().SetPosition({4, 1, 7});
  // Adds the same gap of 0.3 to the given height, 2.0 + 0.3 = 2.3, and leaves x and z alone.
  zone.SetStarsHeight(2.0f);
  EXPECT_TRUE(Near(StarGroup(spot).GetTransform().Position(), {4, 2.3f, 7}));
}

// Each row breaks the path from spot to item at a later point: the table, the file, the component,
// and the catalogue. The last row keeps Gold in the table, so the missing catalogue is what stops
// it.
TEST_F(CollectibleItemTest, ASpotWhoseItemCannotBeMadeStaysEmpty) {
  WriteJson("Collectibles/Game/NoBase", Node("NoBase", Json::array(), {Box("Look", {0, 0, 0})}));
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> infos;
    bool isAccessory;
  };
  const Case cases[] = {
      {"identifier not in the table", {}, false},
      {"template file missing", {{0, "Missing"}}, false},
      {"template without a collectible", {{0, "NoBase"}}, false},
      {"no catalogue for a wearable", {{0, "Gold"}}, true},
  };
  MakeGameManager(GameTheme::Classic);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteInfos(c.infos);
    SingleCollectibleItem& spot = MakeSpot(c.isAccessory, 1);
    // Counted after the spot is built, so the later comparison covers Create alone: anything it
    // makes before failing must be gone again when it returns.
    const std::size_t objects = World().ObjectCount();
    log.Clear();
    spot.Create({0, 0, 1}, Type::Girl);
    EXPECT_EQ(spot.GetCollectible(), nullptr);
    EXPECT_EQ(World().ObjectCount(), objects);
    // At least one error, since a single failure may be reported by more than one step.
    EXPECT_GE(log.Count(engine::LogSeverity::Error), 1u);
  }
}

}  // namespace
}  // namespace vowline::game::roadtest
