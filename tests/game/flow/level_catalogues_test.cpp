/*
 * Checks the tables that StageSaveHandler and PlayerSaveHandler fill from their JSON catalogues,
 * and the templates looked up through them. The handlers are used through static functions, so
 * each test calls an Initialize function to fill the table before it looks anything up. The
 * CatalogueTest cases write their own small catalogues, while the last test walks the real
 * content, levels 1 to 20. The error count in the log matters as much as the returned pointers: it
 * tells a quiet miss from a reported failure.
 */
#include "game/flow/catalogues.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "game/flow/level_data.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "tests/game/flow/level_test_support.h"
#include "tests/support/test_world.h"

namespace vowline::game::leveltest {
namespace {

class CatalogueTest : public testing::WorldTest {
 protected:
  // data belongs to the base fixture, so its path is ready when content is built.
  CatalogueTest() : content(data.Path()) {}
  ContentRoot content;
};

TEST_F(CatalogueTest, ARepeatedIdKeepsItsFirstPathAndIsReported) {
  // The repeat of S is not next to the first one, as T sits between them: three entries must leave
  // two ids, with S still at p1.
  WriteJson(
      data.Path(), "StageInfos",
      {{"stageSaveInfos",
        {{{"id", "S"}, {"path", "p1"}}, {{"id", "T"}, {"path", "p3"}}, {{"id", "S"}, {"path", "p2"}}}}});
  StageSaveHandler::InitializeStages();
  ASSERT_NE(StageSaveHandler::Table().Find("S"), nullptr);
  EXPECT_EQ(*StageSaveHandler::Table().Find("S"), "p1");
  EXPECT_EQ(StageSaveHandler::Table().Count(), 2u);
  ASSERT_EQ(log.Count(engine::LogSeverity::Error), 1u);
  EXPECT_EQ(log.Lines().back().message, "Duplicated stage id: S");

  WriteJson(data.Path(), "PlayerInfos",
            {{"stageSaveInfos", {{{"id", "0"}, {"path", "g"}}, {{"id", "0"}, {"path", "h"}}}}});
  PlayerSaveHandler::InitializePlayers();
  EXPECT_EQ(log.Lines().back().message, "Duplicated player id: 0");
}

TEST_F(CatalogueTest, LooksTemplatesUpByIdAndKeepsThemLoaded) {
  WriteJson(data.Path(), "Stages/A", {{"name", "A"}});
  WriteJson(data.Path(), "Characters/Girl", {{"name", "Girl"}});
  WriteJson(data.Path(), "StageInfos", {{"stageSaveInfos", {{{"id", "A"}, {"path", "Stages/A"}}}}});
  WriteJson(data.Path(), "PlayerInfos", {{"stageSaveInfos", {{{"id", "0"}, {"path", "Characters/Girl"}}}}});
  StageSaveHandler::InitializeStages();
  PlayerSaveHandler::InitializePlayers();

  auto a = StageSaveHandler::FindPart("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Root()["name"], "A");
  EXPECT_EQ(StageSaveHandler::FindPart("A"), a);
  // Unloading what nobody holds does not throw the catalogue's pieces away.
  a.reset();
  engine::Resources::UnloadUnusedAssets();
  EXPECT_NE(StageSaveHandler::FindPart("A"), nullptr);

  // Ids match by exact case, and neither these misses nor the missing man below log an error, as
  // the final count shows.
  EXPECT_EQ(StageSaveHandler::FindPart("a"), nullptr);
  EXPECT_EQ(StageSaveHandler::FindPart(""), nullptr);
  ASSERT_NE(PlayerSaveHandler::GetGirlPlayer(), nullptr);
  EXPECT_EQ(PlayerSaveHandler::GetGirlPlayer()->Root()["name"], "Girl");
  EXPECT_EQ(PlayerSaveHandler::GetMenPlayer(), nullptr);
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
}

TEST_F(CatalogueTest, HoldKeepsTheNamedPiecesAndLetsTheRestGo) {
  WriteJson(data.Path(), "Stages/A", {{"name", "A"}});
  WriteJson(data.Path(), "Stages/B", {{"name", "B"}});
  // Cut-off JSON makes C a known id whose file fails to parse. The temporary stream closes at the
  // end of the statement, so the text is written out before anything loads it.
  std::ofstream(data.Path() / "Stages/C.json") << "{\"name\": ";
  WriteJson(data.Path(), "StageInfos",
            {{"stageSaveInfos",
              {{{"id", "A"}, {"path", "Stages/A"}},
               {{"id", "B"}, {"path", "Stages/B"}},
               {{"id", "C"}, {"path", "Stages/C"}}}}});
  StageSaveHandler::InitializeStages();
  // Loads B before the hold, so that its absence later proves it was let go.
  ASSERT_NE(StageSaveHandler::FindPart("B"), nullptr);

  // Unknown has no catalogue entry and adds no error; the single error counted below is C's.
  StageSaveHandler::HoldParts({"A", "C", "Unknown"});
  engine::Resources::UnloadUnusedAssets();
  EXPECT_NE(engine::Resources::FindLoadedTemplate("Stages/A"), nullptr);
  EXPECT_EQ(engine::Resources::FindLoadedTemplate("Stages/B"), nullptr);
  // The broken piece is reported once, when it is loaded ahead, not again by the build that wants it;
  // a later build tries it afresh.
  ASSERT_EQ(log.Count(engine::LogSeverity::Error), 1u);
  EXPECT_EQ(StageSaveHandler::FindPart("C"), nullptr);
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 1u);
  EXPECT_EQ(StageSaveHandler::FindPart("C"), nullptr);
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 2u);
  // A piece let go is read again when asked for.
  auto b = StageSaveHandler::FindPart("B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Root()["name"], "B");
}

TEST_F(CatalogueTest, AMissingCatalogueLeavesAnEmptyTable) {
  StageSaveHandler::InitializeStages();
  EXPECT_EQ(StageSaveHandler::Table().Count(), 0u);
  EXPECT_EQ(StageSaveHandler::FindPart("A"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "StageInfos"));
}

// The shipped catalogues name every piece a level uses, the junction piece and both characters.
class ShippedCatalogues : public testing::WorldTest {};

TEST_F(ShippedCatalogues, NameEveryIdTheLevelsUse) {
  StageSaveHandler::InitializeStages();
  PlayerSaveHandler::InitializePlayers();
  ASSERT_GT(StageSaveHandler::Table().Count(), 0u)
      << "no StageInfos under " << engine::Resources::ContentRoot();
  EXPECT_NE(StageSaveHandler::FindPart("CS"), nullptr);
  EXPECT_NE(PlayerSaveHandler::GetGirlPlayer(), nullptr);
  EXPECT_NE(PlayerSaveHandler::GetMenPlayer(), nullptr);
  for (int n = 1; n <= 20; ++n) {
    // Pads to two digits: 7 gives Levels/Level07 and 12 gives Levels/Level12.
    const std::string name = std::string("Levels/Level") + (n < 10 ? "0" : "") + std::to_string(n);
    auto level = engine::Resources::Load<LevelData>(name);
    ASSERT_NE(level, nullptr) << name;
    EXPECT_EQ(level->levelID, n);
    for (const std::string* list : {&level->manStageIDs, &level->girlStageIDs, &level->weddingStageIDs}) {
      for (const std::string& id : ParseStageIDs(*list)) {
        // Only looks for the id in the table; the loop over the keys below loads the templates.
        EXPECT_TRUE(StageSaveHandler::Table().Contains(id)) << name << ": " << id;
      }
    }
  }
  // Covers entries that no level names, so a bad path in one of them fails here too.
  for (const std::string& id : StageSaveHandler::Table().keys) {
    EXPECT_NE(StageSaveHandler::FindPart(id), nullptr) << id;
  }
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
}

}  // namespace
}  // namespace vowline::game::leveltest
