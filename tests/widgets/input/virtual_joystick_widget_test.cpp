/*
 * Drives an on-screen joystick with simulated touches and checks the value it publishes, where its
 * knob stands and how its content group fades. The fixture builds the joystick inactive, so that a
 * test can change its settings before Start activates it; Frame then feeds one touch and steps the
 * world, and published values collect in a vector. Besides plain dragging, the tests cover dynamic
 * positioning with its timed hiding, the debug circle and a drag without heap allocations. With
 * the sizes used here the knob's range has a radius of 105.
 */
#include "widgets/input/virtual_joystick_widget.h"

#include <algorithm>
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/render/render_scene.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/event_system.h"
#include "tests/platform/engine/ui/ui_fixture.h"
#include "utilities/debug_lines.h"

namespace vowline::widgets {
namespace {

using engine::Touch;
using engine::TouchPhase;

// A 1080 x 1920 screen with an unscaled canvas. The joystick is a 300 x 300 rectangle at the centre
// of the screen, its content group the same size inside it, and an 80 x 80 knob in the group.
class VirtualJoystickTest : public engine::UiTest {
 protected:
  // Half of the 1080 x 1920 screen. Touches are given in screen positions, while knob and group
  // positions are offsets from this point.
  static constexpr glm::vec2 kCentre{540.0f, 960.0f};

  VirtualJoystickTest() {
    SetScreen(1080, 1920);
    World().CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    engine::Canvas& canvas = MakeCanvas();
    engine::RectTransform& own = MakeRect(canvas.GetObject(), "Joystick", {300, 300});
    root = &own.GetObject();
    root->SetActive(false);                                    // fields first, as a template sets them
    root->AddComponent<engine::Image>().color = {1, 1, 1, 0};  // catches the touches
    engine::RectTransform& content = MakeRect(*root, "Content", {300, 300});
    group = &content.GetObject().AddComponent<engine::CanvasGroup>();
    content.GetObject().AddComponent<engine::Image>();
    // The knob is created away from the centre, at {30, 30}, so finding it at {0, 0} after Start
    // shows that the widget moved it.
    knob = &MakeRect(content.GetObject(), "Knob", {80, 80}, {30, 30}, {0, 0})
                .GetObject()
                .AddComponent<engine::Image>();
    joystick = &root->AddComponent<VirtualJoystickWidget>();
    joystick->contentCanvasGroup = group;
    joystick->knobImage = knob;
    // Records each published value, so tests can count the events as well as read the latest one.
    joystick->OnValueChanged.Subscribe([this](glm::vec2 v) { values.push_back(v); });
  }
  // Kept out of the constructor because settings such as resetOnInputUp and useDynamicPositioning
  // are to be in place before the widget becomes active.
  void Start() {
    root->SetActive(true);
    Step();
  }
  // Steps with no touch until game time is `time` (in steps of at most 0.1 s; the engine caps a
  // frame's delta).
  void AdvanceTo(double time) {
    while (engine::Time::time() < time - 1e-9) Step(1, std::min(0.1, time - engine::Time::time()));
  }
  glm::vec2 KnobPosition() const { return knob->rectTransform().anchoredPosition; }
  // The touch's own delta stays {0, 0} even when the position jumps between calls, so the expected
  // values follow from the positions alone. The touch keeps id 0, which makes successive calls one
  // continuous gesture.
  void Frame(TouchPhase phase, glm::vec2 at, double delta = testing::WorldTest::kStep) {
    std::array<Touch, 1> touch{Touch{0, at, {0, 0}, phase}};
    Feed(touch);
    Step(1, delta);
  }

