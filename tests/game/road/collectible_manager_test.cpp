/*
 * Checks how the collectible manager picks items from its theme data and how an entry finds its
 * identifier. Picking starts from the game's current theme, or Classic without a game manager,
 * filters a category by star value and falls back to another theme when nothing fits. Start
 * outfits and hair variants use the same lists but count only three-star items. Random picks are
 * drawn many times and compared as sets, and the log shows whether an empty answer counts as an
 * error. The last tests load entries, and then a whole catalogue, from JSON content.
 */
#include "game/road/collectible_manager.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/road/collectible_ids.h"
#include "game/road/road_types.h"
#include "platform/engine/alloc_stats.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/reflection.h"
#include "tests/game/road/road_fixtures_catalogue.h"

namespace vowline::game::roadtest {
namespace {

using GameTheme = GameManager::GameTheme;
using Theme = CollectibleTheme;
using engine::LogSeverity;

// Enough for each possible value to turn up. The largest pools here have five, and if they are
// equally likely, the chance of missing a given one in 200 draws is 0.8 to the power 200, about 4
// in 10^20.
constexpr int kDraws = 200;

// Comparing the returned set for equality checks two things at once: nothing unexpected was
// picked, and nothing expected was left out.
std::set<int> Draw(const std::function<int()>& pick) {
  std::set<int> seen;
  for (int i = 0; i < kDraws; ++i) seen.insert(pick());
  return seen;
}

// Keeps order and duplicates, unlike Draw, because the tests that use it check list order.
std::vector<int> Ids(const CollectibleManager::Entries& entries) {
  std::vector<int> ids;
  for (const CollectibleDataBase* entry : entries) ids.push_back(entry->ID());
  return ids;
}

// The counts catch a name that was added or dropped, and the fixed numbers catch a shift in the
// values that leaves the counts unchanged.
TEST(CollectibleIdsTest, IdentifierEnumerationsCarryEveryNamedValue) {
  EXPECT_EQ(engine::EnumCount<GirlCollectibleType>(), 73u);
  EXPECT_EQ(engine::EnumCount<ManCollectibleType>(), 66u);
  // Names are read through the reflection codec, so templates may give them by name.
  EXPECT_EQ(engine::EnumName(GirlCollectibleType::ComicBookVeil), "ComicBookVeil");
  EXPECT_EQ(engine::EnumFromName<GirlCollectibleType>("NudeAccessories"),
            GirlCollectibleType::NudeAccessories);
  EXPECT_EQ(static_cast<int>(GirlCollectibleType::NudeAccessories), 125);
  EXPECT_EQ(engine::EnumName(ManCollectibleType::ComicBookJacket), "ComicBookJacket");
  EXPECT_EQ(static_cast<int>(ManCollectibleType::NudeAccessories), 222);
  EXPECT_EQ(static_cast<int>(ManCollectibleType::ComicBookJacket), 265);
}

// Unknown values have different fallbacks: a game theme of 42 becomes Classic, while a manager
// type of 7 becomes Beach. None of the game themes listed gives Colorful2; it is reached through
// the Waiter.
TEST(CollectibleThemeTest, GameThemesAndManagerTypesConvert) {
  const std::vector<std::pair<GameTheme, Theme>> games = {{GameTheme::Classic, Theme::Classic},
                                                          {GameTheme::Rustic, Theme::Rustic},
                                                          {GameTheme::Beach, Theme::Beach},
                                                          {GameTheme::ComicBook, Theme::ComicBook},
                                                          {GameTheme::Christmas, Theme::Christmas},
                                                          {GameTheme::Colorful, Theme::Colorful1},
                                                          {static_cast<GameTheme>(42), Theme::Classic}};
  for (const auto& [game, expected] : games) {
    EXPECT_EQ(CollectibleManager::ConvertToCollectibleTheme(game), expected) << static_cast<int>(game);
  }
  EXPECT_EQ(CollectibleManager::ConvertToCollectibleTheme(ManagerType::Runner), Theme::Colorful1);
  EXPECT_EQ(CollectibleManager::ConvertToCollectibleTheme(ManagerType::Waiter), Theme::Colorful2);
  EXPECT_EQ(CollectibleManager::ConvertToCollectibleTheme(static_cast<ManagerType>(7)), Theme::Beach);
}

// A girl catalogue of every theme. Classic has two three-star dresses, three-star hairs in three
// colours and only one-star shoes; Christmas has a single three-star hair.
class GirlCatalogueTest : public CatalogueTest {
 protected:
  // Each inner pair is an identifier and its star value. Classic's dresses stand as 107, 106, 108,
  // so a result in list order can be told from a sorted one. Several tests depend on exactly which
  // themes lack an item, so check them all before adding one here.
  GirlCatalogueTest()
      : catalogue(MakeCatalogue({
            GirlData(Theme::Classic, {{GirlCategory::Accessories, {{101, 3}}},
                                      {GirlCategory::Bouquet, {{104, 2}}},
                                      {GirlCategory::Dress, {{107, 3}, {106, 2}, {108, 3}}},
                                      {GirlCategory::Hair, {{112, 3}, {113, 3}, {114, 3}}},
                                      {GirlCategory::Shoes, {{119, 1}}},
                                      {GirlCategory::Veil, {{122, 3}}}}),
            GirlData(Theme::Rustic,
                     {{GirlCategory::Hair, {{115, 3}, {116, 3}}}, {GirlCategory::Shoes, {{120, 2}}}}),
            GirlData(Theme::Beach,
                     {{GirlCategory::Hair, {{109, 3}, {110, 3}}}, {GirlCategory::Shoes, {{118, 3}}}}),
            GirlData(Theme::ComicBook,
                     {{GirlCategory::Hair, {{162, 3}, {163, 3}}}, {GirlCategory::Shoes, {{168, 2}}}}),
            GirlData(Theme::Christmas,
                     {{GirlCategory::Hair, {{153, 3}, {154, 1}}}, {GirlCategory::Shoes, {{165, 1}}}}),
            GirlData(Theme::Colorful1, {{GirlCategory::Dress, {{151, 3}}},
                                        {GirlCategory::Hair, {{156, 3}, {157, 3}}},
                                        {GirlCategory::Shoes, {{167, 3}}}}),
            GirlData(Theme::Colorful2, {{GirlCategory::Accessories, {{142, 3}}},
                                        {GirlCategory::Dress, {{150, 3}}},
                                        {GirlCategory::Shoes, {{166, 3}}}}),
        })) {}

