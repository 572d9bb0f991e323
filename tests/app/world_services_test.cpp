#include <algorithm>
#include <cstddef>
#include <memory>

#include <gtest/gtest.h>

#include "app/composition.h"
#include "game/flow/debug_options.h"
#include "platform/engine/camera.h"
#include "platform/engine/render/render_scene.h"
#include "platform/options/options_panel.h"
#include "tests/support/test_world.h"
#include "utilities/debug_lines.h"
#include "utilities/tide_helpers.h"

namespace vowline::app {
namespace {

namespace Debug = utilities::TideHelpers::Debug;

class WorldServicesTest : public testing::WorldTest {
 protected:
  WorldServicesTest() { World().CreateObject("Main Camera").AddComponent<engine::Camera>(); }
  void TearDown() override {
    services.reset();
    WorldTest::TearDown();
  }

  options::OptionsPanel panel;
  std::unique_ptr<WorldServices> services;
};

// The helpers' lines reach the renderer only in a world made for a screen, and only while shown; a
// headless world has no line list at all, so even a switched-on view draws nothing.
TEST_F(WorldServicesTest, DebugLinesReachTheRendererOnlyWhenWantedAndShown) {
  struct Case {
    const char* what;
    bool debugLines;
    bool shown;
    std::size_t expected;
  };
  const Case cases[] = {
      {"windowed, shown", true, true, 12},
      {"windowed, hidden", true, false, 0},
      {"headless, shown", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    services = std::make_unique<WorldServices>(World(), panel, c.debugLines);
    EXPECT_EQ(utilities::DebugLines::Of(World()) != nullptr, c.debugLines);
    EXPECT_FALSE(services->Render().LinesShown());  // off until asked for
    services->Render().SetLinesShown(c.shown);
    Debug::DrawBounds(World(), {{0, 0, 5}, {1, 1, 1}}, engine::Color{0, 1, 0, 1}, 10.0f);
    Step(2);
    const auto& lines = services->Render().Frame().lines;
    ASSERT_EQ(lines.size(), c.expected);
    if (!lines.empty()) {
      EXPECT_EQ(lines[0].color, glm::vec4(0, 1, 0, 1));
    }
    EXPECT_EQ(services->HeadlessBackend().Stats().drawCalls, c.expected > 0 ? 1u : 0u);
    services.reset();
    EXPECT_EQ(utilities::DebugLines::Of(World()), nullptr);
  }
}

// The game's options are in the panel before the first scene is loaded.
TEST_F(WorldServicesTest, TheDebugOptionsJoinThePanelBeforeTheFirstScene) {
  services = std::make_unique<WorldServices>(World(), panel);
  services->BeforeFirstSceneLoad();
  const auto containers = panel.Containers();
  EXPECT_NE(std::find(containers.begin(), containers.end(), &game::DebugOptions::Current()),
            containers.end());
  panel.RemoveOptionContainer(game::DebugOptions::Current());
}

}  // namespace
}  // namespace vowline::app
