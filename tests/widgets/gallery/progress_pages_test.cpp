// The progress pages of the gallery scene: each page's widget runs its animations to their end from
// the page's own buttons (tapped through the event system) and by touch, with no warning or error.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/engine_types.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_renderer.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_runner.h"
#include "tests/widgets/gallery/gallery_fixture.h"
#include "widgets/gallery/gallery_page.h"
#include "widgets/gallery/stage_progress_page_driver.h"
#include "widgets/gallery/star_progress_page_driver.h"
#include "widgets/gallery/widget_gallery.h"
#include "widgets/progress/generic_progress_bar.h"
#include "widgets/progress/stage_progress_widget.h"
#include "widgets/progress/star_progress_widget.h"
#include "widgets/progress/unlock_progress_widget.h"
#include "widgets/widget_types.h"

namespace vowline::widgets {
namespace {

// Plays the star, stage, unlock and plain bar pages from one settled state to the next. A test
// taps a page button, looks mid-animation where that matters, steps time past the end, then
// compares the widget's numbers with the texts the page shows beside it. Each test is one running
// story in which a tap starts from what the last one left, so reordering taps changes the expected
// values. Small helpers reduce the stars to a list of fills and compare colours with a tolerance.
class ProgressPages : public GalleryTest {
 protected:
  static engine::Rect ScreenRectOf(const engine::Object& o) {
    return o.GetComponent<engine::RectTransform>()->ScreenRect();
  }
};

// A star without a fill image reads as -1, which matches no expected fill, so it shows up as a
// failed comparison and not a null dereference.
std::vector<float> Fills(const StarProgressWidget& stars) {
  std::vector<float> fills;
  for (const StarItem& item : stars.starItems)
    fills.push_back(item.fillImage ? item.fillImage->fillAmount : -1.0f);
  return fills;
}

// Channels are compared one by one within a hundred-thousandth, since a blended colour can miss
// its end by rounding.
void ExpectColor(const engine::Color& actual, const engine::Color& expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f);
  EXPECT_NEAR(actual.g, expected.g, 1e-5f);
  EXPECT_NEAR(actual.b, expected.b, 1e-5f);
  EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST_F(ProgressPages, TheStarPagePlaysEachScoreToItsEndAndResets) {
  const engine::Object* page = Show("Star progress");
  ASSERT_NE(page, nullptr);
  auto* stars = Get<StarProgressWidget>(*page, "Card/Stars");
  auto* driver = Get<StarProgressPageDriver>(*page, "");
  ASSERT_NE(stars, nullptr);
  ASSERT_NE(driver, nullptr);
  // The expected lists below hold three fills, so another star count stops the test here.
  ASSERT_EQ(stars->starItems.size(), 3u);
  auto* status = Get<engine::Text>(*page, "Card/Status");

  // The page's own demo: three stars.
  Seconds(4.0);
  EXPECT_FALSE(driver->IsPlaying());
  EXPECT_EQ(Fills(*stars), (std::vector<float>{1, 1, 1}));
  EXPECT_EQ(status->text, "3 stars");

  struct Case {
    int stars;
    std::vector<float> fills;
    const char* status;
  };
  // The scores run 1, 0, 2, 3 after the demo's full three, going down as well as up, so a play has
  // to clear what the last one filled.
  for (const Case& c : {Case{1, {1, 0, 0}, "1 star"}, Case{0, {0, 0, 0}, "0 stars"},
                        Case{2, {1, 1, 0}, "2 stars"}, Case{3, {1, 1, 1}, "3 stars"}}) {
    SCOPED_TRACE(c.stars);
    TapButton(*page, "Buttons/Play" + std::to_string(c.stars) + "Button");
    // A score of 0 may be over before it is ever seen playing; for the others, not playing is
    // accepted just when the stars are already filled.
    EXPECT_TRUE(driver->IsPlaying() || c.stars == 0 || stars->FilledStarCount() == c.stars);
    // A press mid-play is refused: the play runs on to its own end.
    if (driver->IsPlaying()) {
      // Either press, if taken, would leave the stars empty, and the fills checked below for 1, 2
      // and 3 would fail.
      TapButton(*page, "Buttons/Play0Button");
      TapButton(*page, "Buttons/ResetButton");
    }
    Seconds(3.0);
    EXPECT_FALSE(driver->IsPlaying());
    EXPECT_EQ(Fills(*stars), c.fills);
    EXPECT_EQ(status->text, c.status);
    for (const StarItem& item : stars->starItems) {
      // Unfilled stars must finish their entrance too, fully opaque and at full size, so the check
      // covers the whole row.
      EXPECT_FLOAT_EQ(item.canvasGroup->alpha, 1.0f);
      EXPECT_NEAR(item.parentTransform->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    }
  }
  TapButton(*page, "Buttons/ResetButton");
  EXPECT_EQ(Fills(*stars), (std::vector<float>{0, 0, 0}));
  // A reset also hides the stars, unlike a score of 0, which leaves empty stars in view.
  for (const StarItem& item : stars->starItems) EXPECT_FLOAT_EQ(item.canvasGroup->alpha, 0.0f);
  ExpectCleanLog();
}

TEST_F(ProgressPages, TheStagePagePassesEveryStageThenRestarts) {
  const engine::Object* page = Show("Stage progress");
  ASSERT_NE(page, nullptr);
  auto* stages = Get<StageProgressWidget>(*page, "Card/Stages");
  auto* driver = Get<StageProgressPageDriver>(*page, "");
  ASSERT_NE(stages, nullptr);
  ASSERT_NE(driver, nullptr);
  auto* status = Get<engine::Text>(*page, "Card/Status");
  auto* pass = Get<engine::Button>(*page, "Buttons/PassButton");
  // The number of stages comes from the page's icons, so the loops below follow the scene when a
  // stage is added.
  const int total = static_cast<int>(driver->stageIcons.size());
  ASSERT_GE(total, 4);
  EXPECT_EQ(stages->TotalItemCount, total);
  EXPECT_EQ(stages->ActiveItemIndex, driver->startStage);
  // startStage counts from 0 and the text from 1, so this literal pins the page's starting index
  // at 1.
  EXPECT_EQ(status->text, "Stage 2 of " + std::to_string(total));
  for (int i = 0; i < total; ++i) {
    EXPECT_NE(stages->Knobs()[static_cast<std::size_t>(i)]->iconImage->sprite, nullptr) << i;
  }

  // The stages before the start count as passed. From index 1 with 5 stages, the first tap brings
  // the count to 2 and four taps reach 5.
  for (int passed = driver->startStage + 1; passed <= total; ++passed) {
    SCOPED_TRACE(passed);
    TapButton(*page, "Buttons/PassButton");
    EXPECT_TRUE(driver->IsPassing());
    // The button is locked while a pass plays, so a second tap cannot start another over it.
    EXPECT_FALSE(pass->interactable);
    Seconds(1.5);
    EXPECT_FALSE(driver->IsPassing());
    EXPECT_FALSE(stages->IsStagePassAnimationActive());
    EXPECT_EQ(driver->PassedStageCount(), passed);
  }
  EXPECT_EQ(status->text, "All stages passed");
  // Here the lock stays on after the animation, as there is no further stage to pass.
  EXPECT_FALSE(pass->interactable);
  for (const auto& knob : stages->Knobs()) {
    // The widget may hold more knobs than the page shows; inactive ones carry no check mark to
    // look for.
    if (knob->GetObject().ActiveSelf()) {
      EXPECT_TRUE(knob->checkImage->Enabled());
    }
  }
  // Bars lie between neighbouring stages, so there is one fewer: 5 stages have 4 bars.
  for (int i = 0; i < total - 1; ++i)
    EXPECT_FLOAT_EQ(stages->FillBars()[static_cast<std::size_t>(i)]->fillImage->fillAmount, 1.0f) << i;

  TapButton(*page, "Buttons/RestartButton");
  EXPECT_EQ(stages->ActiveItemIndex, driver->startStage);
  EXPECT_TRUE(pass->interactable);
  // Restarting has to empty the bar leading on from the starting stage, which the passes above had
  // filled.
  EXPECT_FLOAT_EQ(stages->FillBars()[static_cast<std::size_t>(driver->startStage)]->fillImage->fillAmount,
                  0.0f);
  ExpectCleanLog();
}

TEST_F(ProgressPages, TheUnlockPageFillsInTimeFromItsButtons) {
  const engine::Object* page = Show("Unlock progress");
  ASSERT_NE(page, nullptr);
  auto* unlock = Get<UnlockProgressWidget>(*page, "Card/Padlock");
  ASSERT_NE(unlock, nullptr);
  auto* percent = Get<engine::Text>(*page, "Card/Percent");
  auto* status = Get<engine::Text>(*page, "Card/Status");
  int finished = 0;
  // Subscribed before the demo's fill can end, so that fill is the first one counted.
  unlock->OnTimedFillFinished.Subscribe([&] { ++finished; });

  // The page's own demo fills to three quarters.
  Seconds(3.0);
  EXPECT_FLOAT_EQ(unlock->FillAmount(), 0.75f);
  EXPECT_EQ(percent->text, "75%");
  EXPECT_EQ(status->text, "Locked");
  EXPECT_EQ(finished, 1);

  TapButton(*page, "Buttons/StepButton");
  Seconds(0.2);
  // Strictly between the two ends, so a fill that jumps straight to its target fails.
  EXPECT_GT(unlock->FillAmount(), 0.75f);
  EXPECT_LT(unlock->FillAmount(), 1.0f) << "it fills in time";
  Seconds(1.0);
  EXPECT_FLOAT_EQ(unlock->FillAmount(), 1.0f);
  EXPECT_EQ(percent->text, "100%");
  EXPECT_EQ(status->text, "Unlocked!");
  TapButton(*page, "Buttons/StepButton");  // already full: nothing moves
  Seconds(0.5);
  EXPECT_FLOAT_EQ(unlock->FillAmount(), 1.0f);

  TapButton(*page, "Buttons/EmptyButton");
  Seconds(2.5);
  EXPECT_FLOAT_EQ(unlock->FillAmount(), 0.0f);
  EXPECT_EQ(percent->text, "0%");
  EXPECT_EQ(status->text, "Locked");
  TapButton(*page, "Buttons/FillButton");
  Seconds(2.5);
  EXPECT_FLOAT_EQ(unlock->FillAmount(), 1.0f);
  // The demo, the first step, the emptying and the refill finish once each; the step on a full
  // padlock must not add a fifth.
  EXPECT_EQ(finished, 4);
  ExpectCleanLog();
}

TEST_F(ProgressPages, TheBarFollowsATouchAlongItAndFillsInTimeFromItsButtons) {
  const engine::Object* page = Show("Progress bar");
  ASSERT_NE(page, nullptr);
  auto* bar = Get<GenericProgressBar>(*page, "Card/Bar");
  ASSERT_NE(bar, nullptr);
  auto* percent = Get<engine::Text>(*page, "Card/Percent");
  const engine::Rect track = ScreenRectOf(*page->Find("Card/Bar"));
  const float y = track.y + 0.5f * track.height;
  // Turns a fraction of the bar into a screen point at mid height: a track from x 100 and 400 wide
  // puts 0.25 at 200.
  const auto along = [&](float f) { return glm::vec2{track.x + f * track.width, y}; };

  // A press sets the fill where it lands; dragging carries it along, past the ends held at 0 and 1.
  Touches({{0, along(0.25f), {0, 0}, engine::TouchPhase::Began}});
  EXPECT_NEAR(bar->FillAmount(), 0.25f, 1e-3f);
  EXPECT_EQ(percent->text, "25%");
  // Keeps the finger's previous place, so that the movement sent with a touch agrees with its
  // position.
  glm::vec2 last = along(0.25f);
  for (float f : {0.4f, 0.6f, 0.75f}) {
    Touches({{0, along(f), along(f) - last, engine::TouchPhase::Moved}});
    last = along(f);
  }
  EXPECT_NEAR(bar->FillAmount(), 0.75f, 1e-3f);
  EXPECT_EQ(percent->text, "75%");
  const glm::vec2 past{track.x + track.width + 200.0f, y};
  Touches({{0, past, past - last, engine::TouchPhase::Moved}});
  EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
  Touches({{0, past, {0, 0}, engine::TouchPhase::Ended}});
  // The finger is lifted and a pass without touches follows, so the button tap below starts as a
  // new touch and not as more of the drag.
  Touches({});
  // The fill's colour follows its amount, so a full bar must wear the end colour and an empty one
  // the start colour.
  ExpectColor(bar->fillImage->color, bar->endDynamicColor);

  TapButton(*page, "Buttons/EmptyButton");
  // Short of the full run, so an emptying that jumps to 0 is caught.
  Seconds(0.3);
  EXPECT_GT(bar->FillAmount(), 0.0f) << "it empties in time";
  Seconds(2.0);
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);
  EXPECT_EQ(percent->text, "0%");
  ExpectColor(bar->fillImage->color, bar->startDynamicColor);
  TapButton(*page, "Buttons/StepButton");
  Seconds(1.0);
  // One step from empty adds a fifth of the bar.
  EXPECT_NEAR(bar->FillAmount(), 0.2f, 1e-5f);
  EXPECT_EQ(percent->text, "20%");
  TapButton(*page, "Buttons/FillButton");
  Seconds(2.0);
  EXPECT_FLOAT_EQ(bar->FillAmount(), 1.0f);
  EXPECT_EQ(percent->text, "100%");
  TapButton(*page, "Buttons/StepButton");  // from full the step starts over
  // Unlike the padlock, whose step does nothing when full, this bar's step has to run it back to
  // 0.
  Seconds(2.0);
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.0f);
  ExpectCleanLog();
}

}  // namespace
}  // namespace vowline::widgets