  engine::Object* root = nullptr;
  engine::CanvasGroup* group = nullptr;
  engine::Image* knob = nullptr;
  VirtualJoystickWidget* joystick = nullptr;
  std::vector<glm::vec2> values;
};

TEST_F(VirtualJoystickTest, ADragBeyondTheRadiusPinsTheKnobAtItAndAReleaseResetsOnce) {
  Start();
  EXPECT_TRUE(engine::Near(KnobPosition(), {0, 0})) << "the knob is anchored to the centre when created";

  Frame(TouchPhase::Began, kCentre);
  EXPECT_TRUE(joystick->IsPointerDown());
  EXPECT_TRUE(values.empty()) << "a touch exactly at the centre changes nothing";
  EXPECT_EQ(joystick->Value, glm::vec2(0, 0));

  // 210 is twice the radius: the value is cut to length 1 and the knob stops at 105, with the
  // direction kept.
  Frame(TouchPhase::Moved, kCentre + glm::vec2(210, 0));
  EXPECT_TRUE(engine::Near(joystick->Value, {1, 0}));
  EXPECT_TRUE(engine::Near(KnobPosition(), {105, 0}));
  ASSERT_FALSE(values.empty());
  EXPECT_TRUE(engine::Near(values.back(), {1, 0}));

  // This offset is 50 long, within 105, so the value is simply the offset divided by the radius.
  Frame(TouchPhase::Moved, kCentre + glm::vec2(-30, 40));
  EXPECT_TRUE(engine::Near(joystick->Value, {-30.0f / 105, 40.0f / 105}));
  EXPECT_TRUE(engine::Near(KnobPosition(), {-30, 40})) << "inside the radius the knob is under the finger";

  // Drops what the drag published, so that what follows counts the release alone.
  values.clear();
  Frame(TouchPhase::Ended, kCentre + glm::vec2(-30, 40));
  // One more frame without a touch, to show that the reset is not published again.
  Touches({});
  EXPECT_EQ(values, (std::vector<glm::vec2>{{0, 0}})) << "one reset on release";
  EXPECT_EQ(joystick->Value, glm::vec2(0, 0));
  EXPECT_TRUE(engine::Near(KnobPosition(), {0, 0}));
  EXPECT_FALSE(joystick->IsPointerDown());
}

TEST_F(VirtualJoystickTest, WithoutResetTheKnobStaysWhereItWasReleased) {
  joystick->resetOnInputUp = false;
  Start();
  Frame(TouchPhase::Began, kCentre + glm::vec2(0, -50));
  Frame(TouchPhase::Ended, kCentre + glm::vec2(0, -50));
  EXPECT_TRUE(engine::Near(joystick->Value, {0, -50.0f / 105}));
  // The single value comes from the press; releasing at the same place adds none.
  EXPECT_EQ(values.size(), 1u);
}

TEST_F(VirtualJoystickTest, DynamicPositioningMovesTheGroupAndFadesItAfterEachRelease) {
  joystick->useDynamicPositioning = true;
  Start();
  Step(30);
  EXPECT_EQ(group->alpha, 1.0f) << "visible until the first touch";

  const glm::vec2 touch = kCentre + glm::vec2(100, -60);
  Frame(TouchPhase::Began, touch);
  // The canvas is unscaled, so the touch's offset from the screen centre is also the group's
  // anchored position.
  EXPECT_TRUE(
      engine::Near(group->GetObject().GetComponent<engine::RectTransform>()->anchoredPosition, {100, -60}));
  EXPECT_TRUE(values.empty()) << "the press is the group's new centre";
  // Input is handled at the start of a frame, before its time advances: the release is stamped with
  // the time the frame starts at.
  double releasedAt = engine::Time::time();
  Frame(TouchPhase::Ended, touch);
  // Alpha holds at 1 for 0.25 s and then falls evenly to 0 at 1 s. At 0.4 s that is 1 - 0.15 /
  // 0.75 = 0.8, and at 0.625 s half of the fade is over.
  const struct {
    double sinceRelease;
    float alpha;
  } rows[] = {{0.1, 1.0f}, {0.25, 1.0f}, {0.4, 0.8f}, {0.625, 0.5f}, {1.0, 0.0f}, {1.5, 0.0f}};
  for (const auto& row : rows) {
    AdvanceTo(releasedAt + row.sinceRelease);
    EXPECT_NEAR(group->alpha, row.alpha, 1e-3f) << row.sinceRelease << " s after the release";
  }

  // The next press shows it at once; the fade starts over from the next release.
  Frame(TouchPhase::Began, kCentre);
  EXPECT_EQ(group->alpha, 1.0f);
  // Read before the release frame is stepped, for the same reason as above; reading it afterwards
  // would shift the expected fade by one frame.
  releasedAt = engine::Time::time();
  Frame(TouchPhase::Ended, kCentre);
  AdvanceTo(releasedAt + 0.625);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-3f);
}

TEST_F(VirtualJoystickTest, WithoutWaitingForTheFirstTouchItStartsHidden) {
  joystick->useDynamicPositioning = true;
  joystick->autoHideWaitInitialInput = false;
  Start();
  EXPECT_EQ(group->alpha, 0.0f);
  // Switching auto-hide off while the group is hidden brings it back on the next step, without any
  // touch.
  joystick->autoHideAtDynamicPositioning = false;
  Step();
  EXPECT_EQ(group->alpha, 1.0f);
}

TEST_F(VirtualJoystickTest, TheDebugViewShowsTheKnobRangeAsACyanCircle) {
  utilities::DebugLines lines(World());
  Start();
  EXPECT_TRUE(lines.Lines().empty()) << "nothing while no render scene shows the lines";

  // The circle appears after a scene that shows lines exists and one more step has run.
  engine::RenderScene scene(World());
  scene.SetLinesShown(true);
  Step();
  // The circle is made of 32 segments, each starting on the knob's range of 105 around the centre.
  ASSERT_EQ(lines.Lines().size(), 32u);
  for (const utilities::DebugLine& line : lines.Lines()) {
    EXPECT_EQ(line.color, (engine::Color{0, 1, 1, 1}));
    EXPECT_NEAR(glm::length(glm::vec2(line.start) - kCentre), 105.0f, 1e-2f);
  }
}

TEST_F(VirtualJoystickTest, DraggingAllocatesNothing) {
  // Recording a value must not allocate either, or the vector's growth would be counted against
  // the widget.
  values.reserve(1000);
  Start();
  std::array<Touch, 1> touch{Touch{0, kCentre, {0, 0}, TouchPhase::Began}};
  const auto frame = [&](int i) {
    Feed(touch);
    Step();
    // The first frame presses at the centre; from then on the same touch moves.
    touch[0].phase = TouchPhase::Moved;
    // The x steps alternate between 37 and -23 and the y steps cycle through -11, 0 and 11, so the
    // finger moves each frame and drifts right by 14 every two frames, soon leaving the radius.
    // Both the free and the pinned knob are exercised.
    touch[0].deltaPosition = {i % 2 == 0 ? 37.0f : -23.0f, 11.0f * float(i % 3) - 11.0f};
    touch[0].position += touch[0].deltaPosition;
  };
  // Warm-up frames, so that buffers which grow on first use have done so before the count starts.
  for (int i = 0; i < 60; ++i) frame(i);
  const std::uint64_t before = engine::HeapAllocationCount();
  for (int i = 0; i < 120; ++i) frame(i);
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u);
  EXPECT_GT(values.size(), 100u) << "the knob moved every frame";
}

}  // namespace
}  // namespace vowline::widgets
