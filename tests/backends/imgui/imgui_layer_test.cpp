#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>

#include "platform/backends/imgui/imgui_layer.h"
#include "platform/engine/alloc_stats.h"
#include "platform/engine/input/input.h"
#include "platform/engine/log.h"
#include "platform/engine/render/null_render_backend.h"
#include "platform/engine/render/render_scene.h"
#include "platform/engine/render/texture.h"
#include "platform/options/option_container.h"
#include "platform/options/options_panel.h"
#include "tests/support/test_world.h"

namespace vowline::backends {
namespace {

using engine::Input;
using engine::Key;
using engine::Screen;
using engine::Touch;
using engine::TouchPhase;

constexpr int kWidth = 800;
constexpr int kHeight = 1200;

// A layer on a headless world with a null renderer, and one option of every type bound to a field.
class ImGuiLayerTest : public testing::WorldTest {
 protected:
  ImGuiLayerTest() {
    Screen::Set(kWidth, kHeight, 160);
    Input::Reset();
    World().AddPhaseHook(engine::FramePhase::Input, [this] { FeedInput(); });
    container.Bind({.name = "Lives", .category = "Numbers", .increment = 5}, lives);
    container.Bind({.name = "Speed", .category = "Numbers", .increment = 1}, speed);
    container.AddString(
        {.name = "StartTime", .category = "Text"}, [this] { return startTime; },
        [this](const std::string& v) {
          startTime = v;
          ++startTimeWrites;
        });
    container.Bind({.name = "Tint", .category = "Looks"}, tint);
    container.Bind({.name = "Offset", .category = "Looks"}, offset);
    container.Bind({.name = "GodMode", .category = "Cheats"}, godMode);
    panel.AddOptionContainer(container);
    scene.emplace(World(), &backend);
    layer.emplace(World(), panel);
  }
  void TearDown() override {
    layer.reset();  // both hold on to the world, which the base tears down
    scene.reset();
    Input::Reset();
    WorldTest::TearDown();
  }

  // The centre of an option's widget (or a point inset from its right end), after a frame drew it.
  glm::vec2 WidgetPoint(std::string_view name, float fromRight = -1.0f) {
    const options::Option* option = container.Find(name);
    std::optional<glm::vec4> rect = option ? layer->OptionWidgetRect(*option) : std::nullopt;
    EXPECT_TRUE(rect.has_value()) << name;
    if (!rect) return {};
    const float x = fromRight >= 0 ? rect->x + rect->z - fromRight : rect->x + rect->z * 0.5f;
    return {x, rect->y + rect->w * 0.5f};
  }
  // A press and a release at `at`, a frame each, then a quiet frame.
  void Tap(glm::vec2 at) {
    _touch = Touch{0, at, {0, 0}, TouchPhase::Began};
    Step();
    _touch = Touch{0, at, {0, 0}, TouchPhase::Ended};
    Step();
    _touch.reset();
    Step();
  }
  void PressKey(Key key) {
    _key = key;
    Step();
    _key = Key::None;
    Step();
  }

  int lives = 3;
  float speed = 2.5f;
  std::string startTime = "0900";
  int startTimeWrites = 0;
  engine::Color tint{1, 0.5f, 0, 1};
  glm::vec3 offset{0, 1, 2};
  bool godMode = false;
  options::OptionContainer container{"Debug"};
  options::OptionsPanel panel;
  engine::NullRenderBackend backend;
  std::optional<engine::RenderScene> scene;
  std::optional<ImGuiLayer> layer;

