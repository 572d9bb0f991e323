// Draws a small scene through the window backend for two seconds of frames and checks the screenshot
// of the last one. Needs a display (run it under xvfb-run on a machine without one); without one it
// is skipped.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backends/sdl/sdl_app.h"
#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/primitives.h"
#include "platform/engine/render/render_scene.h"
#include "platform/engine/render/text_label.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "tests/backends/sdl/screenshot_image.h"
#include "tests/support/test_world.h"

namespace vowline::backends {
namespace {

using engine::Color;

// The window's size and so the screenshot's. The pixel positions in the test count on it.
constexpr int kWidth = 360;
constexpr int kHeight = 640;
constexpr Color kSky{0.2f, 0.3f, 0.8f, 1.0f};

using Image = ScreenshotImage;

// Makes a new material on each call, so giving one prop its colour can't change another's.
std::shared_ptr<engine::Material> Lit(const Color& c) {
  auto m = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
  m->SetColor("_Color", c);
  return m;
}

class GlSmoke : public testing::WorldTest {
 protected:
  void SetUp() override {
    SdlAppOptions options = TestWindowOptions(kWidth, kHeight, data.Path() / "frame.png", 120);
    options.title = "Vowline render check";
    options.screenshotTime = shotTime;
    options.onFrame = [this](std::int64_t, bool drawn) {
      drawnFrames += drawn;
      frameTimes.push_back(engine::Time::time());
      lastDrawn = drawn;
    };
    if (!app.Init(options)) GTEST_SKIP() << "no display with OpenGL 3.3 core";
    scene = std::make_unique<engine::RenderScene>(World());
    Build();
  }
  void TearDown() override {
    scene.reset();
    WorldTest::TearDown();
    app.Shutdown();
  }

  engine::MeshRenderer& Prop(const char* name, const std::shared_ptr<const engine::Mesh>& mesh,
                             const glm::vec3& position, const glm::vec3& scale,
                             std::shared_ptr<engine::Material> material) {
    engine::Object& o = World().CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetLocalScale(scale);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.SetMaterial(std::move(material));
    return r;
  }

  void Build() {
    engine::Object& eye = World().CreateObject("Main Camera");
    eye.GetTransform().SetPosition({0, 6, -10});
    eye.GetTransform().LookAt({0, 0.5f, 1});
    camera = &eye.AddComponent<engine::Camera>();
    auto& settings = World().CreateObject("Settings").AddComponent<engine::RenderSettings>();
    settings.backgroundColor = kSky;
    settings.ambientColor = {0.3f, 0.3f, 0.3f, 1};
    engine::Object& sun = World().CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({45, 90, 0});  // down and towards +X: shadows fall to the right
    sun.AddComponent<engine::Light>();

    Prop("Ground", engine::Primitives::Plane(), {0, 0, 0}, {3, 1, 3}, Lit({0.9f, 0.9f, 0.9f, 1}));
    Prop("Box", engine::Primitives::Box(), {0, 0.5f, 0}, {1, 1, 1}, Lit({0.9f, 0.1f, 0.1f, 1}));
    Prop("Ball", engine::Primitives::Sphere(), {-3, 0.5f, 4}, {1, 1, 1}, Lit({0.1f, 0.8f, 0.1f, 1}));

    engine::Object& sparks = World().CreateObject("Sparks");
    sparks.GetTransform().SetPosition({3, 3, 4});
    sparks.SetActive(false);
    auto& p = sparks.AddComponent<engine::ParticleSystem>();
    p.startColor = {1.0f, 0.9f, 0.1f, 1};
    p.startSpeed = 0.0f;
    p.shapeRadius = 0.0f;
    p.startSize = 1.0f;
    p.emissionRate = 30.0f;
    p.startLifetime = 1.0f;
    p.randomSeed = 3;
    sparks.SetActive(true);

    engine::Object& sign = World().CreateObject("Sign");
    sign.GetTransform().SetPosition({-2.5f, 3.5f, 3});
    sign.GetTransform().LookAt(sign.GetTransform().Position() + glm::vec3(0, 0, 1));
    label = &sign.AddComponent<engine::TextLabel>();
    label->text = "HELLO";
    label->fontSize = 1.2f;

    overlay.vertices = {{{10, 10}, {0, 0}, engine::PackColor(0, 1, 0, 1)},
                        {{60, 10}, {1, 0}, engine::PackColor(0, 1, 0, 1)},
                        {{60, 60}, {1, 1}, engine::PackColor(0, 1, 0, 1)},
                        {{10, 60}, {0, 1}, engine::PackColor(0, 1, 0, 1)}};
    overlay.indices = {0, 1, 2, 0, 2, 3};
    overlay.commands.push_back({nullptr, 0, 6, {0, 0, 1e9f, 1e9f}});
    World().AddPhaseHook(engine::FramePhase::Render, [this] { scene->SubmitUi(overlay); });

    // Through the middle of the box, so only a line drawn over the scene shows there.
    scene->SetLineSource([](std::vector<engine::LineSegment>& out) {
      out.push_back({{0, 0.5f, -0.6f}, {0, 0.5f, 0.6f}, {1, 0, 1, 1}});
    });
    scene->SetLinesShown(true);
  }

