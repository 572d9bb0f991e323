#include "game/flow/level_save_data.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/preferences.h"

namespace vowline::game {

using engine::Preferences;

int LevelSaveData::GetLevel() {
  if (!Preferences::HasKey(Level)) {
    Preferences::SetInt(Level, 1);
    return 1;
  }
  const int level = Preferences::GetInt(Level, 1);
  if (level >= 1) return level;
  // A level below 1 would give the level manager a negative index into its list.
  engine::Log::Warning("Stored level " + std::to_string(level) + " is below 1; starting again at level 1.");
  Preferences::SetInt(Level, 1);
  return 1;
}

void LevelSaveData::SetLevel(int level) { Preferences::SetInt(Level, level); }

int LevelSaveData::IncreaseLevel() {
  const int current = GetLevel();
  const int level = current < INT_MAX ? current + 1 : current;
  SetLevel(level);
  return level;
}

int LevelSaveData::DecreaseLevel() {
  const int level = std::max(GetLevel() - 1, 1);
  SetLevel(level);
  return level;
}

int LevelSaveData::GetThemeIndex() { return Preferences::GetInt(GameTheme, 0); }

void LevelSaveData::SetThemeIndex(int index) { Preferences::SetInt(GameTheme, index); }

int LevelSaveData::IncreaseTheme(int totalThemeCount) {
  const int current = GetThemeIndex();
  if (totalThemeCount < 1) {
    engine::Log::Error("IncreaseTheme needs at least one theme, got " + std::to_string(totalThemeCount) +
                       ".");
    return current;
  }
  // Reduce first, so neither a negative nor a huge stored index can leave the range or overflow.
  const int reduced = ((current % totalThemeCount) + totalThemeCount) % totalThemeCount;
  const int index = (reduced + 1) % totalThemeCount;
  SetThemeIndex(index);
  return index;
}

}  // namespace vowline::game
