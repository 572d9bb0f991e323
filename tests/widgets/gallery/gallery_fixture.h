#pragma once
// The widget gallery scene in a headless world, as the game runs it: the kit's types registered, a
// tween runner for the widgets that tween, and an interface renderer building the draw list every
// frame, so every element's mesh is made too. Pages are found by their titles; touches go through
// the event system (ui_fixture.h).

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "platform/engine/engine_types.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_renderer.h"
#include "platform/tween/tween_runner.h"
#include "tests/platform/engine/ui/ui_fixture.h"
#include "widgets/gallery/gallery_page.h"
#include "widgets/gallery/widget_gallery.h"
#include "widgets/widget_types.h"

namespace vowline::widgets {

class GalleryTest : public engine::UiTest {
 protected:
  GalleryTest() : _tweens(std::make_unique<tween::TweenRunner>(World())) {
    engine::RegisterEngineTypes();
    RegisterWidgetTypes();
  }

  void SetUp() override {
    _ui = std::make_unique<engine::UiRenderer>(World());
    auto scene = engine::Resources::LoadTemplate("Scenes/Widgets");
    ASSERT_TRUE(scene);
    ASSERT_NE(World().Instantiate(*scene), nullptr);
    gallery = World().FindObjectOfType<WidgetGallery>();
    ASSERT_NE(gallery, nullptr);
    Step();
  }
  void TearDown() override {
    _ui.reset();
    _tweens.reset();
    UiTest::TearDown();
  }

  void Seconds(double s) { Step(static_cast<int>(s / kStep + 0.5)); }

  // The index of the page with `title`, or -1.
  int PageWith(const std::string& title) const {
    for (int i = 0; i < gallery->PageCount(); ++i) {
      if (gallery->Page(i)->title == title) return i;
    }
    return -1;
  }
  // Shows the page with `title` and returns its root (none, with a failure, when there is none).
  engine::Object* Show(const std::string& title) {
    const int index = PageWith(title);
    if (index < 0) {
      ADD_FAILURE() << "no page " << title;
      return nullptr;
    }
    gallery->ShowPage(index);
    Step();
    return &gallery->Page(index)->GetObject();
  }

  template <typename T>
  static T* Get(const engine::Object& page, const std::string& path) {
    const engine::Object* o = path.empty() ? &page : page.Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  static glm::vec2 CentreOf(const engine::Object& o) {
    const engine::Rect r = o.GetComponent<engine::RectTransform>()->ScreenRect();
    return {r.x + 0.5f * r.width, r.y + 0.5f * r.height};
  }
  // Taps the middle of the button at `path` under `page`.
  void TapButton(const engine::Object& page, const std::string& path) {
    const engine::Object* o = page.Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_NE(o->GetComponent<engine::Button>(), nullptr) << path;
    const glm::vec2 at = CentreOf(*o);
    Tap(at, at);
  }

  void ExpectCleanLog() {
    for (const engine::LogLine& line : log.Lines()) {
      EXPECT_LT(line.severity, engine::LogSeverity::Warning) << line.message;
    }
  }

  WidgetGallery* gallery = nullptr;

 private:
  std::unique_ptr<tween::TweenRunner> _tweens;
  std::unique_ptr<engine::UiRenderer> _ui;
};

}  // namespace vowline::widgets
