// The gallery scene as it ships: it loads with no warning, Next (tapped through the event system),
// Previous and the arrow keys page through it, every page runs its widgets for a few seconds cleanly,
// and each page's buttons drive its widget.

#include "widgets/gallery/widget_gallery.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine_types.h"
#include "platform/engine/input/input.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_renderer.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_runner.h"
#include "tests/platform/engine/ui/ui_fixture.h"
#include "widgets/currency_hud_widget.h"
#include "widgets/gallery/gallery_page.h"
#include "widgets/ui_particle_effect.h"
#include "widgets/widget_types.h"

namespace vowline::widgets {
namespace {

constexpr int kSecondsPerPage = 3;

class WidgetGalleryScene : public engine::UiTest {
 protected:
  WidgetGalleryScene() : _tweens(std::make_unique<tween::TweenRunner>(World())) {
    engine::RegisterEngineTypes();
    RegisterWidgetTypes();
    // After the fixture's own input step, so a key set here is new in the frame it is pressed.
    World().AddPhaseHook(engine::FramePhase::Input, [this] {
      if (_heldKey) engine::Input::SetKey(*std::exchange(_heldKey, std::nullopt), false);
      if (_pressKey) {
        engine::Input::SetKey(*_pressKey, true);
        _heldKey = std::exchange(_pressKey, std::nullopt);
      }
    });
  }

