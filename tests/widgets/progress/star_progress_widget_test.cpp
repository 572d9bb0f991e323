#include "widgets/progress/star_progress_widget.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/transform.h"
#include "tests/widgets/progress/progress_fixture.h"

namespace vowline::widgets {
namespace {

class StarProgressWidgetTest : public ProgressTest {
 protected:
  // A widget of three stars, woken once its settings are in, as a template would.
  StarProgressWidget& Make(bool start, bool fill) {
    root = &MakeRect(canvas->GetObject(), "Stars", {300, 100}).GetObject();
    root->SetActive(false);
    widget = &root->AddComponent<StarProgressWidget>();
    for (int i = 0; i < 3; ++i) {
      engine::Object& frame = MakeRect(*root, "Star" + std::to_string(i), {80, 80}).GetObject();
      engine::Image& fill = MakeImage(frame, "Fill", {80, 80});
      fill.type = engine::ImageType::Filled;
      widget->starItems.push_back({engine::Ref<engine::Object>(frame), engine::Ref<engine::Image>(fill), {}});
    }
    finished = 0;
    widget->OnPlayFinished.Subscribe([this] { ++finished; });
    widget->useStartAnimation = start;
    widget->useFillAnimation = fill;
    root->SetActive(true);
    return *widget;
  }
  std::vector<float> Fills() const {
    std::vector<float> fills;
    for (const StarItem& s : widget->starItems) fills.push_back(s.fillImage->fillAmount);
    return fills;
  }
  const StarItem& Star(int i) const { return widget->starItems[static_cast<std::size_t>(i)]; }

  engine::Object* root = nullptr;
  StarProgressWidget* widget = nullptr;
  int finished = 0;
};

TEST_F(StarProgressWidgetTest, EachPlayPathFillsTheClampedCountAndFinishesOnce) {
  struct Case {
    bool start, fill;
    int count;
    double finishesAfter;  // seconds of animation (0: at once)
    std::vector<float> fills;
  };
  // Stars start after i x 0.2 s and take 0.2 s; fills start after i x 0.75 s and take 0.75 s.
  const Case cases[] = {
      {false, false, 5, 0.0, {1, 1, 1}},  // more stars than there are: all three
      {true, false, 2, 0.6, {1, 1, 0}},
      {false, true, 2, 1.5, {1, 1, 0}},
      {true, true, 3, 0.6 + 2.25, {1, 1, 1}},
      {false, true, -1, 0.0, {0, 0, 0}},  // nothing to fill: finished at once
      {true, true, 0, 0.6, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "start " << c.start << " fill " << c.fill << " count " << c.count);
    Make(c.start, c.fill);
    widget->Play(c.count);
    EXPECT_EQ(widget->FilledStarCount(), std::clamp(c.count, 0, 3));
    if (c.finishesAfter > 0.0) {
      StepSeconds(c.finishesAfter - 0.05);
      EXPECT_EQ(finished, 0);
    }
    StepSeconds(0.2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Fills(), c.fills);
    StepSeconds(1.0);
    EXPECT_EQ(finished, 1);
    if (c.start) {
      for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(Star(i).canvasGroup->alpha, 1.0f);
        EXPECT_NEAR(Star(i).parentTransform->GetTransform().LocalScale().x, 1.0f, 1e-5f);
        EXPECT_NEAR(Star(i).parentTransform->GetTransform().LocalEulerAngles().z, 0.0f, 1e-3f);
      }
    }
  }
}

TEST_F(StarProgressWidgetTest, StarsPopInOneAfterAnotherFromInvisibleLargeAndTurned) {
  Make(true, false);
  // Woken with the start animation: empty and invisible.
  EXPECT_EQ(Fills(), (std::vector<float>{0, 0, 0}));
  EXPECT_FLOAT_EQ(Star(2).canvasGroup->alpha, 0.0f);
  widget->Play(3);
  StepSeconds(0.3);  // star 0 done, star 1 halfway, star 2 waiting
  EXPECT_NEAR(Star(0).parentTransform->GetTransform().LocalScale().x, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(Star(0).canvasGroup->alpha, 1.0f);
  const float halfway = Star(1).parentTransform->GetTransform().LocalScale().x;
  EXPECT_GT(halfway, 1.0f);
  EXPECT_LT(halfway, 2.0f);
  EXPECT_FLOAT_EQ(Star(2).canvasGroup->alpha, 0.0f);
  EXPECT_NEAR(Star(2).parentTransform->GetTransform().LocalScale().x, 2.0f, 1e-5f);
  EXPECT_NEAR(Star(2).parentTransform->GetTransform().LocalEulerAngles().z, 60.0f, 1e-3f);

  widget->Reset();
  EXPECT_FLOAT_EQ(Star(0).canvasGroup->alpha, 0.0f);
  widget->SetStarsFilledInstant(2);
  EXPECT_EQ(Fills(), (std::vector<float>{1, 1, 0}));
}

// Tweens are made when Play starts them, and the tween runner's lists grow the first time that many
// tweens start running; once warm, a running animation allocates nothing frame after frame.
TEST_F(StarProgressWidgetTest, ARunningStarAnimationAllocatesNothingPerFrame) {
  Make(true, true);
  widget->Play(3);
  StepSeconds(3.0);
  ASSERT_EQ(finished, 1);
  widget->Reset();
  widget->Play(3);
  Step();
  const std::uint64_t before = engine::HeapAllocationCount();
  StepSeconds(1.0);  // the start animation (0.6 s) and on into the fills
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u);
}

}  // namespace
}  // namespace vowline::widgets
