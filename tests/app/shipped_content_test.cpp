// The content as it ships, loaded with every type the game registers: the scene, both characters and
// every level build without a single error or warning line.

#include <gtest/gtest.h>

#include "app/composition.h"
#include "game/flow/level.h"
#include "game/flow/level_build_check.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "tests/support/test_world.h"

namespace vowline::app {
namespace {

class ShippedContent : public testing::WorldTest {
 protected:
  ShippedContent() { RegisterAllTypes(); }
};

TEST_F(ShippedContent, EveryLevelBuildsAndIsRemovedCleanly) {
  // In the game scene, as `--build-levels` runs it: the characters hand their targets to its cameras.
  auto scene = engine::Resources::LoadTemplate("Scenes/Game");
  ASSERT_TRUE(scene);
  ASSERT_NE(World().Instantiate(*scene), nullptr);
  nlohmann::json report;
  EXPECT_TRUE(game::BuildAllLevels(World(), report));
  const auto& rows = report.at("levels_built");
  ASSERT_EQ(rows.size(), 20u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]["levelID"], static_cast<int>(i) + 1);
    EXPECT_EQ(rows[i]["ok"], true);
    EXPECT_EQ(rows[i]["man_pieces"], rows[i]["girl_pieces"]);
    EXPECT_GE(rows[i]["wedding_pieces"].get<int>(), 2);
  }
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 0u);
  std::vector<game::Level*> levels;
  World().FindObjectsOfType<game::Level>(levels, true);
  EXPECT_TRUE(levels.empty());
}

TEST_F(ShippedContent, TheGameSceneLoadsWithoutAProblemLine) {
  auto scene = engine::Resources::LoadTemplate("Scenes/Game");
  ASSERT_TRUE(scene);
  ASSERT_NE(World().Instantiate(*scene), nullptr);
  Step(3);
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
}

}  // namespace
}  // namespace vowline::app
