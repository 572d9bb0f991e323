#include "widgets/input/accuracy_mechanic_widget.h"

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/ui_renderer.h"
#include "tests/platform/engine/ui/ui_fixture.h"
#include "widgets/widget_types.h"

namespace vowline::widgets {
namespace {

TEST(AccuracyScore, ByPinPlaceAndSolidify) {
  const struct {
    float pin, position, width, solidify, score;
  } rows[] = {
      {0.5f, 0.5f, 0.25f, 0.0f, 1.0f},     // the centre
      {0.5625f, 0.5f, 0.25f, 0.0f, 0.5f},  // half-way to the edge
      {0.4375f, 0.5f, 0.25f, 0.0f, 0.5f},  // the same on the left
      {0.625f, 0.5f, 0.25f, 0.0f, 0.0f},   // the edge
      {0.7f, 0.5f, 0.25f, 0.0f, 0.0f},     // outside
      {0.5625f, 0.5f, 0.25f, 0.5f, 1.0f},  // the solid half ends here: 0.5 / (1 - 0.5)
      {0.59375f, 0.5f, 0.25f, 0.5f, 0.5f}, {0.7f, 0.5f, 0.25f, 0.5f, 0.0f},
      {0.5f, 0.5f, 0.0f, 0.0f, 0.0f},  // a zone of no width scores nothing (no division by zero)
  };
  for (const auto& r : rows) {
    EXPECT_NEAR(AccuracyMechanicWidget::Score(r.pin, r.position, r.width, r.solidify), r.score, 1e-5f)
        << "pin " << r.pin << " solidify " << r.solidify << " width " << r.width;
  }
}

// A 400-wide bar at the centre of an unscaled 1080 x 1920 canvas with the pin in its middle.
class AccuracyMechanicTest : public engine::UiTest {
 protected:
  AccuracyMechanicTest() {
    RegisterWidgetTypes();
    SetScreen(1080, 1920);
    engine::Canvas& canvas = MakeCanvas();
    engine::RectTransform& barRect = MakeRect(canvas.GetObject(), "Bar", {400, 40});
    root = &barRect.GetObject();
    root->SetActive(false);
    bar = &root->AddComponent<GradientColorImage>();
    pin = &MakeRect(*root, "Pin", {10, 60}, {0, 5}).GetObject().AddComponent<engine::Image>();
    widget = &root->AddComponent<AccuracyMechanicWidget>();
    widget->gradientColorImage = bar;
    widget->pinImage = pin;
    widget->OnUserClicked.Subscribe([this](float s) { scores.push_back(s); });
    scores.reserve(64);
  }
  float PinX() const { return pin->rectTransform().anchoredPosition.x; }

  engine::Object* root = nullptr;
  GradientColorImage* bar = nullptr;
  engine::Image* pin = nullptr;
  AccuracyMechanicWidget* widget = nullptr;
  std::vector<float> scores;
};

TEST_F(AccuracyMechanicTest, ThePinStartsAtTheCentreMovingRightAndSweepsATriangle) {
  widget->pinLoopDuration = 2.0f;
  root->SetActive(true);
  const double start = engine::Time::time();
  // Sampled after each frame: u runs 0.25 at the start, to 0.5 (right end) at 0.5 s, back through
  // the centre at 1.5 s... 2 s per loop, factor = 2 * (u folded at 0.5).
  const struct {
    double at;
    float factor;
  } rows[] = {{0.1, 0.6f}, {0.5, 1.0f}, {0.75, 0.75f}, {1.0, 0.5f}, {1.5, 0.0f}, {2.0, 0.5f}, {2.25, 0.75f}};
  for (const auto& row : rows) {
    while (engine::Time::time() < start + row.at - 1e-9)
      Step(1, std::min(0.05, start + row.at - engine::Time::time()));
    EXPECT_NEAR(widget->LastMovementFactor(), row.factor, 1e-4f) << row.at << " s";
    EXPECT_NEAR(PinX(), (row.factor - 0.5f) * 400.0f, 0.05f) << row.at << " s";
    EXPECT_FLOAT_EQ(pin->rectTransform().anchoredPosition.y, 5.0f) << "the height is kept";
  }
}

TEST_F(AccuracyMechanicTest, ATapScoresThePinAgainstTheZoneAndTheZoneStaysInsideTheBar) {
  root->SetActive(true);
  Step();  // the pin is just right of the centre: 1/60 s of a 2 s loop is 1/60 of the bar
  Touches({{0, {10, 10}, {0, 0}, engine::TouchPhase::Began}});
  ASSERT_EQ(scores.size(), 1u) << "one score per press, anywhere on the screen";
  const float factor = widget->LastMovementFactor();
  EXPECT_NEAR(scores[0], AccuracyMechanicWidget::Score(factor, 0.5f, 0.25f, 0.0f), 1e-5f);
  EXPECT_GT(scores[0], 0.7f);
  Touches({{0, {10, 10}, {0, 0}, engine::TouchPhase::Stationary}});
  EXPECT_EQ(scores.size(), 1u) << "holding is not another tap";

  // Placing the zone keeps it inside the bar; the bar's picture follows.
  const struct {
    float requested, placed;
  } rows[] = {{0.0f, 0.125f}, {1.0f, 0.875f}, {0.5f, 0.5f}, {-3.0f, 0.125f}, {7.0f, 0.875f}};
  for (const auto& r : rows) {
    widget->SetCorrectAreaPosition(r.requested);
    EXPECT_FLOAT_EQ(widget->correctAreaPosition, r.placed) << r.requested;
    EXPECT_FLOAT_EQ(bar->foreColorPosition, r.placed);
    EXPECT_FLOAT_EQ(bar->RenderMaterial()->GetVector("_ForeColorProperties").x, r.placed);
  }
  EXPECT_EQ(bar->RenderMaterial()->GetColor("_BackColor"), widget->falseAreaColor);
  EXPECT_EQ(bar->RenderMaterial()->GetColor("_ForeColor"), widget->correctAreaColor);

  engine::Random::Seed(7);
  for (int i = 0; i < 20; ++i) {
    widget->SetRandomCorrectAreaPosition();
    EXPECT_GE(widget->correctAreaPosition, 0.125f);
    EXPECT_LE(widget->correctAreaPosition, 0.875f);
  }
}

TEST_F(AccuracyMechanicTest, RunningAndTappingAllocatesNothing) {
  engine::UiRenderer ui(World());
  widget->autoRandomPosition = true;
  root->SetActive(true);
  std::array<engine::Touch, 1> touch{};
  const auto frame = [&](int i) {
    touch[0] = {
        0, {10, 10}, {0, 0}, i % 20 == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Stationary};
    Feed(touch);
    Step();
  };
  for (int i = 0; i < 60; ++i) frame(i);
  const std::uint64_t before = engine::HeapAllocationCount();
  for (int i = 0; i < 120; ++i) frame(i);
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u);
  EXPECT_GE(scores.size(), 9u);
}

}  // namespace
}  // namespace vowline::widgets
