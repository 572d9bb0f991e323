/*
 * Checks how a comma-separated stage list is split into IDs, and that a level asset loads from
 * JSON with its lists kept as raw text.
 */
#include "game/flow/level_data.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/resources.h"
#include "tests/game/flow/level_test_support.h"
#include "tests/support/test_world.h"

namespace vowline::game::leveltest {
namespace {

using Ids = std::vector<std::string>;

TEST(StageIdListTest, ReadsTheIdBeforeEachElementsFirstUnderscore) {
  struct Case {
    const char* list;
    Ids ids;
  };
  // Each element is trimmed first and then cut at its first underscore, so "B_2_3 " becomes "B".
  // Empty elements are kept, which means the result has one more entry than the list has commas.
  const std::vector<Case> cases = {
      {"M1, M2_b ,M3", {"M1", "M2", "M3"}},
      {"  A_1,B_2_3 , C  ", {"A", "B", "C"}},
      {"A", {"A"}},
      {"\tA ,\n B\t", {"A", "B"}},
      // A trailing comma names one more, empty, ID; so does an empty list.
      {"A, B,", {"A", "B", ""}},
      {"", {""}},
      {"   ", {""}},
      {"A,,B", {"A", "", "B"}},
      // The part before the underscore is not trimmed again.
      {"M2 _b", {"M2 "}},
      {"_x", {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseStageIDs(c.list), c.ids) << '"' << c.list << '"';
}

class LevelDataAssetTest : public testing::WorldTest {};

TEST_F(LevelDataAssetTest, LoadsFromItsJsonFormWithAMultiplierOfOneByDefault) {
  ContentRoot content(data.Path());
  WriteJson(data.Path(), "Levels/L",
            {{"levelID", 9}, {"manStageIDs", "A, B"}, {"girlStageIDs", "C"}, {"weddingStageIDs", "W"}});
  auto level = engine::Resources::Load<LevelData>("Levels/L");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->levelID, 9);
  EXPECT_EQ(level->manStageIDs, "A, B");
  // The JSON leaves the multiplier out, and one keeps star totals unchanged.
  EXPECT_EQ(level->starMultiplier, 1.0f);
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
}

}  // namespace
}  // namespace vowline::game::leveltest
