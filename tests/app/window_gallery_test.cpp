// The widget gallery in a window at two phone sizes: every page is photographed once it has run for
// a moment, and each photograph must show the page's probes (GalleryPage::probes, read from the
// scene) and its title in the title bar; Next, tapped like a finger would, leads through the pages and
// round to the first, and Previous from there to the last. Needs a display (run under xvfb-run);
// skipped without.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/composition.h"
#include "platform/backends/sdl/sdl_app.h"
#include "platform/engine/application.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "tests/backends/sdl/screen_probe.h"
#include "tests/backends/sdl/screenshot_image.h"
#include "tests/backends/sdl/window_test_support.h"
#include "tests/support/test_world.h"
#include "widgets/gallery/widget_gallery.h"

namespace vowline::app {
namespace {
namespace gallery_window {

using backends::Centre;
using backends::ShareShowing;
using Probe = backends::ScreenProbe;

constexpr double kFrameStep = 1.0 / 30.0;
// A page is photographed this long after it appears: its demonstration is under way by then.
constexpr std::int64_t kShowFrames = 27;
constexpr std::int64_t kMaxFrames = 600;

struct WindowSize {
  const char* name;
  int width;
  int height;
};
void PrintTo(const WindowSize& size, std::ostream* os) { *os << size.name; }

struct Shot {
  int page = -1;
  std::string title;
  std::filesystem::path file;
  std::vector<Probe> probes;
};

Probe ProbeOf(const engine::Graphic& graphic) {
  const auto* rect = graphic.GetObject().GetComponent<engine::RectTransform>();
  return Probe{graphic.GetObject().Path(), rect ? rect->ScreenRect() : engine::Rect{}, graphic.color,
               dynamic_cast<const engine::Text*>(&graphic) != nullptr};
}

class WidgetGalleryInAWindow : public testing::WorldTest, public ::testing::WithParamInterface<WindowSize> {
 protected:
  WidgetGalleryInAWindow() { RegisterAllTypes(); }

  void SetUp() override {
    backends::SdlAppOptions options = backends::TestWindowOptions(GetParam().width, GetParam().height, {}, 0);
    options.fixedStep = kFrameStep;
    options.maxFrames = kMaxFrames;
    options.drawFrame = [this](std::int64_t frame) { return frame == _shotFrame; };
    options.onFrame = [this](std::int64_t frame, bool drawn) { OnFrame(frame, drawn); };
    if (!app.Init(options)) GTEST_SKIP() << "no display with OpenGL 3.3 core";
    services = std::make_unique<WorldServices>(World(), panel);
  }

  void TearDown() override {
    services.reset();
    WorldTest::TearDown();
    app.Shutdown();
    engine::Application::ResetForTests();
  }

  // Photographs each page kShowFrames after it appears and then taps Next; once Next has come back
  // to the first page, taps Previous, and quits when that has shown the last page.
  void OnFrame(std::int64_t frame, bool drawn) {
    if (_tapFrame >= 0 && frame == _tapFrame) PushMouse(SDL_MOUSEBUTTONDOWN, _tapAt);
    if (_tapFrame >= 0 && frame == _tapFrame + 1) PushMouse(SDL_MOUSEBUTTONUP, _tapAt);
    if (!gallery) return;
    const int page = gallery->CurrentPage();
    if (page != _lastPage) {
      pagesSeen.push_back(page);
      _lastPage = page;
      _shotFrame = frame + kShowFrames;
      const bool round = pagesSeen.size() == std::size_t(gallery->PageCount()) + 1;
      if (pagesSeen.size() > std::size_t(gallery->PageCount()) + 1) {
        engine::Application::Quit();
      } else if (round) {
        Tap(*gallery->previousButton, frame + 2);
      }
      return;
    }
    if (!drawn || frame != _shotFrame || shots.size() >= std::size_t(gallery->PageCount())) return;
    Shot& shot = shots.emplace_back();
    shot.page = page;
    shot.title = gallery->titleText->text;
    shot.file = ShotFolder() / (std::string(GetParam().name) + "-" + std::to_string(page + 1) + ".png");
    if (const widgets::GalleryPage* p = gallery->Page(page)) {
      EXPECT_FALSE(p->probes.empty()) << p->title << " names no probes";
      for (const engine::Ref<engine::Graphic>& probe : p->probes) {
        if (probe) shot.probes.push_back(ProbeOf(*probe));
      }
    }
    shot.probes.push_back(ProbeOf(*gallery->titleText));
    app.WriteScreenshot(shot.file);
    Tap(*gallery->nextButton, frame + 1);
  }

  void Tap(const engine::Component& target, std::int64_t frame) {
    _tapAt = Centre(target.GetObject().GetComponent<engine::RectTransform>()->ScreenRect());
    _tapFrame = frame;
  }

  void PushMouse(Uint32 type, glm::vec2 screen) { backends::PushMouseButton(app.Window(), type, screen); }

  std::filesystem::path ShotFolder() const { return backends::ShotFolder(data.Path()); }

  backends::SdlApp app;
  options::OptionsPanel panel;
  std::unique_ptr<WorldServices> services;
  widgets::WidgetGallery* gallery = nullptr;
  std::vector<int> pagesSeen;
  std::vector<Shot> shots;

 private:
  int _lastPage = -1;
  std::int64_t _shotFrame = -1;
  std::int64_t _tapFrame = -1;
  glm::vec2 _tapAt{0.0f};
};

TEST_P(WidgetGalleryInAWindow, ShowsEveryPageAndPagesBothWays) {
  services->BeforeFirstSceneLoad();
  auto scene = engine::Resources::LoadTemplate("Scenes/Widgets");
  ASSERT_TRUE(scene);
  ASSERT_NE(World().Instantiate(*scene), nullptr);
  gallery = World().FindObjectOfType<widgets::WidgetGallery>();
  ASSERT_NE(gallery, nullptr);
  ASSERT_EQ(app.Run(World()), 0);

  const int count = gallery->PageCount();
  std::vector<int> expected;
  for (int i = 0; i < count; ++i) expected.push_back(i);
  expected.push_back(0);          // Next on the last page
  expected.push_back(count - 1);  // Previous on the first
  EXPECT_EQ(pagesSeen, expected);

  ASSERT_EQ(shots.size(), std::size_t(count));
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.file.filename().string());
    EXPECT_EQ(shot.title, gallery->Page(shot.page)->title);
    const backends::ScreenshotImage image = backends::ScreenshotImage::Load(shot.file);
    ASSERT_GT(image.width, 0) << shot.file;
    for (const Probe& probe : shot.probes) {
      EXPECT_GE(ShareShowing(image, probe), probe.glyphs ? 1.0f : 0.6f)
          << probe.what << " should show its colour (" << probe.colour.r << ", " << probe.colour.g << ", "
          << probe.colour.b << ")";
    }
  }
  for (const engine::LogLine& line : log.Lines()) {
    EXPECT_LT(line.severity, engine::LogSeverity::Warning) << line.message;
  }
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, WidgetGalleryInAWindow,
                         ::testing::Values(WindowSize{"Portrait9x16", 720, 1280},
                                           WindowSize{"Tall9x20", 1080, 2400}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace gallery_window
}  // namespace
}  // namespace vowline::app