 private:
  void FeedInput() {
    Input::BeginFrame();
    if (_touch) Input::SetTouches({&*_touch, 1});
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) Input::SetKey(Key(k), Key(k) == _key);
  }
  std::optional<Touch> _touch;
  Key _key = Key::None;
};

TEST_F(ImGuiLayerTest, ShownPanelBecomesAScreenSpaceDrawListWithTheFontAtlas) {
  panel.Show();
  Step(3);
  const engine::UiDrawList& list = layer->DrawList();
  ASSERT_FALSE(list.commands.empty());
  ASSERT_FALSE(list.vertices.empty());

  const engine::Texture& font = layer->FontTexture();
  EXPECT_GT(font.width, 0);
  EXPECT_EQ(font.pixels.size(), std::size_t(font.width) * font.height * 4);
  EXPECT_TRUE(std::any_of(list.commands.begin(), list.commands.end(),
                          [&](const engine::UiDrawCommand& c) { return c.texture == &font; }));
  EXPECT_EQ(ImGui::GetCurrentContext(), nullptr) << "the layer leaves no ImGui context current";

  for (const engine::UiVertex& v : list.vertices) {
    ASSERT_GE(v.position.x, 0.0f);
    ASSERT_LE(v.position.x, float(kWidth));
    ASSERT_GE(v.position.y, 0.0f);
    ASSERT_LE(v.position.y, float(kHeight));
  }
  std::uint32_t drawn = 0;
  for (const engine::UiDrawCommand& c : list.commands) {
    EXPECT_GE(c.clip.x, 0.0f);
    EXPECT_GE(c.clip.y, 0.0f);
    EXPECT_LE(c.clip.x + c.clip.z, float(kWidth));
    EXPECT_LE(c.clip.y + c.clip.w, float(kHeight));
    EXPECT_EQ(c.indexOffset, drawn);  // in order, nothing skipped
    drawn += c.indexCount;
  }
  EXPECT_EQ(drawn, list.indices.size());
  EXPECT_LT(*std::max_element(list.indices.begin(), list.indices.end()), list.vertices.size());

  // Solid fills give all three corners the atlas's white texel; read through the flipped v, that
  // texel must be the opaque one in the bottom-up copy.
  int solid = 0;
  for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    const glm::vec2 uv = list.vertices[list.indices[i]].uv;
    if (uv != list.vertices[list.indices[i + 1]].uv || uv != list.vertices[list.indices[i + 2]].uv) continue;
    const int x = std::min(int(uv.x * font.width), font.width - 1);
    const int y = std::min(int(uv.y * font.height), font.height - 1);
    ASSERT_EQ(font.pixels[(std::size_t(y) * font.width + x) * 4 + 3], 255) << "uv " << uv.x << ", " << uv.y;
    ++solid;
  }
  EXPECT_GT(solid, 0);

  // The window opens at the top-left of the screen; with y up, that is near the top of the list's
  // coordinates, and the first category's header sits above the last one's.
  const float top = std::max_element(list.vertices.begin(), list.vertices.end(), [](auto& a, auto& b) {
                      return a.position.y < b.position.y;
                    })->position.y;
  EXPECT_GT(top, kHeight * 0.9f);
  EXPECT_GT(WidgetPoint("Lives").y, WidgetPoint("GodMode").y);
  EXPECT_GT(WidgetPoint("Lives").y, kHeight * 0.5f);

  // Submitted to the render scene: one draw per command, over the (empty) scene.
  EXPECT_EQ(backend.Stats().drawCalls, list.commands.size());
}

TEST_F(ImGuiLayerTest, TappingWidgetsWritesThroughTheBindings) {
  panel.Show();
  Step(2);
  Tap(WidgetPoint("GodMode"));
  EXPECT_TRUE(godMode);
  Tap(WidgetPoint("GodMode"));
  EXPECT_FALSE(godMode);

  // The number fields end in a "-" and a "+" button, each a square as tall as the field.
  const options::Option& livesOption = *container.Find("Lives");
  const float button = layer->OptionWidgetRect(livesOption)->w;
  Tap(WidgetPoint("Lives", button * 0.5f));
  EXPECT_EQ(lives, 8);
  Tap(WidgetPoint("Lives", button * 1.5f + 2.0f));
  Tap(WidgetPoint("Lives", button * 1.5f + 2.0f));
  EXPECT_EQ(lives, -2);
  Tap(WidgetPoint("Speed", button * 0.5f));
  EXPECT_FLOAT_EQ(speed, 3.5f);

  // Values changed elsewhere show at once: the next tap starts from them.
  godMode = true;
  Tap(WidgetPoint("GodMode"));
  EXPECT_FALSE(godMode);
}

