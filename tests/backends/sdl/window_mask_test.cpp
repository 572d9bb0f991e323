// A masked panel in a real window: a round mask picture (a disc in a transparent square) cuts a
// child that is wider than it, and an inner rectangular mask cuts a grandchild to the intersection
// of both. Read back from the screenshot. Needs a display (run under xvfb-run); skipped without.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "platform/backends/sdl/sdl_app.h"
#include "platform/engine/render/render_scene.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_renderer.h"
#include "tests/backends/sdl/screenshot_image.h"
#include "tests/support/test_world.h"

namespace vowline::backends {
namespace {

constexpr int kSize = 320;

std::shared_ptr<engine::Texture> Disc(int size) {
  auto texture = engine::Texture::Solid(size, size, 0xffffffffu, "Disc");
  texture->filterLinear = false;
  const float r = size / 2.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - r;
      const float dy = y + 0.5f - r;
      texture->pixels[(std::size_t(y) * size + x) * 4 + 3] = dx * dx + dy * dy <= r * r ? 255 : 0;
    }
  }
  return texture;
}

class WindowMask : public testing::WorldTest {
 protected:
  void SetUp() override {
    SdlAppOptions options = TestWindowOptions(kSize, kSize, data.Path() / "frame.png", 5);
    if (!app.Init(options)) GTEST_SKIP() << "no display with OpenGL 3.3 core";
    scene = std::make_unique<engine::RenderScene>(World());
    ui = std::make_unique<engine::UiRenderer>(World());
    engine::Object& canvas = World().CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::ScaleMode::ConstantPixelSize;

    // A grey disc over the middle half of the window, seen, cutting a red bar as wide as the
    // window; inside the bar a hidden rectangular mask over its right half (and taller than it)
    // cuts a blue square as wide as the window.
    engine::Object& panel = Element(canvas, "Panel", {0.25f, 0.25f}, {0.75f, 0.75f});
    auto& disc = panel.AddComponent<engine::Image>();
    disc.sprite = Disc(64);
    disc.color = {0.2f, 0.2f, 0.2f, 1};
    panel.AddComponent<engine::Mask>();
    engine::Object& bar = Element(panel, "Bar", {-0.5f, 0.3f}, {1.5f, 0.7f});
    bar.AddComponent<engine::Image>().color = {0.9f, 0.1f, 0.1f, 1};
    engine::Object& inner = Element(bar, "Inner", {0.5f, -1.0f}, {1.0f, 2.0f});
    inner.AddComponent<engine::Image>();
    inner.AddComponent<engine::Mask>().showMaskGraphic = false;
    engine::Object& square = Element(inner, "Square", {-1.0f, 0.0f}, {2.0f, 1.0f});
    square.AddComponent<engine::Image>().color = {0.1f, 0.1f, 0.9f, 1};
  }
  void TearDown() override {
    ui.reset();
    scene.reset();
    WorldTest::TearDown();
    app.Shutdown();
  }

  engine::Object& Element(engine::Object& parent, const char* name, glm::vec2 min, glm::vec2 max) {
    return engine::CreateUiElement(World(), parent, name, min, max).GetObject();
  }

  SdlApp app;
  std::unique_ptr<engine::RenderScene> scene;
  std::unique_ptr<engine::UiRenderer> ui;
};

bool IsRed(glm::vec3 p) { return p.r > 0.7f && p.g < 0.3f && p.b < 0.3f; }
bool IsBlue(glm::vec3 p) { return p.b > 0.7f && p.r < 0.3f; }
bool IsPanel(glm::vec3 p) { return std::abs(p.r - 0.2f) < 0.05f && std::abs(p.b - 0.2f) < 0.05f; }

TEST_F(WindowMask, AMaskedChildIsCutToTheMaskShape) {
  ASSERT_EQ(app.Run(World()), 0);
  const ScreenshotImage image = ScreenshotImage::Load(data.Path() / "frame.png");
  ASSERT_EQ(image.width, kSize);
  const glm::vec3 background = image.At({5, 5});
  const auto isBackground = [&](glm::vec2 p) { return glm::length(image.At(p) - background) < 0.05f; };
  // The disc spans 80..240 in x and y (screen pixels), the bar 128..192 in y. Left of the centre the
  // bar shows, up to the disc's edge and not beyond.
  EXPECT_TRUE(IsRed(image.At({110, 160})));
  EXPECT_TRUE(IsRed(image.At({85, 160})));
  EXPECT_TRUE(isBackground({60, 160})) << "the bar is cut at the disc's edge";
  EXPECT_TRUE(isBackground({81, 130})) << "the transparent corner of the mask picture cuts too";
  // The blue square reaches over the whole window's width and the disc's height; the inner mask
  // (the bar's right half, taller than the bar) and the disc cut it to the disc's right half.
  EXPECT_TRUE(IsBlue(image.At({200, 160})));
  EXPECT_TRUE(IsBlue(image.At({200, 225}))) << "above the bar, inside both masks";
  EXPECT_TRUE(IsBlue(image.At({236, 160}))) << "up to the disc's edge";
  EXPECT_TRUE(isBackground({250, 160})) << "beyond the disc's edge";
  EXPECT_TRUE(isBackground({300, 160}));
  EXPECT_TRUE(isBackground({200, 250})) << "inside the inner mask, outside the disc";
  EXPECT_TRUE(IsRed(image.At({150, 160}))) << "left of the inner mask the square is cut away";
  // The panel shows where no child covers it.
  EXPECT_TRUE(IsPanel(image.At({120, 100})));
  EXPECT_TRUE(IsPanel(image.At({120, 220})));
}

}  // namespace
}  // namespace vowline::backends
