// Plays an interface screen in a real window: a filled image, text, a button, a toggle and a few
// interface particles, clicked
// and dragged by mouse events pushed through SDL's own queue, so the whole path from the window to
// the event system is the one a player uses. Needs a display (run under xvfb-run); skipped without.

#include <algorithm>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backends/sdl/sdl_app.h"
#include "platform/engine/input/input.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/render_scene.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/ui/ui_particle_graphic.h"
#include "platform/engine/ui/ui_renderer.h"
#include "tests/backends/sdl/screenshot_image.h"
#include "tests/support/test_world.h"

namespace vowline::backends {
namespace {

// Runs a small canvas in the app's loop while a scripted mouse clicks and drags, then checks what
// the components reported and what the saved picture shows. SetUp opens the window first, builds
// the elements over it, and fills the script last. During the run the script logs touches and the
// subscribed handlers record clicks and toggle changes in the fixture. The test body reads these
// records and frame.png once Run has returned.
constexpr int kWindowWidth = 360;
constexpr int kWindowHeight = 640;

// Pushes mouse events on given frames (window coordinates, origin top-left, as SDL reports them)
// and records touch 0 as the engine saw it.
class MouseScript : public engine::Component {
 public:
  struct Step {
    std::int64_t frame;
    Uint32 type;
    int x;
    int y;
  };
  std::vector<Step> steps;
  Uint32 windowId = 0;
  std::vector<engine::Touch> seen;

