#pragma once
// The player's progress in the preference store: the level number (from 1, growing past the number
// of level entries; the level manager loops over its list) and the theme index (reduced by the game
// manager to the number of themes).

#include <string_view>

namespace vowline::game {

class LevelSaveData {
 public:
  static constexpr std::string_view Level = "Level";
  static constexpr std::string_view GameTheme = "GameThemeSaveData";

  // Stores 1 on the first read. A stored value below 1 (a damaged store) reads, and is stored, as 1.
  static int GetLevel();
  static void SetLevel(int level);
  static int IncreaseLevel();
  // Never below 1.
  static int DecreaseLevel();

  // 0 when nothing is stored.
  static int GetThemeIndex();
  static void SetThemeIndex(int index);
  // Stores (index + 1) modulo totalThemeCount and returns it, always in [0, totalThemeCount). A count
  // below 1 is refused with an error and changes nothing.
  static int IncreaseTheme(int totalThemeCount);
};

}  // namespace vowline::game
