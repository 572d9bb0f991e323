/*
 * Checks that the saved level number and theme index are defaulted, repaired, stepped and written
 * back. The tests put a value in place through a setter or straight into the preferences, run one
 * operation, and compare both what it returns and what is then stored, so a result that is
 * computed but not saved fails.
 */
#include "game/flow/level_save_data.h"

#include <gtest/gtest.h>

#include "platform/engine/preferences.h"
#include "tests/support/test_world.h"

namespace vowline::game {
namespace {

using engine::Preferences;

class LevelSaveDataTest : public testing::WorldTest {};

TEST_F(LevelSaveDataTest, FirstReadOfTheLevelStoresOne) {
  ASSERT_FALSE(Preferences::HasKey("Level"));
  EXPECT_EQ(LevelSaveData::GetLevel(), 1);
  EXPECT_TRUE(Preferences::HasKey("Level"));
  EXPECT_EQ(Preferences::GetInt("Level"), 1);
}

TEST_F(LevelSaveDataTest, LevelStepsUpAndDownButNeverBelowOne) {
  LevelSaveData::SetLevel(2);
  EXPECT_EQ(LevelSaveData::IncreaseLevel(), 3);
  EXPECT_EQ(Preferences::GetInt("Level"), 3);
  EXPECT_EQ(LevelSaveData::DecreaseLevel(), 2);
  EXPECT_EQ(LevelSaveData::DecreaseLevel(), 1);
  EXPECT_EQ(LevelSaveData::DecreaseLevel(), 1);
  EXPECT_EQ(Preferences::GetInt("Level"), 1);
}

TEST_F(LevelSaveDataTest, DamagedLevelBelowOneReadsAsOne) {
  for (int damaged : {0, -7}) {
    Preferences::SetInt("Level", damaged);
    EXPECT_EQ(LevelSaveData::GetLevel(), 1) << damaged;
    EXPECT_EQ(Preferences::GetInt("Level"), 1) << damaged;
  }
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning, "below 1"));
}

TEST_F(LevelSaveDataTest, ThemeIndexDefaultsToZeroAndWrapsOnIncrease) {
  EXPECT_EQ(LevelSaveData::GetThemeIndex(), 0);
  // Unlike the level, whose first read stores 1, reading the default theme leaves the key absent.
  EXPECT_FALSE(Preferences::HasKey("GameThemeSaveData"));

  struct Case {
    int stored;
    int expected;
  };
  // With six themes the expected index equals (stored + 1) modulo 6, which also covers stored
  // values outside 0 to 5: 7 gives 8 mod 6 = 2, and -1 gives 0.
  for (const Case c : {Case{0, 1}, Case{4, 5}, Case{5, 0}, Case{7, 2}, Case{-1, 0}}) {
    LevelSaveData::SetThemeIndex(c.stored);
    EXPECT_EQ(LevelSaveData::IncreaseTheme(6), c.expected) << c.stored;
    EXPECT_EQ(Preferences::GetInt("GameThemeSaveData"), c.expected) << c.stored;
  }
}

TEST_F(LevelSaveDataTest, IncreaseThemeWithoutThemesChangesNothing) {
  LevelSaveData::SetThemeIndex(3);
  EXPECT_EQ(LevelSaveData::IncreaseTheme(0), 3);
  EXPECT_EQ(LevelSaveData::GetThemeIndex(), 3);
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 1u);
}

}  // namespace
}  // namespace vowline::game
