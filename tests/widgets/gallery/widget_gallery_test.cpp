// The gallery scene as it ships: it loads with no warning, Next (tapped through the event system),
// Previous and the arrow keys page through it, every page runs its widgets for a few seconds cleanly,
// and each page's buttons drive its widget.
//
// The countdown page's wall clock is fixed for its test, so what it shows does not hang on when the
// test runs.

#include "widgets/gallery/widget_gallery.h"
#include "tests/widgets/gallery/gallery_fixture.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine_types.h"
#include "platform/engine/input/input.h"
#include "platform/engine/local_clock.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_renderer.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_runner.h"
#include "tests/platform/engine/ui/ui_fixture.h"
#include "widgets/countdown/countdown_clock_widget.h"
#include "widgets/countdown/countdown_image_widget.h"
#include "widgets/countdown/countdown_real_clock_widget.h"
#include "widgets/countdown/countdown_text_widget.h"
#include "widgets/currency_hud_widget.h"
#include "widgets/gallery/gallery_page.h"
#include "widgets/tutorial/tutorial_drag_drop_widget.h"
#include "widgets/tutorial/tutorial_eight_widget.h"
#include "widgets/tutorial/tutorial_hold_widget.h"
#include "widgets/tutorial/tutorial_slider_widget.h"
#include "widgets/tutorial/tutorial_swipe_widget.h"
#include "widgets/tutorial/tutorial_tap_widget.h"
#include "widgets/ui_particle_effect.h"
#include "widgets/widget_types.h"

namespace vowline::widgets {
namespace {

// Walks the whole gallery by button, arrow key and direct call, then works the currency, particle,
// countdown and hand pages one at a time. Touches go out at once through the tap helpers, while a
// key press is left as a request that a hook applies in the input phase of the next frame. Page
// tests find their page by title, take its widgets by type or path, and step time between taps.
// The wall clock is shared by the process, so the countdown test freezes it through a guard
// object.
constexpr int kSecondsPerPage = 3;

class WidgetGalleryScene : public GalleryTest {
 protected:
  WidgetGalleryScene() {
    // After the fixture's own input step, so a key set here is new in the frame it is pressed.
    World().AddPhaseHook(engine::FramePhase::Input, [this] {
      // The release comes before the press. The other way round, a key pressed in this frame would
      // be let go in the same frame and its press lost. The exchange also clears the request, so
      // the release is sent once.
      if (_heldKey) engine::Input::SetKey(*std::exchange(_heldKey, std::nullopt), false);
      if (_pressKey) {
        engine::Input::SetKey(*_pressKey, true);
        // Hands the key on to the next frame's release.
        _heldKey = std::exchange(_pressKey, std::nullopt);
      }
    });
  }

  // Takes a null component as a failure, so the lookups can be passed in unchecked. The assert
  // leaves just this helper; the calling test runs on.
  void TapOn(const engine::Component* c) {
    ASSERT_NE(c, nullptr);
    const glm::vec2 at = CentreOf(c->GetObject());
    Tap(at, at);
  }
  // Two frames make a whole press: the hook puts the key down in the first and lets it go in the
  // second. That way a second press of the same key is new again.
  void PressKey(engine::Key key) {
    _pressKey = key;
    Step(2);
  }

  template <typename T>
  T* OnPage(int index) {
    // The search must reach inactive objects as well, because the hand tests look their widgets up
    // again after Stop has hidden them.
    GalleryPage* page = gallery->Page(index);
    return page ? page->GetObject().GetComponentInChildren<T>(true) : nullptr;
  }

  // Checks that the page is the single active one and that the header agrees with it. The counter
  // counts from 1, so index 0 of 8 pages reads "1 / 8".
  void ExpectShowing(int index) {
    ASSERT_EQ(gallery->CurrentPage(), index);
    for (int i = 0; i < gallery->PageCount(); ++i) {
      EXPECT_EQ(gallery->Page(i)->GetObject().ActiveInHierarchy(), i == index) << "page " << i;
    }
    EXPECT_EQ(gallery->titleText->text, gallery->Page(index)->title);
    EXPECT_EQ(gallery->pageCountText->text,
              std::to_string(index + 1) + " / " + std::to_string(gallery->PageCount()));
  }

