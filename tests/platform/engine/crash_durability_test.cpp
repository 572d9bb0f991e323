#include <csignal>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/engine/preference_store.h"
#include "platform/engine/preferences.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "tests/support/test_world.h"

namespace vowline::engine {
namespace {

class WritesOnFrameThree : public Component {
 protected:
  void Update() override {
    if (Time::frameCount() == 3) Preferences::SetInt("Level", 7);
  }
};

// The child runs real frames and is killed with no chance to clean up right after the frame that
// wrote; the next process to open the store must see the value.
TEST(CrashDurability, APreferenceWrittenInAFrameSurvivesASigkillRightAfterIt) {
  testing::TempDir dir;
  const auto file = dir.Path() / "prefs.db";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = PreferenceStore::Open(file);
    Preferences::Install(store.get());
    World world;
    world.CreateObject("writer").AddComponent<WritesOnFrameThree>();
    for (int i = 0; i < 3; ++i) world.Step(1.0 / 60.0);
    ::raise(SIGKILL);
    ::_exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  auto reopened = PreferenceStore::Open(file);
  EXPECT_EQ(reopened->GetInt("Level", -1), 7);
}

}  // namespace
}  // namespace vowline::engine