  void SetUp() override {
    // Draw lists are built every frame, as in a window, so every element's mesh is made too.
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

  glm::vec2 CentreOf(const engine::Component* c) {
    const engine::Rect r = c->GetObject().GetComponent<engine::RectTransform>()->ScreenRect();
    return {r.x + 0.5f * r.width, r.y + 0.5f * r.height};
  }
  void TapOn(const engine::Component* c) {
    ASSERT_NE(c, nullptr);
    const glm::vec2 at = CentreOf(c);
    Tap(at, at);
  }
  void PressKey(engine::Key key) {
    _pressKey = key;
    Step(2);
  }

  template <typename T>
  T* OnPage(int index) {
    GalleryPage* page = gallery->Page(index);
    return page ? page->GetObject().GetComponentInChildren<T>(true) : nullptr;
  }
  int PageWith(const std::string& title) {
    for (int i = 0; i < gallery->PageCount(); ++i) {
      if (gallery->Page(i)->title == title) return i;
    }
    return -1;
  }

  void ExpectShowing(int index) {
    ASSERT_EQ(gallery->CurrentPage(), index);
    for (int i = 0; i < gallery->PageCount(); ++i) {
      EXPECT_EQ(gallery->Page(i)->GetObject().ActiveInHierarchy(), i == index) << "page " << i;
    }
    EXPECT_EQ(gallery->titleText->text, gallery->Page(index)->title);
    EXPECT_EQ(gallery->pageCountText->text,
              std::to_string(index + 1) + " / " + std::to_string(gallery->PageCount()));
  }

  void ExpectCleanLog() {
    for (const engine::LogLine& line : log.Lines()) {
      EXPECT_LT(line.severity, engine::LogSeverity::Warning) << line.message;
    }
  }

  WidgetGallery* gallery = nullptr;

 private:
  std::unique_ptr<tween::TweenRunner> _tweens;  // as the app has, for the widgets that tween
  std::unique_ptr<engine::UiRenderer> _ui;
  std::optional<engine::Key> _pressKey;
  std::optional<engine::Key> _heldKey;
};

TEST_F(WidgetGalleryScene, NextStepsThroughEveryPageAndWrapsRound) {
  ASSERT_GE(gallery->PageCount(), 2);
  for (int i = 0; i < gallery->PageCount(); ++i) {
    SCOPED_TRACE(gallery->Page(i)->title);
    ExpectShowing(i);
    EXPECT_FALSE(gallery->Page(i)->title.empty());
    Seconds(kSecondsPerPage);
    TapOn(gallery->nextButton.Get());
  }
  ExpectShowing(0);
  ExpectCleanLog();
}

TEST_F(WidgetGalleryScene, PreviousAndTheArrowKeysPageBothWays) {
  const int last = gallery->PageCount() - 1;
  TapOn(gallery->previousButton.Get());
  ExpectShowing(last);
  PressKey(engine::Key::Right);
  ExpectShowing(0);
  PressKey(engine::Key::Right);
  ExpectShowing(1 % gallery->PageCount());
  PressKey(engine::Key::Left);
  ExpectShowing(0);
  gallery->ShowPage(last);
  ExpectShowing(last);
  ExpectCleanLog();
}

TEST_F(WidgetGalleryScene, AMissingPageIsRefusedAndChangesNothing) {
  for (int index : {-1, gallery->PageCount()}) {
    log.Clear();
    gallery->ShowPage(index);
    ExpectShowing(0);
    EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 1u) << index;
  }
}

TEST_F(WidgetGalleryScene, EveryPageNamesProbesOfItsOwn) {
  for (int i = 0; i < gallery->PageCount(); ++i) {
    const GalleryPage* page = gallery->Page(i);
    SCOPED_TRACE(page->title);
    EXPECT_FALSE(page->probes.empty());
    for (const engine::Ref<engine::Graphic>& probe : page->probes) {
      ASSERT_TRUE(probe);
      bool inside = false;
      for (const engine::Transform* t = &probe->GetObject().GetTransform(); t; t = t->Parent()) {
        inside = inside || &t->GetObject() == &page->GetObject();
      }
      EXPECT_TRUE(inside) << probe->GetObject().Path();
    }
  }
}

TEST_F(WidgetGalleryScene, TheCurrencyPageAddsCountsAndResetsFromItsButtons) {
  const int index = PageWith("Currency counter");
  ASSERT_GE(index, 0);
  gallery->ShowPage(index);
  auto* widget = OnPage<CurrencyHudWidget>(index);
  ASSERT_NE(widget, nullptr);
  const engine::Object& page = gallery->Page(index)->GetObject();
  Seconds(2.5);
  EXPECT_EQ(widget->CurrencyAmount(), 10) << "the page's own first addition";

  TapOn(page.Find("Buttons/AddButton")->GetComponent<engine::Button>());
  EXPECT_EQ(widget->ActiveParticleCount(), 5);
  Seconds(2.5);
  EXPECT_EQ(widget->CurrencyAmount(), 20);
  TapOn(page.Find("Buttons/BurstButton")->GetComponent<engine::Button>());
  EXPECT_EQ(widget->ActiveParticleCount(), widget->groupParticleCount);
  Seconds(2.5);
  EXPECT_EQ(widget->CurrencyAmount(), 120);
  TapOn(page.Find("Buttons/CountButton")->GetComponent<engine::Button>());
  Seconds(1.0);
  EXPECT_EQ(widget->CurrencyAmount(), 145);
  TapOn(page.Find("Buttons/ResetButton")->GetComponent<engine::Button>());
  EXPECT_EQ(widget->CurrencyAmount(), 0);
  EXPECT_EQ(widget->currencyAmountText->text, "0");

  // Leaving the page mid-flight lands the coins at once; coming back starts from there.
  TapOn(page.Find("Buttons/AddButton")->GetComponent<engine::Button>());
  gallery->ShowNextPage();
  EXPECT_EQ(widget->CurrencyAmount(), 10);
  ExpectCleanLog();
}

TEST_F(WidgetGalleryScene, TheParticlePageBurstsOnShowAndFromItsButtons) {
  const int index = PageWith("Interface particle effect");
  ASSERT_GE(index, 0);
  gallery->ShowPage(index);
  auto* effect = OnPage<UIParticleEffect>(index);
  ASSERT_NE(effect, nullptr);
  ASSERT_FALSE(effect->ParticleSystems().empty());
  const engine::Object& page = gallery->Page(index)->GetObject();
  EXPECT_TRUE(effect->IsPlayActive()) << "it plays when the page appears";
  Seconds(0.5);
  EXPECT_TRUE(effect->IsParticleEmitting());
  Seconds(1.5);
  EXPECT_FALSE(effect->IsPlayActive()) << "its duration is over";

  TapOn(page.Find("Stage/BurstButton")->GetComponent<engine::Button>());
  Seconds(0.5);
  EXPECT_TRUE(effect->IsParticleEmitting());
  TapOn(page.Find("StopButton")->GetComponent<engine::Button>());
  EXPECT_FALSE(effect->IsPlayActive());
  EXPECT_FALSE(effect->IsParticleEmitting());
  ExpectCleanLog();
}

}  // namespace
}  // namespace vowline::widgets