  Image Screenshot() const { return Image::Load(data.Path() / "frame.png"); }
  // Projects a world point to screenshot pixels and drops the depth. It still holds after the run
  // because nothing moves the camera.
  glm::vec2 OnScreen(const glm::vec3& world) const {
    return glm::vec2(camera->WorldToScreenPoint(world, glm::vec2(kWidth, kHeight)));
  }

  SdlApp app;
  std::unique_ptr<engine::RenderScene> scene;
  engine::Camera* camera = nullptr;
  engine::TextLabel* label = nullptr;
  engine::UiDrawList overlay;
  double shotTime = -1.0;
  int drawnFrames = 0;
  bool lastDrawn = false;
  std::vector<double> frameTimes;
};

// A screenshot at a moment of game time, the way a command line asks for a late state.
class GlSmokeAtATime : public GlSmoke {
 protected:
  GlSmokeAtATime() { shotTime = 1.5; }
};

TEST_F(GlSmoke, DrawsMeshesShadowParticlesTextDebugLinesAndInterface) {
  ASSERT_EQ(app.Run(World()), 0);
  EXPECT_EQ(app.FramesRun(), 120);
  const Image image = Screenshot();
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);

  // The GL backend counted exactly what the shared rules say for the frame it drew.
  engine::RenderStats expected;
  engine::AddSceneStats(scene->Frame(), expected);
  engine::AddUiStats(overlay, expected);
  EXPECT_EQ(app.Backend()->Stats(), expected);
  EXPECT_GE(expected.drawCalls, 6u);

  auto near = [](const glm::vec3& a, const Color& b, float tolerance) {
    return glm::all(glm::lessThan(glm::abs(a - glm::vec3(b.r, b.g, b.b)), glm::vec3(tolerance)));
  };
  const glm::vec3 sky = image.At({kWidth * 0.5f, kHeight - 5.0f});
  EXPECT_TRUE(near(sky, kSky, 0.02f)) << sky.r << " " << sky.g << " " << sky.b;

  const glm::vec3 box = image.At(OnScreen({0, 1.0f, 0}));  // the top face
  EXPECT_GT(box.r, 0.4f);
  EXPECT_LT(box.g, 0.2f);

  const glm::vec3 ball = image.At(OnScreen({-3, 0.5f, 4}));
  EXPECT_GT(ball.g, 2.0f * ball.r);

  const glm::vec3 lit = image.At(OnScreen({-1.5f, 0, 0}));
  const glm::vec3 shaded = image.At(OnScreen({1.0f, 0, 0}));  // in the box's shadow
  EXPECT_GT(lit.r, 0.6f);
  EXPECT_LT(shaded.r, lit.r * 0.6f) << "lit " << lit.r << ", shaded " << shaded.r;

  const glm::vec3 spark = image.At(OnScreen({3, 3, 4}));
  EXPECT_GT(spark.r, 0.8f);
  EXPECT_GT(spark.g, 0.7f);
  EXPECT_LT(spark.b, 0.5f);

  const engine::Bounds text = label->GetBounds();
  const glm::vec2 a = OnScreen(text.Min()), b = OnScreen(text.Max());
  int white = 0;
  for (int y = int(std::min(a.y, b.y)); y <= int(std::max(a.y, b.y)); ++y) {
    for (int x = int(std::min(a.x, b.x)); x <= int(std::max(a.x, b.x)); ++x) {
      const glm::vec3 c = image.At({float(x), float(y)});
      white += c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
    }
  }
  EXPECT_GT(white, 30) << "the label's glyphs";

