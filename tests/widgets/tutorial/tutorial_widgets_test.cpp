// The tutorial hands on a fixed step of 1/20 s, so every step of their sequences lands on a frame.
#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/tween/tween_runner.h"
#include "tests/support/test_world.h"
#include "widgets/tutorial/tutorial_eight_widget.h"
#include "widgets/tutorial/tutorial_slider_widget.h"
#include "widgets/tutorial/tutorial_swipe_widget.h"
#include "widgets/tutorial/tutorial_tap_widget.h"

namespace vowline::widgets {
namespace {

using engine::Image;
using engine::Object;

constexpr double kTick = 1.0 / 20.0;

// Builds an inactive root with a hand and a tap image below it. Make adds the widget under test,
// hands it both images and only then activates the root.
class TutorialTest : public testing::WorldTest {
 protected:
  TutorialTest() : runner(std::make_unique<tween::TweenRunner>(World())) {
    Object& canvas = World().CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    root = &World().CreateObject("Tutorial", &canvas);
    root->AddComponent<engine::RectTransform>();
    root->SetActive(false);  // fields first, as a template sets them
    // Made before any widget exists, so a test can pose the images ahead of Make.
    hand = &MakeImage("Hand");
    tap = &MakeImage("Tap");
  }
  void TearDown() override {
    // The runner was made on World(), so it goes before the base class tears down.
    runner.reset();
    WorldTest::TearDown();
  }

  Image& MakeImage(const char* name) {
    Object& o = World().CreateObject(name, root);
    o.AddComponent<engine::RectTransform>();
    return o.AddComponent<Image>();
  }
  template <typename W>
  W& Make() {
    W& w = root->AddComponent<W>();
    w.handImage = *hand;
    w.tapImage = *tap;
    root->SetActive(true);
    return w;
  }
  // Steps until `seconds` of game time have passed since the widget was enabled.
  void At(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.5 s is 10 ticks, but a quotient of 9.9999 would
    // otherwise be cut to 9.
    Step(static_cast<int>((seconds - (engine::Time::time() - enabledAt)) / kTick + 0.5), kTick);
  }
  glm::vec3 HandAt() const { return hand->GetObject().GetTransform().LocalPosition(); }
  glm::vec3 TapAt() const { return tap->GetObject().GetTransform().LocalPosition(); }