  // Gives null both for a wrong path and for an object without a button; TapOn turns either into a
  // failure.
  engine::Button* ButtonAt(int page, const char* path) {
    const engine::Object* o = gallery->Page(page)->GetObject().Find(path);
    return o ? o->GetComponent<engine::Button>() : nullptr;
  }

 private:
  std::optional<engine::Key> _pressKey;
  std::optional<engine::Key> _heldKey;
};

TEST_F(WidgetGalleryScene, NextStepsThroughEveryPageAndWrapsRound) {
  // With a single page, Next would lead back to it and the test would show nothing.
  ASSERT_GE(gallery->PageCount(), 2);
  // As many taps as there are pages come full circle: with 3 pages the loop sees 0, 1 and 2, and
  // the last tap leads to 0.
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
  // From the first page, Previous has to wrap to the last; Right then wraps the other way.
  TapOn(gallery->previousButton.Get());
  ExpectShowing(last);
  PressKey(engine::Key::Right);
  ExpectShowing(0);
  PressKey(engine::Key::Right);
  // Page 1, or page 0 should the gallery hold just one page.
  ExpectShowing(1 % gallery->PageCount());
  PressKey(engine::Key::Left);
  ExpectShowing(0);
  gallery->ShowPage(last);
  ExpectShowing(last);
  ExpectCleanLog();
}

TEST_F(WidgetGalleryScene, AMissingPageIsRefusedAndChangesNothing) {
  // One index below the range and one just past its end.
  for (int index : {-1, gallery->PageCount()}) {
    // Emptied for each index, so the count below belongs to this refusal alone. A warning is
    // expected here, which is why the test has no clean-log check.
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
      // An unset probe ends the test here, because the walk below dereferences it.
      ASSERT_TRUE(probe);
      bool inside = false;
      // Climbs from the probe through its parents until there are none left; meeting the page's
      // root on the way means the probe belongs to this page. The root itself would count too.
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
  // The waits let the coins land. The amounts then run 10, 20, 120 and 145, as Add gives 10, Burst
  // 100 and Count 25.
  Seconds(2.5);
  EXPECT_EQ(widget->CurrencyAmount(), 10) << "the page's own first addition";

  TapOn(page.Find("Buttons/AddButton")->GetComponent<engine::Button>());
  // Read straight after the tap, while the coins are still flying. Five coins carry the 10, so the
  // number of coins is not the amount.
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
  // No time is stepped after the tap, so the reset has to take effect at once and not count down.
  EXPECT_EQ(widget->CurrencyAmount(), 0);
  EXPECT_EQ(widget->currencyAmountText->text, "0");

  // Leaving the page mid-flight lands the coins at once; coming back starts from there.
  TapOn(page.Find("Buttons/AddButton")->GetComponent<engine::Button>());
  gallery->ShowNextPage();
  // Read with no wait after leaving, and from a widget on a page now hidden, so the flight must be
  // settled by the page change itself.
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
  // No time has been stepped since the page was shown, so the effect must start with the showing
  // and not in some later update.
  EXPECT_TRUE(effect->IsPlayActive()) << "it plays when the page appears";
  Seconds(0.5);
  EXPECT_TRUE(effect->IsParticleEmitting());
  // Two seconds in all since the showing, which has to cover the effect's duration.
  Seconds(1.5);
  EXPECT_FALSE(effect->IsPlayActive()) << "its duration is over";

  TapOn(page.Find("Stage/BurstButton")->GetComponent<engine::Button>());
  Seconds(0.5);
  EXPECT_TRUE(effect->IsParticleEmitting());
  // Stopped half a second in, while the check above still sees it emitting, so the end is the
  // button's doing and not the duration's.
  TapOn(page.Find("StopButton")->GetComponent<engine::Button>());
  EXPECT_FALSE(effect->IsPlayActive());
  EXPECT_FALSE(effect->IsParticleEmitting());
  ExpectCleanLog();
}

// Holds the process-wide local clock still for as long as it lives. Going back to the device clock
// in the destructor keeps later tests unaffected even when an assert returns early.
struct FixedLocalClock {
  explicit FixedLocalClock(std::int64_t ticks) { engine::LocalClock::SetFixed(ticks); }
  ~FixedLocalClock() { engine::LocalClock::UseDevice(); }
};

TEST_F(WidgetGalleryScene, TheCountdownPageStartsEachCountdownAndRunsThemToTheirEnds) {
  // 2024-03-09 22:50, so the wall-clock countdown ends past midnight.
  const FixedLocalClock fixed(utilities::DateTime::FromCivil(2024, 3, 9, 22, 50)->Ticks());
  const int index = PageWith("Countdowns");
  ASSERT_GE(index, 0);
  // The clock is frozen before this line because the page starts its countdowns on showing, and
  // the wall-clock one takes its end from the time it reads then.
  gallery->ShowPage(index);
  auto* clock = OnPage<CountdownClockWidget>(index);
  auto* picture = OnPage<CountdownImageWidget>(index);
  auto* realClock = OnPage<CountdownRealClockWidget>(index);
  const engine::Object& page = gallery->Page(index)->GetObject();
  auto* shortText = page.Find("Text/Short")->GetComponent<CountdownTextWidget>();
  auto* longText = page.Find("Text/Long")->GetComponent<CountdownTextWidget>();
  ASSERT_TRUE(clock && picture && realClock && shortText && longText);
  // One counter serves all five countdowns, so its value tells how many have ended so far.
  int finishes = 0;
  for (engine::Event<>* e :
       {&clock->OnCountdownFinished, &shortText->OnCountdownFinished, &longText->OnCountdownFinished,
        &picture->OnCountdownFinished, &realClock->OnCountdownFinished}) {
    e->Subscribe([&finishes] { ++finishes; });
  }

  Seconds(0.5);  // the page starts every countdown by itself
  EXPECT_TRUE(clock->IsCountdownActive());
  // Half a second has gone, so a part second is shown rounded up: 9.5 reads 10, and 124.5 on the
  // long text reads 02:05.
  EXPECT_EQ(clock->timerText->text, "10");
  EXPECT_EQ(longText->GetObject().GetComponent<engine::Text>()->text, "02:05");
  EXPECT_TRUE(picture->IsRunning());
  EXPECT_EQ(realClock->timerText->text, "01:30");
  EXPECT_FLOAT_EQ(realClock->fillImage->fillAmount, 0.75f);

  // Each button starts its own countdown again from the top.
  Seconds(2.0);
  TapOn(ButtonAt(index, "Clock/Button"));
  TapOn(ButtonAt(index, "Text/Button"));
  TapOn(ButtonAt(index, "Picture/Button"));
  // The frozen clock moves by such calls alone. After 20 minutes the countdown would read 01:10,
  // so the 01:30 below proves that its button started it again.
  engine::LocalClock::Advance(std::chrono::minutes(20));
  TapOn(ButtonAt(index, "RealClock/Button"));
  Step();
  // The slack covers the frames spent tapping the other buttons after this one.
  EXPECT_NEAR(clock->TimeLeft(), 10.0f, 0.2f);
  EXPECT_NEAR(shortText->TimeLeft(), 10.0f, 0.2f);
  // The pictures are held in ascending order and shown from the back, so the last sprite marks a
  // fresh start.
  EXPECT_EQ(picture->image()->sprite, picture->numberSprites.back());
  EXPECT_EQ(realClock->timerText->text, "01:30");
  // The restarts must not count as finishes.
  EXPECT_EQ(finishes, 0);

  Seconds(10.5);
  EXPECT_FALSE(clock->IsCountdownActive());
  EXPECT_EQ(clock->timerText->text, "0");
  EXPECT_FALSE(shortText->IsCountdownActive());
  EXPECT_FALSE(picture->IsRunning());
  EXPECT_FALSE(picture->image()->Enabled()) << "the pictures hide when they are done";
  // The clock, the short text and the pictures lasted ten seconds; the long text and the wall
  // clock are still running.
  EXPECT_EQ(finishes, 3);
  // With the 10.5 seconds above this makes 125.5 since the restart, just past the long text's 125.
  Seconds(115.0);
  EXPECT_FALSE(longText->IsCountdownActive());
  EXPECT_EQ(longText->GetObject().GetComponent<engine::Text>()->text, "00:00");
  EXPECT_EQ(finishes, 4);

  // The two minutes stepped above did not move the wall clock, so its whole 90 minutes are still
  // to go; the extra second takes it past the end. The step after it lets the widget read the new
  // time.
  engine::LocalClock::Advance(std::chrono::minutes(90) + std::chrono::seconds(1));
  Step();
  EXPECT_FALSE(realClock->IsCountdownActive());
  EXPECT_EQ(realClock->timerText->text, "00:00");
  EXPECT_EQ(finishes, 5);
  ExpectCleanLog();
}

// The hands of a page loop while it is shown; Stop puts them away and Restart starts them afresh.
template <typename Hand>
void ExpectLooping(Hand* hand, bool looping) {
  // Callers pass lookups straight in, so a hand missing from the page fails here.
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->GetObject().ActiveInHierarchy(), looping);
  // Decided when compiled: a hand type without a TutorialSequence is checked for being active and
  // nothing more, and the template still builds for it.
  if constexpr (requires { hand->TutorialSequence(); }) {
    EXPECT_EQ(hand->TutorialSequence().IsActive(), looping);
    if (looping) {
      // Being active is not enough: a sequence stuck in its first run would pass that, so one
      // finished loop is asked for as well.
      EXPECT_GE(hand->TutorialSequence().CompletedLoops(), 1);
    }
  }
}

TEST_F(WidgetGalleryScene, TheHandPagesLoopEveryHandAndStopAndRestartFromTheirButtons) {
  for (const char* title : {"Hands: tap, hold, swipe", "Hands: slide, eight, drop"}) {
    SCOPED_TRACE(title);
    const int index = PageWith(title);
    ASSERT_GE(index, 0);
    gallery->ShowPage(index);
    Seconds(6.0);  // a full loop of every hand on the page
    const auto expectAll = [&](bool looping) {
      // The two pages hold different hand types, and asking a page for a hand it lacks would fail,
      // so the title picks the set.
      if (index == PageWith("Hands: tap, hold, swipe")) {
        ExpectLooping(OnPage<TutorialTapWidget>(index), looping);
        ExpectLooping(OnPage<TutorialHoldWidget>(index), looping);
        ExpectLooping(OnPage<TutorialSwipeWidget>(index), looping);
      } else {
        ExpectLooping(OnPage<TutorialSliderWidget>(index), looping);
        ExpectLooping(OnPage<TutorialEightWidget>(index), looping);
        ExpectLooping(OnPage<TutorialDragDropWidget>(index), looping);
      }
    };
    expectAll(true);
    TapOn(ButtonAt(index, "StopButton"));
    Step();
    expectAll(false);
    TapOn(ButtonAt(index, "RestartButton"));
    // The restarted hands need time for a loop again, since the check that follows asks for a
    // finished one.
    Seconds(6.0);
    expectAll(true);
  }
  ExpectCleanLog();
}

TEST_F(WidgetGalleryScene, TheDragHandCarriesItsTouchOntoTheDropTarget) {
  const int index = PageWith("Hands: slide, eight, drop");
  ASSERT_GE(index, 0);
  gallery->ShowPage(index);
  auto* drag = OnPage<TutorialDragDropWidget>(index);
  ASSERT_NE(drag, nullptr);
  const glm::vec3 target = drag->dropTarget->GetObject().GetTransform().LocalPosition();
  // Without this distance, a hand that stayed where it pressed could pass the position checks
  // below.
  ASSERT_GT(target.x, 100.0f) << "the target sits apart from where the hand presses";
  // Pressed after 0.35 of the pause and the tap, moved after a further 0.15 of it and the move.
  Seconds(0.35 * drag->pauseTime + drag->tapAnimationTime + 0.15 * drag->pauseTime + drag->moveAnimationTime +
          0.1);
  // The wait ends a tenth of a second after the move. With a pause of 1, a tap of 0.3 and a move
  // of 1 it comes to 0.35 + 0.3 + 0.15 + 1 + 0.1 = 1.9 seconds, when the hand has arrived and not
  // yet let go. Changing the sequence's pauses means changing this sum.
  const glm::vec3 finger = drag->handImage->GetObject().GetTransform().LocalPosition();
  EXPECT_NEAR(finger.x, target.x, 1.0f);
  EXPECT_NEAR(finger.y, target.y, 1.0f);
  // Compared exactly, so the ring must take the hand's own position and not run a movement of its
  // own.
  EXPECT_EQ(drag->tapImage->GetObject().GetTransform().LocalPosition(), finger)
      << "the ring follows the hand";
  EXPECT_GT(drag->tapImage->color.a, 0.5f) << "still pressed over the target";
  ExpectCleanLog();
}

}  // namespace
}  // namespace vowline::widgets
