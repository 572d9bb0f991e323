/*
 * Drives a UIPanel through initialize, show and hide in a test world and checks the order of its
 * steps, the canvas state and the warnings. The panel's overrides and the event subscribers append
 * to one shared vector, so a single comparison covers the order between hooks and events.
 * MakePanel has to run first in a test, because the overrides write through a pointer that it
 * sets.
 */
#include "game/screens/ui_panel.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/rect_transform.h"
#include "tests/support/test_world.h"

namespace vowline::game {
namespace {

// Records its steps as the base class runs them.
class RecordingPanel : public UIPanel {
 public:
  // Not owned; null until MakePanel points it at the fixture's `steps`, and the overrides use it
  // without a check.
  std::vector<std::string>* log = nullptr;

 protected:
  void OnInitialize() override {
    log->push_back(std::string("initialize:") + (GetGameManager() ? "manager" : "none"));
  }
  void OnShowPanel() override {
    UIPanel::OnShowPanel();
    log->push_back(std::string("show:") + (IsShown() ? "shown" : "hidden"));
  }
  void OnHidePanel() override {
    UIPanel::OnHidePanel();
    log->push_back(std::string("hide:") + (IsShown() ? "shown" : "hidden"));
  }
};

class UIPanelTest : public testing::WorldTest {
 protected:
  // Without a canvas the `canvas` member stays null, so such tests must not read through it.
  RecordingPanel& MakePanel(bool withCanvas = true) {
    engine::Object& o = World().CreateObject("Panel");
    o.AddComponent<engine::RectTransform>();
    if (withCanvas) canvas = &o.AddComponent<engine::Canvas>();
    RecordingPanel& panel = o.AddComponent<RecordingPanel>();
    panel.log = &steps;
    panel.OnPanelShown.Subscribe([this] { steps.push_back("OnPanelShown"); });
    panel.OnPanelHidden.Subscribe([this] { steps.push_back("OnPanelHidden"); });
    return panel;
  }
  engine::Canvas* canvas = nullptr;
  std::vector<std::string> steps;
};

TEST_F(UIPanelTest, ShowingAndHidingSwitchOnlyTheCanvasAndRaiseTheEventsAfterTheSteps) {
  RecordingPanel& panel = MakePanel();
  EXPECT_FALSE(panel.IsShown());

  panel.ShowPanel();
  EXPECT_TRUE(panel.IsShown());
  EXPECT_TRUE(canvas->Enabled());
  panel.HidePanel();
  EXPECT_FALSE(panel.IsShown());
  EXPECT_FALSE(canvas->Enabled());
  // The object stays active, so the panel keeps running while it cannot be seen.
  EXPECT_TRUE(panel.GetObject().ActiveSelf());
  EXPECT_TRUE(panel.IsActiveAndEnabled());
  // No initialize entry appears, since showing and hiding do not run that step.
  EXPECT_EQ(steps, (std::vector<std::string>{"show:shown", "OnPanelShown", "hide:hidden", "OnPanelHidden"}));

  // No listener: nothing to raise, nothing breaks.
  panel.OnPanelShown.Clear();
  panel.ShowPanel();
  EXPECT_TRUE(canvas->Enabled());
}

TEST_F(UIPanelTest, InitializeHandsTheGameManagerOverBeforeOnInitialize) {
  RecordingPanel& panel = MakePanel();
  GameManager& manager = World().CreateObject("Game").AddComponent<GameManager>();
  EXPECT_EQ(panel.GetGameManager(), nullptr);

  panel.Initialize(&manager);
  EXPECT_EQ(panel.GetGameManager(), &manager);
  // The entry reads "manager" and not "none" because the pointer is already stored when the hook
  // asks for it.
  EXPECT_EQ(steps, std::vector<std::string>{"initialize:manager"});
}

TEST_F(UIPanelTest, APanelWithoutACanvasWarnsOnceAndStillFollowsShowAndHide) {
  RecordingPanel& panel = MakePanel(false);
  panel.ShowPanel();
  panel.HidePanel();
  panel.ShowPanel();
  EXPECT_TRUE(panel.IsShown());
  // Three calls find no canvas, yet one warning is logged; `log` here is the fixture's message
  // log, not the panel's pointer.
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 1u);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning, "Panel 'Panel' has no Canvas"));

  // A canvas added later is found on the next use.
  engine::Canvas& late = panel.GetObject().AddComponent<engine::Canvas>();
  panel.HidePanel();
  EXPECT_FALSE(late.Enabled());
}

}  // namespace
}  // namespace vowline::game