 protected:
  void Update() override {
    // The touch is logged before this frame's steps are pushed, so a press sent on frame 60 can
    // appear in the log from the next Update at the earliest.
    if (engine::Input::touchCount() > 0) seen.push_back(engine::Input::GetTouch(0));
    for (const Step& s : steps) {
      // Frames must match exactly: a step whose frame has already passed is not sent.
      if (s.frame != engine::Time::frameCount()) continue;
      SDL_Event e{};
      e.type = s.type;
      if (s.type == SDL_MOUSEMOTION) {
        e.motion.windowID = windowId;
        e.motion.x = s.x;
        e.motion.y = s.y;
        e.motion.state = SDL_BUTTON_LMASK;
      } else {
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = s.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = s.x;
        e.button.y = s.y;
      }
      SDL_PushEvent(&e);
    }
  }
};

class WindowInterface : public testing::WorldTest {
 protected:
  void SetUp() override {
    SdlAppOptions options = TestWindowOptions(kWindowWidth, kWindowHeight, data.Path() / "frame.png", 120);
    // The skip returns from SetUp, but TearDown still runs, with scene and ui null.
    if (!app.Init(options)) GTEST_SKIP() << "no display with OpenGL 3.3 core";
    scene = std::make_unique<engine::RenderScene>(World());
    ui = std::make_unique<engine::UiRenderer>(World());
    World().CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    engine::Object& canvas = World().CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::CanvasScaler>();

    // The bar spans 0.1 to 0.9 of the width, so a fill of 0.5 ends at 0.1 + 0.5 * 0.8 = 0.5. The
    // test samples at 0.3 and 0.7, one on each side.
    auto& bar = Element(canvas, "Bar", {0.1f, 0.7f}, {0.9f, 0.8f}).AddComponent<engine::Image>();
    bar.color = {0.9f, 0.1f, 0.1f, 1};
    bar.type = engine::ImageType::Filled;
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.fillOrigin = 0;
    bar.fillAmount = 0.5f;

    auto& title = Element(canvas, "Title", {0.1f, 0.85f}, {0.9f, 0.95f}).AddComponent<engine::Text>();
    title.text = "VOWLINE";
    title.fontSize = 120;
    title.color = {1, 1, 1, 1};

    engine::Object& buttonObject = Element(canvas, "Button", {0.3f, 0.3f}, {0.7f, 0.4f});
    buttonObject.AddComponent<engine::Image>().color = {0.1f, 0.2f, 0.9f, 1};
    auto& button = buttonObject.AddComponent<engine::Button>();
    button.onClick.Subscribe([this] { ++clicks; });

    engine::Object& toggleObject = Element(canvas, "Toggle", {0.3f, 0.1f}, {0.7f, 0.2f});
    toggleObject.AddComponent<engine::Image>().color = {0.3f, 0.3f, 0.3f, 1};
    // Anchors are fractions of the parent, here the toggle, so the check covers 0.34 to 0.66 of
    // the window's width.
    auto& check = Element(toggleObject, "Check", {0.1f, 0.1f}, {0.9f, 0.9f}).AddComponent<engine::Image>();
    check.color = {0.1f, 0.9f, 0.1f, 1};
    toggle = &toggleObject.AddComponent<engine::Toggle>();
    toggle->graphic = engine::Ref<engine::Graphic>(&check);
    toggle->onValueChanged.Subscribe([this](bool on) { toggleValues.push_back(on); });

    // Big still particles stacked on the emitter's centre, drawn by the canvas.
    engine::Object& sparks = Element(canvas, "Sparks", {0.2f, 0.55f}, {0.2f, 0.55f});
    auto& system = sparks.AddComponent<engine::ParticleSystem>();
    system.Stop();
    // Zero speed and zero shape radius give the particles nothing to spread by, so the test can
    // look for them at one point.
    system.startSpeed = 0.0f;
    system.shapeRadius = 0.0f;
    system.startLifetime = 100.0f;
    system.startSize = 120.0f;
    system.startColor = {0.9f, 0.1f, 0.9f, 1};
    sparks.AddComponent<engine::UIParticleGraphic>();
    system.Emit(3);

    script = &World().CreateObject("Mouse").AddComponent<MouseScript>();
    script->windowId = SDL_GetWindowID(app.Window());
    const int bx = kWindowWidth / 2;
    // SDL counts y from the top and anchors count from the bottom: int(0.35 * 640) = 224, and 640
    // - 224 = 416 is the middle of the button. The toggle gives 640 - 96 = 544.
    const int by = kWindowHeight - int(0.35f * kWindowHeight);
    const int tx = kWindowWidth / 2;
    const int ty = kWindowHeight - int(0.15f * kWindowHeight);
    // The run has to last beyond frame 63 for the drag to finish. The drag stays near the top-left
    // corner, clear of the button and the toggle, so it adds no click.
    script->steps = {
        {20, SDL_MOUSEBUTTONDOWN, bx, by}, {22, SDL_MOUSEBUTTONUP, bx, by},
        {40, SDL_MOUSEBUTTONDOWN, tx, ty}, {42, SDL_MOUSEBUTTONUP, tx, ty},
        {60, SDL_MOUSEBUTTONDOWN, 20, 20}, {61, SDL_MOUSEMOTION, 30, 20},
        {62, SDL_MOUSEMOTION, 40, 25},     {63, SDL_MOUSEBUTTONUP, 40, 25},
    };
  }
  void TearDown() override {
    // Reverse of SetUp: the renderer and the scene were built on the world and go before its
    // teardown, and the window goes last.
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
  engine::Toggle* toggle = nullptr;
  MouseScript* script = nullptr;
  int clicks = 0;
  std::vector<bool> toggleValues;
};

TEST_F(WindowInterface, ClicksDragsAndDrawsTheCanvas) {
  ASSERT_EQ(app.Run(World()), 0);
  EXPECT_EQ(clicks, 1) << "one press and release on the button is one click";
  // One click reports one value. It is false because the toggle starts out on, a state SetUp
  // leaves at its default.
  EXPECT_EQ(toggleValues, (std::vector<bool>{false}));

  // The drag: began at (20, 620) in engine pixels, then moved by (10, 0) and (10, -5).
  std::vector<glm::vec2> deltas;
  std::vector<engine::TouchPhase> phases;
  for (const engine::Touch& t : script->seen) {
    // In engine pixels the clicks lie at y = 224 and y = 96, while the drag stays between 615 and
    // 620.
    if (t.position.x < 15.0f || t.position.y < 600.0f) continue;  // the clicks further down
    deltas.push_back(t.deltaPosition);
    phases.push_back(t.phase);
  }
  // Guards the indexing below: a press, two moves and a release make four entries.
  ASSERT_GE(deltas.size(), 4u);
  EXPECT_EQ(phases.front(), engine::TouchPhase::Began);
  EXPECT_EQ(deltas[1], glm::vec2(10, 0));
  // Moving down from 20 to 25 in SDL's y is 620 to 615 in the engine's, hence the minus.
  EXPECT_EQ(deltas[2], glm::vec2(10, -5));
  EXPECT_EQ(phases.back(), engine::TouchPhase::Ended);

  const ScreenshotImage image = ScreenshotImage::Load(data.Path() / "frame.png");
  ASSERT_GT(image.width, 0);
  const glm::vec3 filled = image.AtFraction(0.3f, 0.75f);
  const glm::vec3 unfilled = image.AtFraction(0.7f, 0.75f);
  EXPECT_GT(filled.r, 0.8f);
  EXPECT_LT(filled.g, 0.2f);
  EXPECT_LT(unfilled.r - unfilled.g, 0.2f) << "the bar is filled halfway from the left";
  const glm::vec3 buttonPixel = image.AtFraction(0.5f, 0.33f);
  EXPECT_GT(buttonPixel.b, 0.7f);
  const glm::vec3 checkPixel = image.AtFraction(0.5f, 0.15f);
  // A visible check would give a green near 0.9; the toggle's own grey has 0.3.
  EXPECT_LT(checkPixel.g, 0.5f) << "the check mark fades out once the toggle is off";
  const glm::vec3 sparkPixel = image.AtFraction(0.2f, 0.55f);
  EXPECT_GT(sparkPixel.r, 0.7f);
  EXPECT_LT(sparkPixel.g, 0.3f);
  EXPECT_GT(sparkPixel.b, 0.7f) << "the particles are drawn in the canvas";
  bool sawText = false;
  // Glyph positions depend on the font, so the title's area is scanned in steps of 1.8 by 3.2
  // pixels until one near-white pixel turns up.
  for (float fx = 0.1f; fx < 0.9f && !sawText; fx += 0.005f) {
    for (float fy = 0.86f; fy < 0.94f && !sawText; fy += 0.005f) {
      const glm::vec3 p = image.AtFraction(fx, fy);
      sawText = p.r > 0.8f && p.g > 0.8f && p.b > 0.8f;
    }
  }
  EXPECT_TRUE(sawText) << "white title glyphs";
}

}  // namespace
}  // namespace vowline::backends
