/*
 * Checks where a haptic pattern goes: to the installed player, or to the log and a counter when
 * there is none. The player, the switch and the counts are static, so the fixture resets them
 * around each test, and a log capture shows which route was taken.
 */
#include "platform/haptics/haptics.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/log.h"

namespace vowline::haptics {
namespace {

class HapticsTest : public ::testing::Test {
 protected:
  // Reset on both sides, so neither earlier tests nor later ones share state with this one.
  HapticsTest() { Haptics::ResetForTests(); }
  ~HapticsTest() override { Haptics::ResetForTests(); }
  engine::LogCapture log;
};

TEST_F(HapticsTest, WithoutPlayerPatternsAreLoggedAndCounted) {
  Haptics::PlaySuccess();
  Haptics::PlayFailure();
  Haptics::PlayFailure();
  EXPECT_EQ(Haptics::PlayCount(HapticPattern::Success), 1u);
  EXPECT_EQ(Haptics::PlayCount(HapticPattern::Failure), 2u);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Info, "Success"));
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Info, "Failure"));
}

TEST_F(HapticsTest, SwitchedOffDropsPatternsUntilSwitchedOn) {
  Haptics::SetEnabled(false);
  EXPECT_FALSE(Haptics::IsEnabled());
  Haptics::PlaySuccess();
  // A dropped pattern is not counted either, and is not made up for later.
  EXPECT_EQ(Haptics::PlayCount(HapticPattern::Success), 0u);
  EXPECT_TRUE(log.Lines().empty());

  Haptics::SetEnabled(true);
  Haptics::PlaySuccess();
  EXPECT_EQ(Haptics::PlayCount(HapticPattern::Success), 1u);
}

TEST_F(HapticsTest, InstalledPlayerReceivesPatternsInsteadOfTheLog) {
  std::vector<HapticPattern> played;
  Haptics::SetPlayer([&](HapticPattern p) { played.push_back(p); });
  Haptics::PlayFailure();
  Haptics::PlaySuccess();
  EXPECT_EQ(played, (std::vector<HapticPattern>{HapticPattern::Failure, HapticPattern::Success}));
  EXPECT_TRUE(log.Lines().empty());

  // An empty function uninstalls the player, and patterns go to the log again.
  Haptics::SetPlayer({});
  Haptics::PlaySuccess();
  EXPECT_EQ(played.size(), 2u);
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace vowline::haptics
