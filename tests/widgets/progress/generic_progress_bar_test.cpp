/*
 * Checks a progress bar's fill, its text and its colour, for fills set at once and for fills that
 * move over time. Make builds the bar inactive, wires its image and text, and activates it last,
 * so the start fill and the timed mode are in place when the bar wakes. The tests then call
 * SetFill, step frames where a timed fill is involved, and count how often the finish event fires.
 */
#include "widgets/progress/generic_progress_bar.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/engine/ui/sliced_filled_image.h"
#include "platform/engine/ui/text.h"
#include "tests/widgets/progress/progress_fixture.h"

namespace vowline::widgets {
namespace {

class GenericProgressBarTest : public ProgressTest {
 protected:
  GenericProgressBar& Make(bool timed, float startFill) {
    engine::Object& root = MakeRect(canvas->GetObject(), "Bar", {400, 40}).GetObject();
    root.SetActive(false);
    bar = &root.AddComponent<GenericProgressBar>();
    fill = &MakeRect(root, "Fill", {400, 40}).GetObject().AddComponent<engine::SlicedFilledImage>();
    fill->fillAmount = startFill;
    text = &MakeRect(root, "Text", {400, 40}).GetObject().AddComponent<engine::Text>();
    bar->fillImage = *fill;
    bar->progressText = *text;
    bar->useTimedFill = timed;
    bar->OnTimedFillFinished.Subscribe([this] { ++finished; });
    root.SetActive(true);
    return *bar;
  }

  GenericProgressBar* bar = nullptr;
  engine::SlicedFilledImage* fill = nullptr;
  engine::Text* text = nullptr;
  int finished = 0;
};

TEST_F(GenericProgressBarTest, TheTextShowsTheFloorPercentageOrTheCustomText) {
  Make(false, 0.0f);
  EXPECT_EQ(text->text, "0%");
  struct Case {
    float fill;
    std::string custom;
    float shownFill;
    std::string text;
  };
  // The rows run in order on one bar, each starting from the fill the previous one left. The fifth
  // depends on this: it asks for the 0.4 already shown, so its text is dropped too.
  const Case cases[] = {
      {0.257f, "", 0.257f, "25%"},
      {0.29f, "", 0.29f, "29%"},  // stored as 0.28999...: still 29
      {1.5f, "", 1.0f, "100%"},
      {0.4f, "Level 3", 0.4f, "Level 3"},
      {0.4f, "ignored", 0.4f, "Level 3"},  // the fill it has: the whole call is ignored
      {0.5f, "", 0.5f, "50%"},
      {-1.0f, "", 0.0f, "0%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    bar->SetFill(c.fill, false, c.custom);
    EXPECT_FLOAT_EQ(bar->FillAmount(), c.shownFill);
    EXPECT_EQ(text->text, c.text);
  }
}

TEST_F(GenericProgressBarTest, DynamicColouringBlendsByTheFill) {
  Make(false, 0.0f);
  bar->useDynamicColoring = true;
  bar->startDynamicColor = {1, 0, 0, 1};
  bar->endDynamicColor = {0, 1, 0, 0.5f};
  bar->SetFill(0.25f, false);
  // A quarter of the way from start to end colour: red is 1 - 0.25, and alpha is 1 - 0.25 * 0.5 =
  // 0.875.
  EXPECT_FLOAT_EQ(fill->color.r, 0.75f);
  EXPECT_FLOAT_EQ(fill->color.g, 0.25f);
  EXPECT_FLOAT_EQ(fill->color.b, 0.0f);
  EXPECT_FLOAT_EQ(fill->color.a, 0.875f);
}

TEST_F(GenericProgressBarTest, ATimedFillMovesAtItsSpeedAndFinishesOnce) {
  Make(true, 0.2f);
  bar->SetFill(0.8f, false);
  // 18 frames of 1/60 s are 0.3 s and move the fill by 0.3, from 0.2 to 0.5; the next 18 bring it
  // to 0.8.
  Step(18);
  EXPECT_NEAR(bar->FillAmount(), 0.5f, 1e-4f);
  EXPECT_EQ(text->text, "50%");
  Step(18);
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.8f);
  EXPECT_EQ(finished, 1);
  Step(10);
  EXPECT_EQ(finished, 1);
  bar->SetFill(0.1f, true);  // instant wins over timed
  EXPECT_FLOAT_EQ(bar->FillAmount(), 0.1f);
  Step(3);
  // An instant fill does not raise the finish event.
  EXPECT_EQ(finished, 1);
}

// Asking for the fill the bar shows right now, while a timed fill runs elsewhere, stops it there.
TEST_F(GenericProgressBarTest, TheCurrentFillAskedForDuringATimedFillStopsIt) {
  Make(true, 0.2f);
  bar->SetFill(0.8f, false);
  Step(9);
  const float halfway = bar->FillAmount();
  bar->SetFill(halfway, false, "Held");
  // Long enough for the old fill to have reached 0.8, had it kept running. Stopping it does not
  // count as finishing.
  Step(30);
  EXPECT_FLOAT_EQ(bar->FillAmount(), halfway);
  EXPECT_EQ(text->text, "Held");
  EXPECT_EQ(finished, 0);
}

}  // namespace
}  // namespace vowline::widgets
