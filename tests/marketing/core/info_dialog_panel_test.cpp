/*
 * Checks the info dialog's fade curve as a pure function of time, then the live panel: its state
 * before initialisation, its placement from the settings and its message cycle. A panel must be
 * initialised before it takes messages; after that each message sets the text and restarts the
 * fade, which frames advance on real time.
 */
#include "marketing/core/info_dialog_panel.h"

#include <gtest/gtest.h>

#include "marketing/core/marketing_settings.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "tests/support/test_world.h"

namespace vowline::marketing {
namespace {

class InfoDialogPanelTest : public vowline::testing::WorldTest {
 protected:
  InfoDialogPanelTest() {
    engine::Object& root = World().CreateObject("Canvas");
    root.AddComponent<engine::RectTransform>();
    engine::Object& panelObject = World().CreateObject("InfoDialogPanel", &root);
    // The object stays inactive until both references are set, so that activation finds the panel
    // fully wired.
    panelObject.SetActive(false);
    rect = &panelObject.AddComponent<engine::RectTransform>();
    rect->anchorMin = {0.1f, 0.2f};
    rect->anchorMax = {0.9f, 0.3f};
    rect->anchoredPosition = {15.0f, 40.0f};
    group = &panelObject.AddComponent<engine::CanvasGroup>();
    panel = &panelObject.AddComponent<InfoDialogPanel>();
    text = &World().CreateObject("Text", &panelObject).AddComponent<engine::Text>();
    panel->canvasGroup = group;
    panel->infoText = text;
    panelObject.SetActive(true);
  }
  // The time scale is global, and one test sets it to 0; restoring it keeps later tests running at
  // normal speed.
  ~InfoDialogPanelTest() override { engine::Time::SetTimeScale(1.0f); }

  engine::RectTransform* rect = nullptr;
  engine::CanvasGroup* group = nullptr;
  engine::Text* text = nullptr;
  InfoDialogPanel* panel = nullptr;
};

// Opacity rises for 0.4 s, holds until 1.4 s and falls for 0.6 s. At 0.1 s it is 0.1 / 0.4 = 0.25;
// at 1.55 s it is 1 - 0.15 / 0.6 = 0.75. Times past 2 s stay at 0 and do not go negative.
TEST(InfoDialogOpacity, FadesInStaysAndFadesOut) {
  const struct {
    double t;
    float opacity;
  } cases[] = {{0.0, 0.0f},          {0.1, 0.25f}, {0.2, 0.5f}, {0.39, 0.975f}, {0.4, 1.0f},
               {1.0, 1.0f},          {1.39, 1.0f}, {1.4, 1.0f}, {1.55, 0.75f},  {1.7, 0.5f},
               {1.99, 1.0f / 60.0f}, {2.0, 0.0f},  {5.0, 0.0f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(InfoDialogPanel::OpacityAt(c.t), c.opacity, 1e-4f) << "t = " << c.t;
  }
}

TEST_F(InfoDialogPanelTest, StartsTransparentAndRefusesMessagesUntilInitialised) {
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(panel->IsInitialized());
  panel->ShowInfoMessage("No ads available yet");
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error,
                           "Info Dialog Panel not initialized. Canceling show info message request."));
  EXPECT_EQ(text->text, "");
  Step(10);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

// The anchors start at heights 0.2 and 0.3 and both end at 0.8, and the vertical offset of 40
// becomes 0. The horizontal values must survive because they belong to the template's layout.
TEST_F(InfoDialogPanelTest, InitialiseMovesOnlyTheVerticalAnchorsAndOffset) {
  Settings settings;
  settings.InfoDialogVerticalPosition = 0.8f;
  panel->Initialize(settings);
  EXPECT_TRUE(panel->IsInitialized());
  EXPECT_EQ(rect->anchorMin, glm::vec2(0.1f, 0.8f));
  EXPECT_EQ(rect->anchorMax, glm::vec2(0.9f, 0.8f));
  EXPECT_EQ(rect->anchoredPosition, glm::vec2(15.0f, 0.0f));
}

TEST_F(InfoDialogPanelTest, AMessageRunsItsCycleOnRealTimeAndANewOneRestartsIt) {
  panel->Initialize(Settings{});
  engine::Time::SetTimeScale(0.0f);  // a paused game still shows the message
  panel->ShowInfoMessage("No ads available yet");
  EXPECT_EQ(text->text, "No ads available yet");
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);

  Step(2, 0.1);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-3f);
  Step(3, 0.1);
  EXPECT_NEAR(group->alpha, 1.0f, 1e-3f);

  // Sent 0.5 s into the first message, at full opacity, so a drop to 0 proves the restart. The new
  // message then reaches 0.1 s, 1.7 s and finally 2.1 s, past the end of its cycle.
  panel->ShowInfoMessage("Try again later");
  EXPECT_EQ(text->text, "Try again later");
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  Step(1, 0.1);
  EXPECT_NEAR(group->alpha, 0.25f, 1e-3f);
  Step(16, 0.1);  // 1.7 s into the new message
  EXPECT_NEAR(group->alpha, 0.5f, 1e-3f);
  Step(4, 0.1);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

}  // namespace
}  // namespace vowline::marketing
