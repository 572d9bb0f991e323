// The debug options in the options panel's model: each option reads and writes the marketing
// settings' notification window straight through, and the game stops and resumes game time with the
// panel.

#include "game/flow/debug_options.h"

#include <string>

#include <gtest/gtest.h>

#include "game/flow/game_manager.h"
#include "marketing/core/marketing_settings.h"
#include "marketing/notification/notification_period_time.h"
#include "platform/engine/preferences.h"
#include "platform/engine/time.h"
#include "platform/options/option.h"
#include "platform/options/options_panel.h"
#include "tests/game/flow/flow_fixture.h"

namespace vowline::game::flowtest {
namespace {

using marketing::NotificationPeriodTime;

// The panel is a member of the fixture while the world holds a bare pointer to it, so set-up and
// tear-down have to keep the two in step. Each test starts from default-constructed marketing
// settings, which is what makes the values checked below, such as "0100" and 3, predictable.
class DebugOptionsTest : public FlowTest {
 protected:
  DebugOptionsTest() {
    marketing::Settings::SetForTests(marketing::Settings{});
    panel.AddOptionContainer(DebugOptions::Current());
    // Registered before a test calls BuildScene, so the panel is already in place when the game
    // manager starts.
    World().SetService(&panel);
  }
  ~DebugOptionsTest() override { marketing::Settings::ResetForTests(); }
  void TearDown() override {
    // The service pointer is cleared while the panel still exists and before the base class takes
    // the world down.
    World().SetService<options::OptionsPanel>(nullptr);
    FlowTest::TearDown();
  }

  // The option as the panel lists it.
  options::Option& PanelOption(const std::string& name) {
    for (const options::OptionsPanel::Category& category : panel.Categories()) {
      for (options::Option* option : category.options) {
        if (option->Name() == name) return *option;
      }
    }
    // ADD_FAILURE marks the test as failed but does not leave the function, so a reference still
    // has to be returned. The dummy option is static so that this reference stays valid.
    ADD_FAILURE() << name << " is not in the panel";
    static options::Option none({.name = "none"}, options::OptionBinding<int>{[] { return 0; }, {}});
    return none;
  }
  // Returns a reference into the live settings, so a read made after an edit sees the edit.
  marketing::NotificationPeriodTimeFields& Fields() {
    return marketing::Settings::Get()->notificationPeriodTime;
  }

  options::OptionsPanel panel;
};

TEST_F(DebugOptionsTest, AnEditInThePanelIsTheSettingAtOnceAndClosingThePanelResumesTime) {
  BuildScene();
  panel.Show();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);

  // One edit is then read back along three routes: the raw field, the period wrapper and the
  // stored preference.
  ASSERT_TRUE(PanelOption("NotificationStartTime").Set<std::string>("0930"));
  EXPECT_EQ(Fields().startHour, "0930");
  EXPECT_EQ(NotificationPeriodTime(Fields()).StartHour(), "0930");
  EXPECT_EQ(engine::Preferences::GetString(NotificationPeriodTime::kStartHourKey), "0930");

  panel.Hide();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // A scale of 1 alone would not show that the clock moves, so six frames are run and the time
  // compared.
  const double before = engine::Time::time();
  Step(6);
  EXPECT_GT(engine::Time::time(), before);
}

TEST_F(DebugOptionsTest, EveryOptionIsBoundToItsSettingWithNothingKept) {
  EXPECT_EQ(PanelOption("NotificationEndTime").Get<std::string>(), "0100");
  EXPECT_EQ(PanelOption("NotificationAddTime").Get<float>(), 2.0f);
  EXPECT_EQ(PanelOption("MaxDelayedNotificationCount").Get<int>(), 3);
  EXPECT_EQ(PanelOption("NotificationStartTime").Category(), DebugOptions::kCategory);

  // A value written elsewhere (remote configuration, a stored value) shows at the next read.
  NotificationPeriodTime(Fields()).EndHour("2300");
  // This write goes around both the option and the wrapper. The option answered 3 above and must
  // now answer 7, which a cached value could not do.
  engine::Preferences::SetInt(NotificationPeriodTime::kMaxQueueCountKey, 7);
  EXPECT_EQ(PanelOption("NotificationEndTime").Get<std::string>(), "2300");
  EXPECT_EQ(PanelOption("MaxDelayedNotificationCount").Get<int>(), 7);

  // The opposite direction: an edit through the option has to reach the field or the stored key.
  ASSERT_TRUE(PanelOption("NotificationAddTime").Set(0.5f));
  ASSERT_TRUE(PanelOption("MaxDelayedNotificationCount").Set(1));
  EXPECT_EQ(Fields().addMaxHours, 0.5f);
  EXPECT_EQ(engine::Preferences::GetInt(NotificationPeriodTime::kMaxQueueCountKey), 1);
}

}  // namespace
}  // namespace vowline::game::flowtest
