/*
 * Runs the build check over small content sets written to a temporary folder and reads back its
 * JSON report and the log. The content root has to be set and the files written before the world
 * loads anything from them. One test mixes good and broken levels to show that a failure stays
 * confined to its own row; the other checks that a level manager already in the scene is used.
 */
#include "game/flow/level_build_check.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "game/flow/level.h"
#include "game/flow/level_manager.h"
#include "platform/engine/world.h"
#include "tests/game/flow/level_test_support.h"
#include "tests/support/test_world.h"

namespace vowline::game::leveltest {
namespace {

class BuildAllLevelsTest : public testing::WorldTest {
 protected:
  // The types are registered before a test loads templates or levels that name them.
  BuildAllLevelsTest() { RegisterTypes(); }

  std::size_t LevelObjects() {
    std::vector<Level*> levels;
    World().FindObjectsOfType<Level>(levels, true);
    return levels.size();
  }
};

TEST_F(BuildAllLevelsTest, AnUnresolvedIdEndsThatLevelOnlyWithOneLine) {
  ContentRoot content(data.Path());
  // The stage lists decide the piece counts checked below: "A, B" gives two pieces and "W" gives
  // one. Stage Q is not part of the content, and "Missing" is listed without an asset behind it.
  WriteMiniContent(data.Path(),
                   {{"Good", LevelJson(1, "A, B", "A, B", "W")},
                    {"BadStage", LevelJson(2, "A, Q", "A", "W")},
                    {"AlsoGood", LevelJson(4, "A", "A", "W, W")}},
                   {"Missing"});
  nlohmann::json report;
  // One bad level is enough for false, although the run still goes through all four entries.
  EXPECT_FALSE(BuildAllLevels(World(), report));

  // One line for the level entry naming no asset (when the list is read) and one for the stage.
  ASSERT_EQ(log.Count(engine::LogSeverity::Error), 2u);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "@Levels/Missing"));
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "BadStage (levelID 2): stage id \"Q\""));

  const auto& rows = report.at("levels_built");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0]["levelID"], 1);
  EXPECT_EQ(rows[0]["ok"], true);
  EXPECT_EQ(rows[0]["man_pieces"], 2);
  EXPECT_EQ(rows[0]["girl_pieces"], 2);
  EXPECT_EQ(rows[0]["wedding_pieces"], 1);
  EXPECT_GE(rows[0]["build_ms"].get<double>(), 0.0);
  EXPECT_EQ(rows[1]["ok"], false);
  EXPECT_EQ(rows[1]["levelID"], 2);
  // A failed build carries no time, so readers of the report must test for the key first.
  EXPECT_FALSE(rows[1].contains("build_ms"));
  EXPECT_EQ(rows[2]["ok"], true);
  EXPECT_EQ(rows[2]["wedding_pieces"], 2);
  EXPECT_EQ(rows[3]["ok"], false);
  // With no asset there is no level ID to report, so the row is identified by its place in the
  // list.
  EXPECT_EQ(rows[3]["index"], 3);
  // The run's build figures count the levels that were built.
  EXPECT_EQ(report.at("first_level_build_ms"), rows[0]["build_ms"]);
  EXPECT_DOUBLE_EQ(report.at("level_build_ms_max").get<double>(),
                   std::max(rows[0]["build_ms"].get<double>(), rows[2]["build_ms"].get<double>()));
  // Every level was destroyed again.
  EXPECT_EQ(LevelObjects(), 0u);
}

TEST_F(BuildAllLevelsTest, UsesTheScenesLevelManagerWhenThereIsOne) {
  ContentRoot content(data.Path());
  WriteMiniContent(data.Path(), {{"Only", LevelJson(5, "A", "A", "W")}});
  auto system = engine::Resources::LoadTemplate("Templates/LevelSystem");
  auto* manager = World().Instantiate(*system)->GetComponent<LevelManager>();
  // The check takes this existing manager as it stands, starting from the first entry.
  manager->currentLevelIndex = 0;
  nlohmann::json report;
  EXPECT_TRUE(BuildAllLevels(World(), report));
  EXPECT_EQ(report["levels_built"].size(), 1u);
  std::vector<LevelManager*> managers;
  World().FindObjectsOfType<LevelManager>(managers, true);
  // Still one manager after the run, so the check has left no second one behind in the world.
  EXPECT_EQ(managers.size(), 1u);
}

}  // namespace
}  // namespace vowline::game::leveltest