  CollectibleManager& catalogue;
};

// The star value counts only when the fourth argument is true. The same vector is passed each
// time, and the results show that a call replaces its content instead of appending. A category
// without entries, or one outside the enumeration, gives an empty list and no error.
TEST_F(GirlCatalogueTest, ThemeListsFilterByStarsInListOrder) {
  CollectibleManager::Entries out;
  catalogue.GetGirlThemeCollectibles(Theme::Classic, GirlCategory::Dress, 3, true, out);
  EXPECT_EQ(Ids(out), (std::vector<int>{107, 108}));
  catalogue.GetGirlThemeCollectibles(Theme::Classic, GirlCategory::Dress, 3, false, out);
  EXPECT_EQ(Ids(out), (std::vector<int>{107, 106, 108}));
  catalogue.GetGirlThemeCollectibles(Theme::Classic, GirlCategory::Hat, 3, false, out);
  EXPECT_TRUE(out.empty());
  catalogue.GetGirlThemeCollectibles(Theme::Classic, static_cast<GirlCategory>(12), 3, false, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(log.Count(LogSeverity::Error), 0u);
}

// Three Classic hairs are worth three stars, so each must come up in turn. Only dress 106 is worth
// two, so it comes every time.
TEST_F(GirlCatalogueTest, ItemOfTheCurrentThemeAndStarsIsPickedAtRandom) {
  MakeGame(GameTheme::Classic);
  EXPECT_EQ(Draw([&] { return catalogue.GetGirlID(GirlCategory::Hair, 3); }), (std::set<int>{112, 113, 114}));
  EXPECT_EQ(Draw([&] { return catalogue.GetGirlID(GirlCategory::Dress, 2); }), (std::set<int>{106}));
}

// Once the search leaves the current theme the star value no longer matters: the result may be 120
// or 168 with two stars, 165 with one, or 118 and 167 with three. Classic's own 119 must not
// appear, although it is the right category.
TEST_F(GirlCatalogueTest, WithoutThatStarValueAnItemOfAnotherThemeOfAnyStarsIsGiven) {
  MakeGame(GameTheme::Classic);
  // Classic's shoes have one star. Colorful2 is no game theme, so its shoes never come.
  EXPECT_EQ(Draw([&] { return catalogue.GetGirlID(GirlCategory::Shoes, 3); }),
            (std::set<int>{120, 118, 168, 165, 167}));
  EXPECT_EQ(log.Count(LogSeverity::Error), 0u);
}

// The theme is changed directly on the one game manager, and GetRandomTheme has to follow at the
// next call. For each current theme, all five others must appear.
TEST_F(GirlCatalogueTest, RandomThemeIsNeverTheCurrentOne) {
  const std::set<GameTheme> all = {GameTheme::Classic,   GameTheme::Rustic,    GameTheme::Beach,
                                   GameTheme::ComicBook, GameTheme::Christmas, GameTheme::Colorful};
  GameManager& game = MakeGame(GameTheme::Classic);
  for (const GameTheme current : all) {
    game.gameTheme = current;
    std::set<GameTheme> seen;
    for (int i = 0; i < kDraws; ++i) seen.insert(CollectibleManager::GetRandomTheme());
    std::set<GameTheme> others = all;
    others.erase(current);
    EXPECT_EQ(seen, others) << static_cast<int>(current);
  }
}

// The random theme leaves out Classic here as well, so the fallback counts as the current theme
// there too.
TEST_F(GirlCatalogueTest, WithoutAGameManagerTheThemeIsClassic) {
  EXPECT_EQ(CollectibleManager::CurrentTheme(), Theme::Classic);
  EXPECT_EQ(Draw([&] { return catalogue.GetGirlID(GirlCategory::Veil, 3); }), (std::set<int>{122}));
  for (int i = 0; i < kDraws; ++i) ASSERT_NE(CollectibleManager::GetRandomTheme(), GameTheme::Classic);
}

// Only three-star items belong to the outfit, so bouquet 104 and shoes 119 are missing from
// Classic's. Without an argument the current theme is used; Runner takes the items of Colorful1
// and Waiter those of Colorful2, whatever the game's theme is.
TEST_F(GirlCatalogueTest, StartOutfitIsEveryThreeStarItemInCategoryThenListOrder) {
  MakeGame(GameTheme::Classic);
  EXPECT_EQ(catalogue.GetGirlStartCollectibles(), (std::vector<int>{101, 107, 108, 112, 113, 114, 122}));
  EXPECT_EQ(catalogue.GetGirlStartCollectibles(ManagerType::Runner), (std::vector<int>{151, 156, 157, 167}));
  EXPECT_EQ(catalogue.GetGirlStartCollectibles(ManagerType::Waiter), (std::vector<int>{142, 150, 166}));
}

// The current theme is Rustic and no row contains a Rustic hair, so a result of Rustic can only be
// the fallback. The last two rows wear the same hairs in opposite order, which shows that the
// order of the worn items decides.
TEST_F(GirlCatalogueTest, HairThemeIsTheLastMatchOfWornItemsAndDataAssets) {
  MakeGame(GameTheme::Rustic);
  struct Case {
    std::vector<int> worn;
    Theme expected;
  };
  const std::vector<Case> cases = {
      {{}, Theme::Rustic},          // nothing worn: the current theme
      {{107, 154}, Theme::Rustic},  // a one-star hair is in no three-star list
      {{162}, Theme::ComicBook},    // a hair of another theme than the current one
      {{162, 110}, Theme::Beach},   // the later worn item wins
      {{110, 162}, Theme::ComicBook},
  };
  for (const Case& c : cases) EXPECT_EQ(catalogue.GetGirlHairTheme(c.worn), c.expected) << c.worn.size();
}

// Hair 109 is worth three stars in Beach and Rustic but two in Classic. The Classic asset comes
// last, yet its entry does not count, so Rustic wins. The variant then comes from Rustic's hairs
// without the worn one, which leaves 115.
TEST_F(CatalogueTest, HairInSeveralThemesBelongsToTheLastDataAsset) {
  CollectibleManager& catalogue = MakeCatalogue({
      GirlData(Theme::Beach, {{GirlCategory::Hair, {{109, 3}, {110, 3}}}}),
      GirlData(Theme::Rustic, {{GirlCategory::Hair, {{109, 3}, {115, 3}}}}),
      GirlData(Theme::Classic, {{GirlCategory::Hair, {{109, 2}, {112, 3}}}}),
  });
  EXPECT_EQ(catalogue.GetGirlHairTheme({109}), Theme::Rustic);
  EXPECT_EQ(Draw([&] { return catalogue.GetGirlHairVariant({109}); }), (std::set<int>{115}));
}

// The worn hair sets the theme, not the game: 163 belongs to ComicBook, so its variant is 162
// although the game is Classic. Wearing nothing, no hair, or only the one-star hair 154 gives
// kNoHairVariant, and that is not an error.
TEST_F(GirlCatalogueTest, HairVariantIsAnotherHairOfTheWornHairsTheme) {
  MakeGame(GameTheme::Classic);
  EXPECT_EQ(Draw([&] { return catalogue.GetGirlHairVariant({107, 113}); }), (std::set<int>{112, 114}));
  EXPECT_EQ(Draw([&] { return catalogue.GetGirlHairVariant({163}); }), (std::set<int>{162}));
  for (const std::vector<int>& noHair : {std::vector<int>{}, {107, 122}, {154}}) {
    EXPECT_EQ(catalogue.GetGirlHairVariant(noHair), CollectibleManager::kNoHairVariant);
  }
  EXPECT_EQ(log.Count(LogSeverity::Error), 0u);
}

TEST_F(GirlCatalogueTest, HairVariantLogsWornItemsThenTheThemesHairs) {
  MakeGame(GameTheme::Classic);
  // Clears whatever the set-up wrote, because the whole log is compared below.
  log.Clear();
  catalogue.GetGirlHairVariant({107, 113});
  std::vector<std::string> lines;
  for (const engine::LogLine& line : log.Lines()) {
    EXPECT_EQ(line.severity, LogSeverity::Info);
    lines.push_back(line.message);
  }
  // Worn items are logged whatever their category, so dress 107 appears. The list of hairs still
  // contains the worn 113, which shows that it is logged before that one is ruled out. The text is
  // compared letter for letter.
  EXPECT_EQ(lines, (std::vector<std::string>{"collectted items 107", "collectted items 113",
                                             "collectibles 112", "collectibles 113", "collectibles 114"}));
}

// Hair 154 is in the theme too, but with one star it does not qualify, so nothing is left once the
// worn 153 is ruled out. Unlike wearing no hair at all, this is logged as an error.
TEST_F(GirlCatalogueTest, ThemeWithOneThreeStarHairHasNoVariantToGive) {
  MakeGame(GameTheme::Christmas);
  EXPECT_EQ(catalogue.GetGirlHairVariant({153}), -1);
  EXPECT_EQ(log.Count(LogSeverity::Error), 1u);
}

// The game's theme is Beach while the only data is Classic, so the start outfit has nothing to
// read. The error must name the theme that was looked for, not the one that exists.
TEST_F(CatalogueTest, MissingDataGivesOneErrorLineAndANothingAnswer) {
  CollectibleManager& catalogue =
      MakeCatalogue({GirlData(Theme::Classic, {{GirlCategory::Hair, {{112, 3}}}})});
  MakeGame(GameTheme::Beach);
  EXPECT_TRUE(catalogue.GetGirlStartCollectibles().empty());
  EXPECT_TRUE(
      log.Contains(LogSeverity::Error, "CollectibleManager has no girl collectible data for theme Beach"));
  // Counted before the man's side is asked, since that call adds an error of its own.
  EXPECT_EQ(log.Count(LogSeverity::Error), 1u);
  EXPECT_TRUE(catalogue.GetMenStartCollectibles(ManagerType::Waiter).empty());
  EXPECT_TRUE(log.Contains(LogSeverity::Error, "no man collectible data for theme Colorful2"));

  // Neither the current theme nor any other has the category: the spot gets nothing.
  log.Clear();
  EXPECT_EQ(catalogue.GetGirlID(GirlCategory::Veil, 2), -1);
  EXPECT_TRUE(log.Contains(LogSeverity::Error, "no girl item of category Veil worth 2 stars"));
  // The theme is found, because 112 is a three-star hair, but there is no second hair to offer.
  EXPECT_EQ(catalogue.GetGirlHairVariant({112}), -1);  // the only hair of its theme
}

// Jacket 201 stands after the hairs in the start outfit because categories come before list order;
// jacket 200 and shoes 219 are left out for their stars. With 213 worn, 212 is the one remaining
// hair, so a single call is enough and no draws are needed.
TEST_F(CatalogueTest, ManSideMirrorsTheGirlsWithItsOwnCategories) {
  CollectibleManager& catalogue =
      MakeCatalogue({}, {ManData(Theme::Classic, {{ManCategory::Hair, {{212, 3}, {213, 3}}},
                                                  {ManCategory::Jacket, {{201, 3}, {200, 1}}},
                                                  {ManCategory::Shoes, {{219, 2}}}}),
                         ManData(Theme::Colorful2, {{ManCategory::Jacket, {{263, 3}}}})});
  MakeGame(GameTheme::Classic);
  EXPECT_EQ(Draw([&] { return catalogue.GetManID(ManCategory::Jacket, 1); }), (std::set<int>{200}));
  EXPECT_EQ(catalogue.GetMenStartCollectibles(), (std::vector<int>{212, 213, 201}));
  EXPECT_EQ(catalogue.GetMenStartCollectibles(ManagerType::Waiter), (std::vector<int>{263}));
  EXPECT_EQ(catalogue.GetMenHairTheme({201, 213}), Theme::Classic);
  EXPECT_EQ(catalogue.GetMenHairVariant({201, 213}), 212);
  EXPECT_EQ(catalogue.GetMenHairVariant({201}), CollectibleManager::kNoHairVariant);
  EXPECT_EQ(log.Count(LogSeverity::Error), 0u);
}

TEST_F(GirlCatalogueTest, HandingOutItemsAllocatesNothingOnceWarm) {
  MakeGame(GameTheme::Classic);
  // The first call may allocate, so it is made before counting starts. Shoes worth three stars are
  // the long way round, through Classic's list and then another theme's, so both steps have run
  // once.
  catalogue.GetGirlID(GirlCategory::Shoes, 3);
  // Built before the count is read, as the vector itself allocates.
  const std::vector<int> worn = {107, 113};
  const std::uint64_t before = engine::HeapAllocationCount();
  // Adding up the results makes use of every return value, and the final check confirms that real
  // identifiers came back.
  int sum = 0;
  for (int i = 0; i < 50; ++i) {
    sum += catalogue.GetGirlID(GirlCategory::Hair, 3);
    sum += catalogue.GetGirlID(GirlCategory::Shoes, 3);  // through another theme
    sum += static_cast<int>(catalogue.GetGirlHairTheme(worn));
  }
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u);
  EXPECT_GT(sum, 0);
}

// Alias has no component of its own and refers to Dress, so it must report 107 as well. Plain has
// components but no collectible, and NoId has a collectible without an identifier; both give -1.
TEST_F(CatalogueTest, IdentifierComesFromTheTemplatesCollectibleComponent) {
  ContentFolder content(data.Path() / "content");
  content.Write("Collectibles/Girl/Dress", CollectibleJson(107));
  content.Write("Collectibles/Girl/Alias", {{"template", "@Collectibles/Girl/Dress"}, {"name", "Alias"}});
  content.Write("Collectibles/Girl/Plain", {{"name", "Plain"}, {"components", {{{"type", "MeshRenderer"}}}}});
  content.Write("Collectibles/Girl/NoId",
                {{"components", {{{"type", "CollectibleBase"}, {"fields", Json::object()}}}}});
  struct Case {
    const char* name;
    int expected;
  };
  for (const Case& c : {Case{"Dress", 107}, Case{"Alias", 107}, Case{"Plain", -1}, Case{"NoId", -1}}) {
    // Cleared for each entry, so the error count below belongs to this one alone.
    log.Clear();
    CollectibleDataBase entry;
    entry.collectible = {std::string("Collectibles/Girl/") + c.name,
                         engine::Resources::LoadTemplate(std::string("Collectibles/Girl/") + c.name)};
    EXPECT_EQ(entry.ID(), c.expected) << c.name;
    EXPECT_EQ(entry.ID(), c.expected) << c.name;
    // A broken entry is reported once, however often it is asked.
    EXPECT_EQ(log.Count(LogSeverity::Error), c.expected < 0 ? 1u : 0u) << c.name;
  }
  // An entry without a template answers -1 as well.
  EXPECT_EQ(CollectibleDataBase{}.ID(), -1);
}

// The copy points to the same template object as the source, not to a duplicate, and so reports
// the same identifier.
TEST(CollectibleDataTest, CopyTakesAllFourFields) {
  CollectibleDataBase source = Entry({109, 2});
  source.hasColorOption = true;
  source.color = CollectibleDataBase::ColorOption::Orange;
  CollectibleDataBase copy;
  copy.Copy(source);
  EXPECT_TRUE(copy.hasColorOption);
  EXPECT_EQ(copy.color, CollectibleDataBase::ColorOption::Orange);
  EXPECT_EQ(copy.collectible.get(), source.collectible.get());
  EXPECT_EQ(copy.starCount, 2);
  EXPECT_EQ(copy.ID(), 109);
}

TEST_F(CatalogueTest, SceneCatalogueLoadsItsDataAssetsAndIsTheWorldsInstance) {
  // Registration comes first, since the scene and data files name their types as text and the
  // templates are parsed from them later.
  RegisterCatalogueTypes();
  ContentFolder content(data.Path() / "content");
  for (const int id : {107, 112, 113})
    content.Write("Collectibles/Girl/" + std::to_string(id), CollectibleJson(id));
  content.Write("Collectibles/Man/201", CollectibleJson(201));
  // Hair 112 and the jacket give no star value, yet both appear in the start outfits below, so an
  // entry counts as three stars unless it says otherwise. Hair 113 says 2 and is left out of the
  // outfit.
  content.Write("Collectibles/Data/GirlClassic",
                {{"theme", "Classic"},
                 {"DressList", {{{"collectible", "@Collectibles/Girl/107"}, {"starCount", 3}}}},
                 {"HairList",
                  {{{"collectible", "@Collectibles/Girl/112"}, {"hasColorOption", true}, {"color", "Brown"}},
                   {{"collectible", "@Collectibles/Girl/113"}, {"starCount", 2}}}}});
  content.Write("Collectibles/Data/ManClassic",
                {{"theme", "Classic"}, {"JacketList", {{{"collectible", "@Collectibles/Man/201"}}}}});
  const Json scene = {{"name", "Catalogue"},
                      {"components",
                       {{{"type", "CollectibleManager"},
                         {"fields",
                          {{"GirlCollectibleData", {"@Collectibles/Data/GirlClassic"}},
                           {"ManCollectibleData", {"@Collectibles/Data/ManClassic"}}}}}}}};
  // The content must be written by now, because the catalogue's "@" paths lead to those files.
  engine::Object* root = World().Instantiate(*engine::Template::Parse(scene.dump(), "Catalogue"));
  ASSERT_NE(root, nullptr);
  CollectibleManager* catalogue = CollectibleManager::Instance(World());
  ASSERT_EQ(catalogue, root->GetComponent<CollectibleManager>());
  EXPECT_EQ(catalogue->GetGirlStartCollectibles(), (std::vector<int>{107, 112}));
  EXPECT_EQ(catalogue->GetMenStartCollectibles(), (std::vector<int>{201}));
  // No game manager exists here, so the theme is Classic; 113 is its only two-star hair, which
  // makes the random pick certain.
  EXPECT_EQ(catalogue->GetGirlID(GirlCategory::Hair, 2), 113);
  EXPECT_EQ(log.Count(LogSeverity::Error), 0u);

  // Once the catalogue's object is gone the world must not hand out the old pointer, so the lookup
  // has to return null.
  World().DestroyImmediate(*root);
  EXPECT_EQ(CollectibleManager::Instance(World()), nullptr);
}

}  // namespace
}  // namespace vowline::game::roadtest
