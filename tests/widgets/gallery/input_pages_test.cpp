// The input and mask pages of the gallery scene: the joystick steers its marker by touch, the
// accuracy bar scores taps anywhere, the multiplier dial stops, resumes and resets from its buttons,
// and the masks cut their sliding strips until the page's button lifts them; every page runs its
// widgets on to their ends with no warning or error.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine_types.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_renderer.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_runner.h"
#include "tests/widgets/gallery/gallery_fixture.h"
#include "widgets/gallery/accuracy_page_driver.h"
#include "widgets/gallery/gallery_page.h"
#include "widgets/gallery/mask_page_driver.h"
#include "widgets/gallery/multiplier_page_driver.h"
#include "widgets/gallery/widget_gallery.h"
#include "widgets/input/accuracy_mechanic_widget.h"
#include "widgets/input/multiplier_accuracy_widget.h"
#include "widgets/input/virtual_joystick_widget.h"
#include "widgets/widget_types.h"

namespace vowline::widgets {
namespace {

// Exercises the joystick, accuracy, multiplier and mask pages by touch and stepped time. A scene
// test shows its page by title, looks the widgets up by path under the page root, then alternates
// taps with waits and reads the widgets' public state beside the page's texts. The steps within a
// test build on one another, so moving a tap or a wait shifts what the later checks should see.
// Two plain tests check the drivers' text formatting without loading the scene.
class InputPages : public GalleryTest {};

TEST_F(InputPages, TheJoystickSteersTheMarkerToTheEdgeAndFadesAfterRelease) {
  const engine::Object* page = Show("Virtual joystick");
  ASSERT_NE(page, nullptr);
  auto* joystick = Get<VirtualJoystickWidget>(*page, "JoystickZone");
  auto* marker = Get<engine::RectTransform>(*page, "PlayArea/Marker");
  auto* area = Get<engine::RectTransform>(*page, "PlayArea");
  auto* content = Get<engine::RectTransform>(*page, "JoystickZone/Content");
  // Get gives null for a wrong path or a missing component, so a renamed object stops the test
  // here and not at a dereference below.
  ASSERT_TRUE(joystick && marker && area && content);
  auto* group = joystick->contentCanvasGroup.Get();
  ASSERT_NE(group, nullptr);
  // The marker's zero position is also where CentreButton has to bring it back at the end.
  EXPECT_EQ(marker->anchoredPosition, glm::vec2(0.0f));
  // Two idle seconds is longer than the delay and fade checked after the release, so a fade timed
  // from the page's showing would be caught.
  Seconds(2.0);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "shown until the first touch";

  // Press left of the zone's middle, so the joystick comes to the finger, then drag right, far past
  // the knob's reach, and hold there.
  const glm::vec2 down = CentreOf(joystick->GetObject()) + glm::vec2(-150.0f, 40.0f);
  const glm::vec2 held = down + glm::vec2(200.0f, 0.0f);
  Touches({{0, down, {0, 0}, engine::TouchPhase::Began}});
  // The finger lands 150 left of the middle; the bound of -100 leaves slack and still rules out a
  // joystick that stayed put.
  EXPECT_LT(content->anchoredPosition.x, -100.0f) << "the joystick moved to the touch";
  // A moved touch carries the step from its previous position: 100 and then 100 again, which adds
  // up to the 200 between down and held.
  Touches({{0, down + glm::vec2(100.0f, 0.0f), {100.0f, 0.0f}, engine::TouchPhase::Moved}});
  Touches({{0, held, {100.0f, 0.0f}, engine::TouchPhase::Moved}});
  // The value is capped at length 1 however far the finger goes, and a level drag leaves nothing
  // on y.
  EXPECT_NEAR(joystick->Value.x, 1.0f, 1e-4f);
  EXPECT_NEAR(joystick->Value.y, 0.0f, 1e-4f);
  // A finger held still has to be reported again on each pass, or it would count as gone; the
  // marker goes on travelling while it is held.
  for (int i = 0; i < 180; ++i) Touches({{0, held, {0, 0}, engine::TouchPhase::Stationary}});
  // The marker is placed by its middle, so it may go half the difference of the widths: an area
  // 600 wide and a marker 60 wide give 270.
  const float room = 0.5f * (area->size().x - marker->size().x);
  EXPECT_FLOAT_EQ(marker->anchoredPosition.x, room) << "stopped at the play area's edge";
  EXPECT_FLOAT_EQ(marker->anchoredPosition.y, 0.0f);

  Touches({{0, held, {0, 0}, engine::TouchPhase::Ended}});
  // An empty touch list follows the lift, so what comes next runs with no finger down.
  Touches({});
  EXPECT_EQ(joystick->Value, glm::vec2(0.0f)) << "the knob went back on release";
  // Taken after the release, so the later comparison covers a second and a half in which the
  // marker must not drift.
  const glm::vec2 rest = marker->anchoredPosition;
  Seconds(0.25);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "still waiting out the delay";
  // Together with the wait above this makes 1.5 seconds, by which both the delay and the fade have
  // to be over.
  Seconds(1.25);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f) << "faded out";
  EXPECT_EQ(marker->anchoredPosition, rest) << "a knob at rest moves nothing";