  const glm::vec2 inBox = OnScreen({0, 0.5f, 0});
  int magenta = 0;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const glm::vec3 c = image.At(inBox + glm::vec2(dx, dy));
      magenta += c.r > 0.9f && c.g < 0.1f && c.b > 0.9f;
    }
  }
  EXPECT_GT(magenta, 0) << "the debug line inside the box";

  const glm::vec3 panel = image.At({35, 35});
  EXPECT_TRUE(near(panel, {0, 1, 0, 1}, 0.02f)) << panel.r << " " << panel.g << " " << panel.b;
}

// The frames before the one photographed are stepped but, for a few to show progress, not drawn;
// the shot is still of the first frame at or past the moment, and shows all that happened before
// it (the sparks emitted in the skipped frames).
TEST_F(GlSmokeAtATime, IsOfTheFirstFrameAtTheMomentWhileTheFramesBeforeAreOnlyStepped) {
  ASSERT_EQ(app.Run(World()), 0);
  ASSERT_FALSE(frameTimes.empty());
  const auto first =
      std::find_if(frameTimes.begin(), frameTimes.end(), [&](double t) { return t >= shotTime; });
  ASSERT_NE(first, frameTimes.end());
  EXPECT_EQ(first + 1, frameTimes.end()) << "the run went on past the moment";
  EXPECT_TRUE(lastDrawn);
  EXPECT_LT(drawnFrames, int(frameTimes.size()) / 3)
      << drawnFrames << " of " << frameTimes.size() << " drawn";

  const Image image = Screenshot();
  ASSERT_EQ(image.width, kWidth);
  const glm::vec3 spark = image.At(OnScreen({3, 3, 4}));
  EXPECT_GT(spark.r, 0.8f);
  EXPECT_LT(spark.b, 0.5f);
  const glm::vec3 box = image.At(OnScreen({0, 1.0f, 0}));
  EXPECT_GT(box.r, 0.4f);
}

// Each shadow setting draws with its own compiled form of the scene shader: the box's shadow on the
// ground is there with either filter and gone without shadows, and an unlit prop keeps its colour
// through light and shadow alike.
class GlSmokeShadowQuality : public GlSmoke, public ::testing::WithParamInterface<engine::ShadowQuality> {
 protected:
  void TearDown() override {
    engine::Application::SetShadowQuality(_previous);
    GlSmoke::TearDown();
  }
  engine::ShadowQuality _previous = engine::Application::shadowQuality();
};

TEST_P(GlSmokeShadowQuality, ShadowsFollowTheSettingAndUnlitPropsIgnoreTheLight) {
  engine::Application::SetShadowQuality(GetParam());
  constexpr Color kTile{0.2f, 0.6f, 0.9f, 1.0f};
  auto unlit = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
  unlit->SetColor("_Color", kTile);
  // In the box's shadow, where only a lit material would darken.
  Prop("Tile", engine::Primitives::Box(), {1.0f, 0.05f, -0.35f}, {0.3f, 0.1f, 0.3f}, unlit);
  ASSERT_EQ(app.Run(World()), 0);
  const Image image = Screenshot();
  const glm::vec3 lit = image.At(OnScreen({-1.5f, 0, 0}));
  const glm::vec3 shaded = image.At(OnScreen({1.0f, 0, 0}));
  if (GetParam() == engine::ShadowQuality::Disable) {
    EXPECT_NEAR(shaded.r, lit.r, 0.02f);
  } else {
    EXPECT_LT(shaded.r, lit.r * 0.6f) << "lit " << lit.r << ", shaded " << shaded.r;
  }
  const glm::vec3 tile = image.At(OnScreen({1.0f, 0.1f, -0.35f}));
  EXPECT_NEAR(tile.r, kTile.r, 0.02f);
  EXPECT_NEAR(tile.g, kTile.g, 0.02f);
  EXPECT_NEAR(tile.b, kTile.b, 0.02f);
}

std::string ShadowQualityName(const ::testing::TestParamInfo<engine::ShadowQuality>& info) {
  switch (info.param) {
    case engine::ShadowQuality::Disable:
      return "Off";
    case engine::ShadowQuality::HardOnly:
      return "Hard";
    case engine::ShadowQuality::All:
      break;
  }
  return "Soft";
}

INSTANTIATE_TEST_SUITE_P(Settings, GlSmokeShadowQuality,
                         ::testing::Values(engine::ShadowQuality::Disable, engine::ShadowQuality::HardOnly,
                                           engine::ShadowQuality::All),
                         ShadowQualityName);

}  // namespace
}  // namespace vowline::backends
