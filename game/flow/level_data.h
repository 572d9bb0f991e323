#pragma once
// One level's description: which road pieces make the man's, the girl's and the wedding road, and
// the star multiplier. A data asset ("@Levels/Level01"), listed in play order by the level manager.
//
// A stage-ID list is one string of comma-separated elements. Each element is trimmed, and only what
// comes before its first underscore names the stage, so "M1, M2_b ,M3" names M1, M2 and M3: the part
// after the underscore lets level designers tell repeated uses of a piece apart.

#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

namespace vowline::game {

struct LevelData {
  int levelID = 0;
  std::string manStageIDs;
  std::string girlStageIDs;
  std::string weddingStageIDs;
  float starMultiplier = 1.0f;
};
BOOST_DESCRIBE_STRUCT(LevelData, (), (levelID, manStageIDs, girlStageIDs, weddingStageIDs, starMultiplier))

// The stage IDs of one list, in order. Never empty: an empty list (or an empty element, as after a
// trailing comma) yields an empty ID, which no catalogue holds, so the build stops there.
std::vector<std::string> ParseStageIDs(std::string_view list);

}  // namespace vowline::game