  TapButton(*page, "CentreButton");
  EXPECT_EQ(marker->anchoredPosition, glm::vec2(0.0f));
  ExpectCleanLog();
}

TEST_F(InputPages, TheAccuracyPageScoresTapsAnywhereAndMovesTheZone) {
  const engine::Object* page = Show("Accuracy bar");
  ASSERT_NE(page, nullptr);
  auto* bar = Get<AccuracyMechanicWidget>(*page, "BarPanel/Bar");
  auto* score = Get<engine::Text>(*page, "Score");
  // An empty path makes Get look on the page's root object, where the driver sits.
  auto* driver = Get<AccuracyPageDriver>(*page, "");
  ASSERT_TRUE(bar && score && driver);
  EXPECT_EQ(score->text, "Tap anywhere");
  std::vector<float> scores;
  bar->OnUserClicked.Subscribe([&](float s) { scores.push_back(s); });

  // Taps on the empty page below the bar, a pin sweep apart in odd fractions of it.
  const glm::vec2 at = CentreOf(*page) + glm::vec2(0.0f, -300.0f);
  // The waits add up to 0.4, 1.3, 2.6 and 3.3 seconds, besides the taps themselves, so the pin is
  // caught at different places.
  for (double wait : {0.4, 0.9, 1.3, 0.7}) {
    Seconds(wait);
    const float zoneBefore = bar->correctAreaPosition;
    Tap(at, at);
    ASSERT_FALSE(scores.empty());
    // The expected text is built from the score the bar reported, so the check holds wherever the
    // pin was; the wording itself is pinned by the table test below.
    EXPECT_EQ(score->text, AccuracyPageDriver::ScoreLine(scores.back(), driver->perfectScore));
    EXPECT_NE(bar->correctAreaPosition, zoneBefore) << "the zone moves after each tap";
    // The position is the zone's middle as a fraction of the bar. With a width of 0.2 it must lie
    // from 0.1 to 0.9, which keeps the whole zone on the bar.
    EXPECT_GE(bar->correctAreaPosition, 0.5f * bar->correctAreaWidth);
    EXPECT_LE(bar->correctAreaPosition, 1.0f - 0.5f * bar->correctAreaWidth);
  }
  // Reading just the last score would hide a tap that scored twice; the count shows it.
  EXPECT_EQ(scores.size(), 4u) << "one score a tap";
  Seconds(4.0);
  ExpectCleanLog();
}

// With 0.9 as the perfect score, 0.9 itself is perfect and zero is a miss. Scores outside 0 to 1
// are held to that range before printing, so -0.5 reads 0.00 and 1.5 reads 1.00.
TEST(AccuracyPageDriverLines, TheScoreLineNamesTheVerdictAndTheScore) {
  const struct {
    float score;
    const char* line;
  } rows[] = {
      {1.0f, "Perfect! 1.00"}, {0.9f, "Perfect! 0.90"}, {0.41f, "Good 0.41"},
      {0.0f, "Miss 0.00"},     {-0.5f, "Miss 0.00"},    {1.5f, "Perfect! 1.00"},
  };
  for (const auto& r : rows) EXPECT_EQ(AccuracyPageDriver::ScoreLine(r.score, 0.9f), r.line) << r.score;
}

// A whole multiplier drops its decimal. 12.25 is exact in binary and must round up to 12.3, where
// rounding halves to even would give 12.2.
TEST(MultiplierPageDriverLines, TheMultiplierShowsToOnePlace) {
  EXPECT_EQ(MultiplierPageDriver::MultiplierLine(2.0f), "x2");
  EXPECT_EQ(MultiplierPageDriver::MultiplierLine(1.5f), "x1.5");
  EXPECT_EQ(MultiplierPageDriver::MultiplierLine(1.0f), "x1");
  EXPECT_EQ(MultiplierPageDriver::MultiplierLine(12.25f), "x12.3");
}

TEST_F(InputPages, TheMultiplierPageStopsOnEachSectorAndResumesAndResets) {
  const engine::Object* page = Show("Multiplier dial");
  ASSERT_NE(page, nullptr);
  auto* dial = Get<MultiplierAccuracyWidget>(*page, "DialPanel/Dial");
  auto* result = Get<engine::Text>(*page, "DialPanel/Result");
  auto* driver = Get<MultiplierPageDriver>(*page, "");
  ASSERT_TRUE(dial && result && driver);
  EXPECT_TRUE(dial->IsPlaying) << "it swings as the page shows";
  EXPECT_EQ(result->text, driver->swingingText);

  // From a reset, the time into the swing and the sector it stops in.
  const struct {
    // The sectors climb from x1 to x2 and fall back by 0.9 seconds; the row at 1.5 meets x2 a
    // second time, so the swing must repeat.
    double seconds;
    const char* line;
  } rows[] = {{0.1, "x1"}, {0.3, "x1.5"}, {0.5, "x2"}, {0.6, "x1.5"}, {0.9, "x1"}, {1.5, "x2"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.seconds);
    // The dial is still swinging here, from the page's showing or from the last row's resume, and
    // a reset keeps it swinging from the start. The row's time therefore counts from this tap.
    TapButton(*page, "ResetButton");
    EXPECT_TRUE(dial->IsPlaying);
    Seconds(r.seconds);
    TapButton(*page, "StopButton");
    EXPECT_FALSE(dial->IsPlaying);
    EXPECT_EQ(result->text, r.line) << dial->ArrowAngle() << " degrees";
    const float stoppedAt = dial->ArrowAngle();
    Seconds(0.5);
    // Compared exactly, since a stopped dial must not creep at all.
    EXPECT_EQ(dial->ArrowAngle(), stoppedAt);
    TapButton(*page, "ResumeButton");
    EXPECT_TRUE(dial->IsPlaying);
    EXPECT_EQ(result->text, driver->swingingText);
    Seconds(0.2);
    EXPECT_NE(dial->ArrowAngle(), stoppedAt);
  }

  // Reset while stopped: back to the start, still stopped, nothing to read.
  TapButton(*page, "StopButton");
  TapButton(*page, "ResetButton");
  EXPECT_FALSE(dial->IsPlaying);
  // The start is read from the dial's own limits, so the check follows the scene if they are
  // retuned.
  EXPECT_NEAR(dial->ArrowAngle(), dial->angleLimits.Evaluate(0.0f), 1e-3f);
  EXPECT_EQ(result->text, "");
  ExpectCleanLog();
}

TEST_F(InputPages, TheMaskPageSlidesItsStripsUnderMasksTheButtonLifts) {
  const engine::Object* page = Show("Interface masks");
  ASSERT_NE(page, nullptr);
  auto* driver = Get<MaskPageDriver>(*page, "");
  ASSERT_NE(driver, nullptr);
  ASSERT_EQ(driver->strips.size(), 2u);
  ASSERT_EQ(driver->masks.size(), 2u);
  auto* tile = Get<engine::Graphic>(*page, "RoundedWindow/Strip/Tile0");
  ASSERT_NE(tile, nullptr);
  EXPECT_TRUE(driver->MasksOn());
  // A default stencil state means no mask applies to the graphic, so differing from it shows the
  // tile is being cut.
  EXPECT_NE(engine::MaskStencilFor(*tile), engine::UiStencilState{}) << "cut by the rounded panel";

  const float start = driver->strips[0]->anchoredPosition.x;
  Seconds(1.0);
  // Strips slide left by stripSpeed a second, within a twentieth: at a speed of 100, between 95
  // and 105 must be covered. The strip must not wrap within this second.
  EXPECT_NEAR(driver->strips[0]->anchoredPosition.x, start - driver->stripSpeed, 0.05f * driver->stripSpeed);
  Seconds(10.0);  // well past one pattern: each strip has wrapped round
  // A wrapped strip lies above -stripPeriod and at most at 0: for a period of 200, -199 passes and
  // -200 does not.
  for (const auto& strip : driver->strips) {
    EXPECT_LE(strip->anchoredPosition.x, 0.0f);
    EXPECT_GT(strip->anchoredPosition.x, -driver->stripPeriod);
  }

  TapButton(*page, "MaskButton");
  EXPECT_FALSE(driver->MasksOn());
  for (const auto& mask : driver->masks) EXPECT_FALSE(mask->MaskEnabled());
  EXPECT_EQ(engine::MaskStencilFor(*tile), engine::UiStencilState{}) << "nothing cuts it now";
  EXPECT_EQ(Get<engine::Text>(*page, "MaskButton/Label")->text, driver->maskOffLabel);
  // The strips slide for a second uncut, which the clean log at the end covers too.
  Seconds(1.0);
  TapButton(*page, "MaskButton");
  EXPECT_TRUE(driver->MasksOn());
  EXPECT_EQ(Get<engine::Text>(*page, "MaskButton/Label")->text, driver->maskOnLabel);

  // Leaving and coming back shows the page masked again.
  TapButton(*page, "MaskButton");
  // The masks were lifted just before, so coming back has something to restore. The same driver
  // pointer is read afterwards, which relies on pages being hidden and not destroyed.
  gallery->ShowNextPage();
  Show("Interface masks");
  EXPECT_TRUE(driver->MasksOn());
  ExpectCleanLog();
}

}  // namespace
}  // namespace vowline::widgets