TEST_F(ImGuiLayerTest, TextIsWrittenWhenTheFieldIsLeft) {
  panel.Show();
  Step(2);
  Tap(WidgetPoint("StartTime"));
  EXPECT_TRUE(layer->WantsTextInput());
  layer->AddInputCharacters("5");
  Step();
  EXPECT_EQ(startTimeWrites, 0) << "a half-typed value stays in the field";
  EXPECT_EQ(startTime, "0900");
  PressKey(Key::Return);
  EXPECT_EQ(startTime, "09005");
  EXPECT_EQ(startTimeWrites, 1);
  Step();  // ImGui reports the keyboard free a frame after the field lets go
  EXPECT_FALSE(layer->WantsTextInput());
}

TEST_F(ImGuiLayerTest, HiddenPanelCostsNoDrawingAndNoAllocation) {
  Step(3);
  EXPECT_TRUE(layer->DrawList().commands.empty());
  panel.Show();
  Step(3);
  panel.Hide();
  Step(3);  // warm, after the panel has been up once
  EXPECT_TRUE(layer->DrawList().vertices.empty());
  EXPECT_TRUE(layer->DrawList().commands.empty());
  EXPECT_FALSE(layer->OptionWidgetRect(*container.Find("GodMode")).has_value());

  const std::uint64_t before = engine::HeapAllocationCount();
  Step(30);
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u);
  EXPECT_EQ(backend.Stats().drawCalls, 0u);
}

TEST_F(ImGuiLayerTest, F1OpensAndClosesThePanel) {
  std::vector<bool> seen;
  panel.OnVisibilityChanged.Subscribe([&](bool visible) { seen.push_back(visible); });
  PressKey(Key::F1);
  EXPECT_TRUE(panel.IsVisible());
  EXPECT_FALSE(layer->DrawList().commands.empty());
  PressKey(Key::F1);
  EXPECT_FALSE(panel.IsVisible());
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// F3 and the panel's option flip the one switch: the render scene's debug lines.
TEST_F(ImGuiLayerTest, F3AndTheDebugLinesOptionFlipTheRenderScenesLines) {
  options::Option* option = nullptr;
  for (options::OptionContainer* c : panel.Containers()) {
    if (!option) option = c->Find("Debug lines");
  }
  ASSERT_NE(option, nullptr);
  EXPECT_FALSE(scene->LinesShown());
  EXPECT_FALSE(option->Get<bool>());

  PressKey(Key::F3);
  EXPECT_TRUE(scene->LinesShown());
  EXPECT_TRUE(option->Get<bool>());
  EXPECT_FALSE(panel.IsVisible());  // the lines need no panel
  EXPECT_TRUE(option->Set(false));
  EXPECT_FALSE(scene->LinesShown());
  PressKey(Key::F3);
  EXPECT_TRUE(scene->LinesShown());
  PressKey(Key::F3);
  EXPECT_FALSE(scene->LinesShown());
}

TEST_F(ImGuiLayerTest, OverlayCallbacksDrawWithThePanelHiddenAndFailuresAreContained) {
  int calls = 0;
  const auto window = layer->Overlay().Add([&] {
    ++calls;
    ImGui::Begin("Road");
    ImGui::Text("pieces: %d", 12);
    ImGui::End();
  });
  const auto leftOpen = layer->Overlay().Add([] { ImGui::Begin("Left open"); });
  layer->Overlay().Add([] {
    ImGui::Begin("Thrower");
    throw std::runtime_error("lost the road");
  });
  Step(3);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(layer->DrawList().commands.empty());
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "lost the road"));
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 1u);
  // Both unclosed windows are reported, the one left open every frame only once.
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 2u);
  EXPECT_EQ(layer->Overlay().Count(), 2u) << "the thrower is gone";
  EXPECT_EQ(World().GetService<DebugOverlay>(), &layer->Overlay());

  layer->Overlay().Remove(window);
  layer->Overlay().Remove(leftOpen);
  Step();
  EXPECT_TRUE(layer->DrawList().commands.empty());
}

}  // namespace
}  // namespace vowline::backends