  std::unique_ptr<tween::TweenRunner> runner;
  Object* root = nullptr;
  Image* hand = nullptr;
  Image* tap = nullptr;
  // Make does not set this. A test that uses At stores the current time here after enabling the
  // widget, and again after each later enabling.
  double enabledAt = 0.0;
};

void ExpectAt(glm::vec3 actual, glm::vec2 expected, const char* where) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << where;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << where;
}

TEST_F(TutorialTest, TheSwipeEndsEachLoopAtItsEndFullyTransparent) {
  auto& swipe = Make<TutorialSwipeWidget>();
  swipe.swipeAngle = 90.0f;  // read when enabled: enable again with the angle set
  root->SetActive(false);
  root->SetActive(true);
  enabledAt = engine::Time::time();
  // The second round shows that the loop starts over from the same pose and not from where the
  // first one ended.
  for (int loop = 0; loop < 2; ++loop) {
    At(1.5 * loop + 0.5);
    ExpectAt(HandAt(), {0, 0}, "pressing");
    EXPECT_NEAR(hand->color.a, 1.0f, 1e-4f);
    At(1.5 * loop + 1.5 - kTick);
    EXPECT_GT(HandAt().y, 380.0f);
    EXPECT_LT(hand->color.a, 0.15f);
    At(1.5 * loop + 1.5);
    // The frame on the loop's boundary may show the end of one loop or the start of the next. Both
    // are accepted, but a hand at the end has to be invisible.
    const bool atEnd = std::abs(HandAt().y - 400.0f) < 0.01f;
    const bool restarted = std::abs(HandAt().y) < 0.01f;
    EXPECT_TRUE(atEnd || restarted) << HandAt().y;
    if (atEnd) {
      EXPECT_NEAR(hand->color.a, 0.0f, 1e-4f);
    }
    EXPECT_NEAR(HandAt().x, 0.0f, 0.01f);
  }
}

TEST_F(TutorialTest, TheSlideGoesOutBackAndToTheCentreOnItsTimings) {
  auto& slide = Make<TutorialSliderWidget>();
  enabledAt = engine::Time::time();
  ASSERT_EQ(slide.slideAngle, 0.0f);
  // The moves that follow take 0.45 s out to -200, 0.9 s across to 200 and 0.45 s back. The
  // crossing is twice as long and gets twice the time, so the hand ends the round at pressed +
  // 1.8.
  const double pressed = 1.0 + 0.25;  // pause, then the press
  At(pressed);
  ExpectAt(HandAt(), {0, 0}, "pressed");
  EXPECT_NEAR(hand->GetObject().GetTransform().LocalScale().x, 0.8f, 1e-4f);
  At(pressed + 0.45);
  ExpectAt(HandAt(), {-200, 0}, "out");
  ExpectAt(TapAt(), {-200, 0}, "the ring follows");
  At(pressed + 1.35);
  ExpectAt(HandAt(), {200, 0}, "across");
  At(pressed + 1.8);
  ExpectAt(HandAt(), {0, 0}, "back");

  // Disabled mid-move it stops at once; enabled again it starts from the reset pose.
  At(pressed + 0.2);
  At(pressed + 2.25);  // the next loop's first move
  root->SetActive(false);
  const glm::vec3 stopped = HandAt();
  // The sequence is already inactive before another frame runs; the ten ticks after this show that
  // nothing moves the hand later either.
  EXPECT_FALSE(slide.TutorialSequence().IsActive());
  Step(10, kTick);
  EXPECT_EQ(HandAt(), stopped);
  // Put somewhere no reset pose would be, so the check after enabling, made before any frame is
  // stepped, can only pass if enabling resets the hand.
  hand->GetObject().GetTransform().SetLocalPosition({50, 60, 0});
  root->SetActive(true);
  enabledAt = engine::Time::time();
  ExpectAt(HandAt(), {0, 0}, "reset");
  EXPECT_NEAR(hand->GetObject().GetTransform().LocalScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(tap->color.a, 0.0f, 1e-4f);
  At(pressed + 0.45);
  ExpectAt(HandAt(), {-200, 0}, "out again");
}

TEST_F(TutorialTest, TheFigureEightIsAtItsRightEndAfterAQuarterPeriod) {
  // A depth of its own, to show that the figure moves the hand in x and y and leaves z alone.
  hand->GetObject().GetTransform().SetLocalPosition({0, 0, -5});
  auto& eight = Make<TutorialEightWidget>();
  const double start = engine::Time::time();
  // The figure follows game time, not the moment of enabling, so this steps to the next multiple
  // of its 2 s period and a quarter period on. From 0.3 s that is 2.0 + 0.5 - 0.3 = 2.2 s, or 44
  // ticks.
  Step(static_cast<int>((2.0 * std::ceil(start / 2.0) + 0.5 - start) / kTick + 0.5), kTick);
  const glm::vec3 p = HandAt();
  EXPECT_NEAR(p.x, 200.0f, 0.01f);
  EXPECT_NEAR(p.y, 0.0f, 0.01f);
  EXPECT_EQ(p.z, -5.0f);
  EXPECT_EQ(TapAt(), p);
  EXPECT_NEAR(eight.ShapePoint(0.125f).y, -70.0f, 1e-3f);
}

TEST_F(TutorialTest, TheTapRingFollowsTheHandAndTheLoopAllocatesNothing) {
  Make<TutorialTapWidget>();
  enabledAt = engine::Time::time();
  At(1.5 + 0.25);  // pressed
  EXPECT_NEAR(hand->GetObject().GetTransform().LocalScale().x, 0.8f, 1e-4f);
  hand->GetObject().GetTransform().SetLocalPosition({30, -40, 0});
  // The ring takes over the hand's position during a frame, so one has to pass before they can be
  // compared.
  Step(1, kTick);
  EXPECT_EQ(TapAt(), glm::vec3(30, -40, 0));
  At(2.0 - kTick);  // the ring has nearly burst out to twice its size
  EXPECT_GT(tap->GetObject().GetTransform().LocalScale().x, 1.9f);
  EXPECT_NEAR(hand->GetObject().GetTransform().LocalScale().x, 1.0f, 0.01f);

  At(6.0);  // a few loops to warm up
  const std::uint64_t before = engine::HeapAllocationCount();
  // 120 ticks are 6 s of game time, so the count spans whole loops, including their restarts.
  Step(120, kTick);
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u);
}

}  // namespace
}  // namespace vowline::widgets
