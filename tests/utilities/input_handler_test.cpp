/*
 * Feeds scripted touches into a small test world and checks what InputHandler's static queries
 * report: movement, swipes, the on-screen joystick, pointer tests and ray casts. A frame is made
 * by replacing the touch list and then stepping the world once, so a reading taken afterwards
 * reflects the handler's update in that step. Input and Screen are global state shared between
 * tests, and the fixture resets them at both ends. The order of frames matters: a press sets the
 * starting point, moves and a release are measured against it, and a frame without a touch ends
 * the gesture. The ray cast tests build on the same fixture and add a camera and two colliders.
 */
#include "utilities/input_handler.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/camera.h"
#include "platform/engine/collider.h"
#include "platform/engine/input/input.h"
#include "platform/engine/object.h"
#include "platform/engine/render/render_scene.h"
#include "platform/engine/template.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "tests/support/test_world.h"
#include "utilities/debug_lines.h"
#include "utilities/utility_types.h"

namespace vowline::utilities {
namespace {

using engine::Input;
using engine::Key;
using engine::RaycastHit;
using engine::Screen;
using engine::TouchPhase;
using Handler = InputHandler;

::testing::AssertionResult Near(glm::vec2 actual, glm::vec2 expected, float eps = 1e-4f) {
  // The bound is inclusive and applies to each axis separately. A NaN component makes the
  // comparison false, so it is reported as a failure instead of slipping through.
  if (std::abs(actual.x - expected.x) <= eps && std::abs(actual.y - expected.y) <= eps) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y << ")";
}
::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float eps = 1e-4f) {
  // Here too a NaN in one component fails the whole comparison, because lessThanEqual yields false
  // for it.
  if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(eps)))) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
         << expected.y << ", " << expected.z << ")";
}

// A 720x1280 screen at a chosen DPI and frames driven touch by touch.
class InputHandlerTest : public testing::WorldTest {
 protected:
  // A round value keeps the conversions easy to follow: a 300 pixel drag is 3 inches.
  static constexpr float kDpi = 100.0f;

  // The screen has to be set before a handler exists, because the handler takes its DPI when it
  // wakes up. A test that wants another density calls Screen::Set again before MakeHandler.
  InputHandlerTest() {
    Input::Reset();
    Screen::Set(720, 1280, kDpi);
  }
  ~InputHandlerTest() override {
    // Keys, touches and the screen outlive the test's world, so they are put back here; otherwise
    // a held key or the test DPI would carry over into the next test in the process.
    Input::Reset();
    Screen::Set(720, 1280, Screen::kFallbackDpi);
  }

  // The handler wakes up inside AddComponent, with no step needed, so whatever it reads at wake-up
  // must be in place before this call. The returned reference lets a test change the public
  // settings afterwards.
  Handler& MakeHandler(const std::string& name = "Input") {
    return World().CreateObject(name).AddComponent<Handler>();
  }

  // One frame, `dt` seconds after the previous one, with the first touch in `phase` at `at`.
  void Frame(TouchPhase phase, glm::vec2 at, double dt = kStep) {
    // The third member stays zero even when the position changes between frames, so the movement
    // the tests expect can only come from positions the handler has remembered itself.
    const engine::Touch touch{0, at, {0, 0}, phase};
    // The list is replaced before the step so that the handler's update within the step sees the
    // new phase.
    Input::SetTouches({&touch, 1});
    Step(1, dt);
  }
  // A frame with an empty touch list follows a release to show that release-frame values do not
  // linger, and it separates one gesture from the next.
  void NoTouch(double dt = kStep) {
    Input::SetTouches({});
    Step(1, dt);
  }
};

// The positions run (100, 100), (130, 110), (130, 110), (150, 100), and each expected delta is the
// difference from the position one frame earlier. The release frame still moves by (20, -10), so
// the handler must not clear its delta as soon as it sees the touch end.
TEST_F(InputHandlerTest, DeltaIsZeroOnPressCarriesMovementThroughReleaseAndIsZeroAfter) {
  MakeHandler();
  struct Case {
    TouchPhase phase;
    glm::vec2 at;
    glm::vec2 delta;
  };
  const std::vector<Case> frames = {
      {TouchPhase::Began, {100, 100}, {0, 0}},
      {TouchPhase::Moved, {130, 110}, {30, 10}},
      {TouchPhase::Stationary, {130, 110}, {0, 0}},
      {TouchPhase::Ended, {150, 100}, {20, -10}},
  };
  for (const Case& c : frames) {
    Frame(c.phase, c.at);
    EXPECT_TRUE(Near(Handler::DeltaMousePosition(), c.delta)) << "phase " << static_cast<int>(c.phase);
    EXPECT_TRUE(Near(Handler::DeltaMouseInchesPosition(), c.delta / kDpi));
  }
  // The drag is measured from the press to the current position and is still readable in the
  // release frame: (150, 100) - (100, 100) = (50, 0), which is also the sum of the four deltas.
  EXPECT_TRUE(Near(Handler::DragVector(), {50, 0}));
  NoTouch();
  EXPECT_EQ(Handler::DeltaMousePosition(), glm::vec2(0.0f));
  EXPECT_EQ(Handler::DeltaMouseInchesPosition(), glm::vec2(0.0f));
}

// The three densities 326, 480 and 163 tell apart the value read at wake-up, the current screen
// value and a value written by hand.
TEST_F(InputHandlerTest, InchValuesUseTheDpiReadAtWakeUpOrOneWrittenLater) {
  Screen::Set(720, 1280, 326);
  MakeHandler();
  Screen::Set(720, 1280, 480);  // a later screen change is not followed
  EXPECT_EQ(Handler::ScreenDPI(), 326.0f);
  // GetScreenDPI asks the screen as it is now, while ScreenDPI above returns the value the handler
  // holds and converts with.
  EXPECT_EQ(Handler::GetScreenDPI(), 480.0f);

  Frame(TouchPhase::Began, {0, 0}, 0.25);
  Frame(TouchPhase::Moved, {652, 163}, 0.25);
  // 652 / 326 = 2 and 163 / 326 = 0.5; with the later 480 the result would be about (1.36, 0.34).
  EXPECT_TRUE(Near(Handler::DeltaMouseInchesPosition(), {2.0f, 0.5f}));
  // The time runs from the press frame to this one, 0.25 s, and leaves out the press frame's own
  // step: 652 / 0.25 = 2608 pixels per second, or 8 inches per second at 326 DPI.
  EXPECT_TRUE(Near(Handler::DragVelocityPixels(), {2608, 652}));
  EXPECT_TRUE(Near(Handler::DragVelocityInches(), {8, 2}));

  Handler::SetScreenDPI(163);
  // No frame runs between the write and this reading, so inches are converted when asked for, not
  // stored: 652 / 163 = 4.
  EXPECT_TRUE(Near(Handler::DeltaMouseInchesPosition(), {4.0f, 1.0f}));
  // The DPI is a divisor, so zero, negative and NaN values are refused and the last good one
  // stays. NaN needs its own case because it compares false with everything, and a plain "less
  // than or equal to zero" test would let it in.
  for (float bad : {0.0f, -10.0f, std::nanf("")}) {
    Handler::SetScreenDPI(bad);
    EXPECT_EQ(Handler::ScreenDPI(), 163.0f) << bad;
  }
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning, "screen DPI"));
}

// The mean velocity is the whole drag divided by the time since the press. The axis with the
// larger magnitude picks the direction, an equal pair goes to the vertical one, and the speed has
// to exceed the threshold, not just reach it.
TEST_F(InputHandlerTest, SwipeIsDecidedByMeanVelocityInTheReleaseFrameOnly) {
  using D = SwipeDirection;
  using T = Handler::DistanceType;
  struct Case {
    T unit;
    glm::vec2 move;  // pixels, at 100 dpi
    // Counts the 0.25 s frames after the press, the release frame included. With 2 there is one
    // Moved frame halfway and then the release; with 1 the release follows the press directly.
    int quarterSeconds;
    TouchPhase release;
    D expected;
  };
  // With the default threshold of 3 inches per second, the first row gives 200 px / 100 dpi / 0.5
  // s = 4 and swipes, while the third gives 150 / 100 / 0.5 = 3 and does not. The tap reaches only
  // 20 / 100 / 0.25 = 0.8. In pixels the limit is 800 per second, so the last row, at 1000
  // downwards, passes.
  const std::vector<Case> cases = {
      {T::Inches, {200, 50}, 2, TouchPhase::Ended, D::Right},     // (4, 1) in/s
      {T::Inches, {100, -120}, 1, TouchPhase::Ended, D::Down},    // (4, -4.8)
      {T::Inches, {150, 0}, 2, TouchPhase::Ended, D::None},       // exactly the threshold
      {T::Inches, {-200, 0}, 2, TouchPhase::Ended, D::Left},      //
      {T::Inches, {0, 200}, 2, TouchPhase::Ended, D::Up},         // y grows upwards
      {T::Inches, {100, 100}, 1, TouchPhase::Ended, D::Up},       // a diagonal goes vertical
      {T::Inches, {-100, -100}, 1, TouchPhase::Ended, D::Down},   //
      {T::Inches, {200, 50}, 2, TouchPhase::Canceled, D::Right},  // a cancel is a release
      {T::Inches, {20, 0}, 1, TouchPhase::Ended, D::None},        // a tap is no swipe
      {T::Pixels, {300, 0}, 1, TouchPhase::Ended, D::Right},      // 1200 px/s
      {T::Pixels, {200, 0}, 1, TouchPhase::Ended, D::None},       // exactly 800
      {T::Pixels, {0, -250}, 1, TouchPhase::Ended, D::Down},
  };
  Handler& handler = MakeHandler();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // The unit changes on a handler that is already awake, so the setting cannot be cached at
    // wake-up.
    handler.distanceType = c.unit;
    const glm::vec2 start(300, 600);
    Frame(TouchPhase::Began, start, 0.25);
    EXPECT_EQ(Handler::SwipeDirection(), D::None) << "case " << i << " press";
    for (int q = 1; q < c.quarterSeconds; ++q) {
      Frame(TouchPhase::Moved, start + c.move * (float(q) / float(c.quarterSeconds)), 0.25);
      // A drag already fast enough still reports nothing while the finger is down; the decision
      // waits for the release.
      EXPECT_EQ(Handler::SwipeDirection(), D::None) << "case " << i << " held";
    }
    Frame(c.release, start + c.move, 0.25);
    EXPECT_EQ(Handler::SwipeDirection(), c.expected) << "case " << i;
    // The direction lasts for a single frame, so game code that polls it once per frame sees a
    // swipe exactly once. This frame also leaves a clean state for the next case.
    NoTouch(0.25);
    EXPECT_EQ(Handler::SwipeDirection(), D::None) << "case " << i << " after";
  }
}

// At time scale zero no game time passes between press and release, so the 500 pixel drag would be
// divided by zero. The velocity has to read as zero then, not as infinity or NaN, and no swipe
// follows from it.
TEST_F(InputHandlerTest, APausedGameSwipesNothing) {
  MakeHandler();
  engine::Time::SetTimeScale(0.0f);
  Frame(TouchPhase::Began, {100, 100});
  Frame(TouchPhase::Ended, {600, 100});
  EXPECT_EQ(Handler::DragVelocityInches(), glm::vec2(0.0f));
  EXPECT_EQ(Handler::SwipeDirection(), SwipeDirection::None);
}

// The reading is the offset from the centre divided by the radius. Past the radius, a floating
// centre is pulled along until the knob sits on the rim, whereas a fixed centre holds the knob
// back instead.
TEST_F(InputHandlerTest, JoystickRadiusFloatingCentreAndDeadZone) {
  Screen::Set(720, 1280, 326);  // the default 0.5-inch radius is 163 pixels
  Handler& handler = MakeHandler();
  const glm::vec2 press(100, 500);
  struct Case {
    bool floating;
    glm::vec2 to;
    glm::vec2 center;
    glm::vec2 knob;
    glm::vec2 reading;
  };
  // The first row moves 326 px from the press, 163 more than the radius, so the centre goes to 426
  // - 163 = 263. With a fixed centre the knob stops at 100 + 163 = 263. In the third row 81.5 /
  // 163 = 0.5, inside the radius, so nothing is pulled. The dead zone zeroes only the reading: in
  // the fourth row the knob still follows the finger to 484.
  const std::vector<Case> cases = {
      {true, {426, 500}, {263, 500}, {426, 500}, {1, 0}},   // one inch: the centre follows half an inch
      {false, {426, 500}, {100, 500}, {263, 500}, {1, 0}},  // a fixed centre stops the knob on the rim
      {true, {181.5f, 500}, {100, 500}, {181.5f, 500}, {0.5f, 0}},
      {true, {100, 484}, {100, 500}, {100, 484}, {0, 0}},  // 16 px: inside the 16.3 px dead zone
      {true, {100, 483}, {100, 500}, {100, 483}, {0, -17.0f / 163.0f}},  // not rescaled from the edge
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    handler.isFloatingJoystickCenterPoint = c.floating;
    Frame(TouchPhase::Began, press);
    EXPECT_TRUE(Handler::IsActiveJoystick()) << i;
    // The press itself becomes the centre, so the offset, and with it the reading, starts at zero.
    EXPECT_EQ(Handler::GetJoystickInput(), glm::vec2(0.0f)) << i;
    Frame(TouchPhase::Moved, c.to);
    EXPECT_TRUE(Near(Handler::JoystickCenter(), c.center)) << i;
    EXPECT_TRUE(Near(Handler::JoystickPosition(), c.knob)) << i;
    EXPECT_TRUE(Near(Handler::GetJoystickInput(), c.reading)) << i;
    Frame(TouchPhase::Ended, c.to);
    // The joystick is already off in the release frame, unlike the movement delta and the drag
    // vector, which can still be read there.
    EXPECT_FALSE(Handler::IsActiveJoystick()) << i;
    EXPECT_EQ(Handler::GetJoystickInput(), glm::vec2(0.0f)) << i;
    NoTouch();
  }
}

// In pixel mode the default radius is 250, so moving from 100 to 400 pulls the centre to 400 - 250
// = 150.
TEST_F(InputHandlerTest, JoystickInPixelsAndTheRadiusFixedAtThePress) {
  Handler& handler = MakeHandler();
  handler.distanceType = Handler::DistanceType::Pixels;
  Frame(TouchPhase::Began, {100, 100});
  handler.joystickMaxDistancePixels = 50;  // takes effect at the next press
  Frame(TouchPhase::Moved, {400, 100});
  EXPECT_TRUE(Near(Handler::JoystickCenter(), {150, 100}));
  EXPECT_TRUE(Near(Handler::GetJoystickInput(), {1, 0}));
  Frame(TouchPhase::Moved, {400, 109});  // 9 px from the dragged centre's row, still the 250 px radius
  // From (150, 100) to (400, 109) the distance is about 250.16, so the centre is pulled by 0.16
  // along that line, to about (150.16, 100.006). Had the new radius of 50 applied during the
  // press, the centre would have jumped to about x = 350.
  EXPECT_TRUE(Near(Handler::JoystickCenter(), {150.16f, 100.0f}, 0.01f));
  Frame(TouchPhase::Ended, {400, 109});
  NoTouch();
  Frame(TouchPhase::Began, {100, 100});
  // The radius is now 50, yet 8 px still reads zero, so the dead zone in pixel mode is a distance
  // of its own and not a tenth of the radius, which would be 5.
  Frame(TouchPhase::Moved, {108, 100});  // inside the 10 px dead zone
  EXPECT_EQ(Handler::GetJoystickInput(), glm::vec2(0.0f));
  Frame(TouchPhase::Moved, {125, 100});
  // 25 / 50 = 0.5 confirms that the new press picked up the changed radius.
  EXPECT_TRUE(Near(Handler::GetJoystickInput(), {0.5f, 0}));
}

TEST_F(InputHandlerTest, AxesAddTheRawAxisToTheJoystickAndClamp) {
  Screen::Set(720, 1280, 326);
  MakeHandler();
  Frame(TouchPhase::Began, {100, 500});
  Frame(TouchPhase::Moved, {181.5f, 581.5f});  // joystick (0.5, 0.5)
  struct Case {
    Key key;
    float horizontal;
    float vertical;
  };
  const std::vector<Case> cases = {
      {Key::None, 0.5f, 0.5f}, {Key::Right, 1.0f, 0.5f}, {Key::A, -0.5f, 0.5f},
      {Key::W, 0.5f, 1.0f},    {Key::Down, 0.5f, -0.5f},
  };
  for (const Case& c : cases) {
    // This also releases the key of the previous case. No step follows, so the handler never sees
    // the empty touch list and keeps its joystick reading.
    Input::Reset();  // the joystick reading is the handler's, not the touch list's
    if (c.key != Key::None) Input::SetKey(c.key, true);
    EXPECT_FLOAT_EQ(Handler::GetHorizontal(), c.horizontal) << static_cast<int>(c.key);
    EXPECT_FLOAT_EQ(Handler::GetVertical(), c.vertical) << static_cast<int>(c.key);
    EXPECT_EQ(Handler::GetInput(), glm::vec2(c.horizontal, c.vertical));
    // The vertical axis goes into z, and y stays zero, which gives a direction on the ground
    // plane.
    EXPECT_EQ(Handler::Get3DInput(), glm::vec3(c.horizontal, 0.0f, c.vertical));
  }
}

TEST_F(InputHandlerTest, TouchQueriesReadOnlyTheFirstTouch) {
  MakeHandler();
  // Before the first touch the queries must answer quietly: no button state and a zero position.
  EXPECT_FALSE(Handler::GetMouseButtonDown() || Handler::GetMouseButton() || Handler::GetMouseButtonUp());
  EXPECT_EQ(Handler::GetMousePosition(), glm::vec3(0.0f));

  // What counts as the first touch is its place in the list, not its phase: the stationary finger
  // hides the one that has just begun.
  const engine::Touch both[] = {{3, {10, 20}, {0, 0}, TouchPhase::Stationary},
                                {4, {500, 500}, {0, 0}, TouchPhase::Began}};
  // The queries below are right without a step in between, so they read the touch list directly
  // and do not wait for the handler's update.
  Input::SetTouches(both);
  EXPECT_FALSE(Handler::GetMouseButtonDown());  // the second finger's press is not seen
  EXPECT_TRUE(Handler::GetMouseButton());
  EXPECT_EQ(Handler::GetMousePosition(), glm::vec3(10, 20, 0));

  Frame(TouchPhase::Began, {5, 5});
  // A press counts as down and held in the same frame, while a release or cancel counts as up and
  // no longer held.
  EXPECT_TRUE(Handler::GetMouseButtonDown() && Handler::GetMouseButton());
  EXPECT_TRUE(Handler::IsPointerOverSceneObject());  // no interface at all
  Frame(TouchPhase::Canceled, {5, 5});
  EXPECT_TRUE(Handler::GetMouseButtonUp());
  EXPECT_FALSE(Handler::GetMouseButton());
  EXPECT_FALSE(Handler::IsPointerOverSceneObject());
  // The position stays readable in the release frame, so code reacting to the release can still
  // tell where it happened.
  EXPECT_EQ(Handler::GetMousePosition(), glm::vec3(5, 5, 0));
}

// Being over the scene takes two things: a touch that is not being released, and no interface
// element beneath it. The touches at y 900 and 950 lie clear of the panel, so the last check is
// false only because of the release.
TEST_F(InputHandlerTest, PointerOverSceneObjectIsFalseOverTheInterfaceAndInTheReleaseFrame) {
  World().CreateObject("EventSystem").AddComponent<engine::EventSystem>();
  engine::Object& canvas = World().CreateObject("Canvas");
  canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  engine::Object& panel = World().CreateObject("Panel", &canvas);
  auto& rect = panel.AddComponent<engine::RectTransform>();
  // With a zero sizeDelta the rectangle is exactly the area between its anchors: on the 720x1280
  // screen the full width and y from 0 to 320, so a touch at y 100 lands on it.
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 0.25f};  // the bottom quarter of the screen
  rect.sizeDelta = {0, 0};
  panel.AddComponent<engine::Image>();
  MakeHandler();

  Frame(TouchPhase::Began, {360, 100});
  EXPECT_FALSE(Handler::IsPointerOverSceneObject());
  Frame(TouchPhase::Ended, {360, 100});
  NoTouch();
  Frame(TouchPhase::Began, {360, 900});
  EXPECT_TRUE(Handler::IsPointerOverSceneObject());
  Frame(TouchPhase::Moved, {360, 950});
  EXPECT_TRUE(Handler::IsPointerOverSceneObject());
  Frame(TouchPhase::Ended, {360, 950});
  EXPECT_FALSE(Handler::IsPointerOverSceneObject());
}

// The handler is a singleton reached through Instance(), and the one that came first wins. The
// losing component goes away but its object stays, since that object may carry other components.
TEST_F(InputHandlerTest, ASecondHandlerRemovesItselfAndTheFirstOnesSettingsStand) {
  Handler& first = MakeHandler("First");
  first.distanceType = Handler::DistanceType::Pixels;
  engine::Object& secondObject = World().CreateObject("Second");
  secondObject.AddComponent<Handler>();
  Step();
  EXPECT_EQ(Handler::Instance(), &first);
  EXPECT_EQ(secondObject.GetComponent<Handler>(), nullptr);
  EXPECT_FALSE(secondObject.IsDestroyPending());

  // 200 px in 0.25 s: 8 in/s would swipe in inches; 800 px/s is no swipe in pixels.
  Frame(TouchPhase::Began, {0, 0}, 0.25);
  Frame(TouchPhase::Ended, {200, 0}, 0.25);
  EXPECT_EQ(Handler::SwipeDirection(), SwipeDirection::None);

  // Once the live handler is gone, the next one takes over.
  World().DestroyImmediate(first.GetObject());
  // Destroying the live handler clears the instance at once, without a step; a stale pointer here
  // would also keep the next handler from taking its place.
  EXPECT_EQ(Handler::Instance(), nullptr);
  Handler& next = MakeHandler("Next");
  EXPECT_EQ(Handler::Instance(), &next);
}

// Fields named in the template override the defaults, and the enum is given by the name of its
// value.
TEST_F(InputHandlerTest, TemplatesFillTheSettings) {
  // Registration comes first because the template refers to the component by its type name.
  RegisterUtilityTypes();
  auto source = engine::Template::Parse(R"({"name": "Input", "components": [{"type": "InputHandler",
      "fields": {"distanceType": "Pixels", "isFloatingJoystickCenterPoint": false,
                 "joystickMaxDistancePixels": 120}}]})",
                                        "Input");
  ASSERT_NE(source, nullptr);
  engine::Object* object = World().Instantiate(*source);
  ASSERT_NE(object, nullptr);
  const Handler* handler = object->GetComponent<Handler>();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->distanceType, Handler::DistanceType::Pixels);
  EXPECT_FALSE(handler->isFloatingJoystickCenterPoint);
  EXPECT_EQ(handler->joystickMaxDistancePixels, 120.0f);
  // The template does not mention this field, so it keeps its default.
  EXPECT_EQ(handler->swipeThresholdInches, 3.0f);
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
}

// ---- ray casts ----

// A camera at the origin looking along +Z and a wall in front of it on layer 3.
class InputRayTest : public InputHandlerTest {
 protected:
  // The base constructor has already reset input and screen. The camera is created before the
  // handler because the handler looks for the scene's camera when it wakes up.
  InputRayTest() {
    engine::Object& cameraObject = World().CreateObject("Camera");
    camera = &cameraObject.AddComponent<engine::Camera>();
    engine::Object& wallObject = World().CreateObject("Wall");
    wallObject.SetLayer(3);
    wallObject.GetTransform().SetPosition({0, 0, 10});
    wall = &wallObject.AddComponent<engine::BoxCollider>();
    // The box is 1 deep and centred at z 10, so its front face is at z 9.5. It is wide enough for
    // the off-centre touches in these tests to hit it too.
    wall->size = {100, 100, 1};
    engine::Object& sideObject = World().CreateObject("Side");
    // Far off to the side, so a ray through the middle of the screen misses it. It stands in for a
    // valid collider that is not under the touch.
    sideObject.GetTransform().SetPosition({50, 0, 5});
    side = &sideObject.AddComponent<engine::SphereCollider>();
    MakeHandler();
  }

  // Fills the hit with values that are not defaults, so a cast that merely leaves the record alone
  // is caught. The collider address is made up and may only be compared, never dereferenced.
  static RaycastHit Dirty() {
    RaycastHit h;
    h.point = {1, 2, 3};
    h.normal = {0, 1, 0};
    h.distance = 7;
    h.collider = reinterpret_cast<engine::Collider*>(0x10);
    return h;
  }
  static bool Cleared(const RaycastHit& h) {
    return h.collider == nullptr && h.point == glm::vec3(0.0f) && h.normal == glm::vec3(0.0f) &&
           h.distance == 0;
  }

  // These point at components owned by the world. A test that destroys one of the objects must not
  // use its pointer afterwards.
  engine::Camera* camera = nullptr;
  engine::BoxCollider* wall = nullptr;
  engine::SphereCollider* side = nullptr;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
TEST_F(InputRayTest, EveryCastIsFalseWithAClearedHitWhenThereIsNoTouch) {
  EXPECT_EQ(Handler::GameCamera(), camera);  // the scene's camera, found at wake-up
  const glm::vec3 offset(0.1f, 0, 0);
  // The overloads are wrapped in one signature so that a single loop can check them. The table
  // holds the plain casts first and the drag queries last, an order the final loop depends on.
  std::vector<std::pair<std::string, std::function<bool(RaycastHit&)>>> casts = {
      {"mask, no record",
       [&](RaycastHit& h) {
         h = {};  // this one has no record to clear
         return Handler::RaycastWithMousePosition(100.0f, engine::kAllLayers);
       }},
      {"offset first", [&](RaycastHit& h) { return Handler::RaycastWithMousePosition(offset, h, 100.0f); }},
      {"distance", [&](RaycastHit& h) { return Handler::RaycastWithMousePosition(h, 100.0f, offset); }},
      {"offset first, triggers",
       [&](RaycastHit& h) {
         return Handler::RaycastWithMousePosition(offset, h, 100.0f, engine::kAllLayers,
                                                  engine::QueryTriggerInteraction::Collide);
       }},
      {"mask",
       [&](RaycastHit& h) { return Handler::RaycastWithMousePosition(h, 100.0f, engine::kAllLayers); }},
      {"collider", [&](RaycastHit& h) { return Handler::RaycastWithMousePosition(h, 100.0f, *wall); }},
      {"world drag",
       [&](RaycastHit& h) {
         // Starts at a nonzero value and is folded into the result, so a query that returns false
         // without zeroing its delta still fails the check.
         glm::vec3 d(9.0f);
         const bool r = Handler::DeltaWorldPositionWithRay(d, h, 100.0f, *wall);
         return r || d != glm::vec3(0.0f);
       }},
      {"world drag per frame",
       [&](RaycastHit& h) {
         glm::vec3 d(9.0f);
         const bool r = Handler::DeltaWorldPositionWithRayForFrame(d, h, 100.0f, engine::kAllLayers);
         return r || d != glm::vec3(0.0f);
       }},
      {"screen drag",
       [&](RaycastHit& h) {
         glm::vec3 d(9.0f);
         const bool r = Handler::DeltaScreenPositionWithRay(d, h, 100.0f, engine::kAllLayers);
         return r || d != glm::vec3(0.0f);
       }},
  };
  // The same casts hit while a touch is over the wall, so the false above is down to the missing touch.
  for (auto& [name, cast] : casts) {
    RaycastHit hit = Dirty();
    EXPECT_FALSE(cast(hit)) << name;
    EXPECT_TRUE(Cleared(hit)) << name;
  }
  Frame(TouchPhase::Began, {360, 640});
  // Only the six plain casts are repeated. A drag query may rightly return false in a press frame
  // even over its target, as the per-frame and screen drag tests below show.
  for (std::size_t i = 0; i < 6; ++i) {
    RaycastHit hit;
    EXPECT_TRUE(casts[i].second(hit)) << casts[i].first;
  }
}

// Each condition is changed on its own against a ray known to hit, so a miss can be put down to
// that one condition.
TEST_F(InputRayTest, CastsHonourLayersTriggersTheGivenColliderAndTheOffset) {
  Frame(TouchPhase::Began, {360, 640});  // the screen centre: straight ahead
  RaycastHit hit;
  ASSERT_TRUE(Handler::RaycastWithMousePosition(hit, 100.0f));
  EXPECT_EQ(hit.collider, wall);
  EXPECT_TRUE(Near(hit.point, {0, 0, 9.5f}));
  EXPECT_FALSE(Handler::RaycastWithMousePosition(hit, 5.0f)) << "beyond the distance";
  EXPECT_TRUE(Cleared(hit));
  EXPECT_TRUE(Handler::RaycastWithMousePosition(100.0f, engine::LayerBit(3)));
  EXPECT_FALSE(Handler::RaycastWithMousePosition(100.0f, engine::LayerBit(4)));
  EXPECT_FALSE(Handler::RaycastWithMousePosition(hit, 100.0f, *side)) << "only the given collider";
  EXPECT_TRUE(Handler::RaycastWithMousePosition(hit, 100.0f, *wall));

  // The overload without a mask now misses the wall, while a mask that names layer 2 still reaches
  // it.
  wall->GetObject().SetLayer(2);  // left out of the default ray cast layers
  EXPECT_FALSE(Handler::RaycastWithMousePosition(glm::vec3(0.0f), hit, 100.0f));
  EXPECT_TRUE(Handler::RaycastWithMousePosition(hit, 100.0f, engine::LayerBit(2)));

  // The wall is still on layer 2, so these casts pass kAllLayers; that leaves the trigger setting
  // as the only difference between them.
  wall->isTrigger = true;
  const glm::vec3 none(0.0f);
  EXPECT_FALSE(Handler::RaycastWithMousePosition(none, hit, 100.0f, engine::kAllLayers,
                                                 engine::QueryTriggerInteraction::Ignore));
  EXPECT_TRUE(Handler::RaycastWithMousePosition(none, hit, 100.0f, engine::kAllLayers,
                                                engine::QueryTriggerInteraction::Collide));

  // An offset in inches moves the screen point by that many DPI-sized steps.
  const glm::vec2 screen(720, 1280);
  // At 100 DPI, one inch right and two inches down from the centre (360, 640) is the screen point
  // (460, 440).
  const engine::Ray expected = camera->ScreenPointToRay({360 + kDpi, 640 - 2 * kDpi, 0}, screen);
  const engine::Ray ray = Handler::RayForRaycastWithMousePosition({1, -2, 0});
  EXPECT_TRUE(Near(ray.origin, expected.origin));
  EXPECT_TRUE(Near(ray.direction, expected.direction));
  ASSERT_TRUE(Handler::RaycastWithMousePosition(hit, 100.0f, engine::kAllLayers, glm::vec3(1, -2, 0)));
  EXPECT_GT(hit.point.x, 0.0f);
  EXPECT_LT(hit.point.y, 0.0f);
}
#pragma GCC diagnostic pop

TEST_F(InputRayTest, WithoutACameraCastsFailOnceWarnedAndANullCameraIsIgnored) {
  // Assigning null keeps the camera already set and does not switch ray casting off.
  Handler::SetGameCamera(nullptr);
  EXPECT_EQ(Handler::GameCamera(), camera);
  World().DestroyImmediate(camera->GetObject());
  Frame(TouchPhase::Began, {360, 640});
  RaycastHit hit = Dirty();
  EXPECT_FALSE(Handler::RaycastWithMousePosition(hit, 100.0f));
  EXPECT_TRUE(Cleared(hit));
  EXPECT_FALSE(Handler::RaycastWithMousePosition(hit, 100.0f, *wall));
  // One warning in total covers the ignored null and both failed casts, so a game that casts in
  // every frame does not flood its log.
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 1u);
}

// The displacement is cumulative: each call subtracts the point first hit during this press from
// the current hit point.
TEST_F(InputRayTest, WorldDragReportsTheHitDisplacementSinceThePress) {
  RaycastHit hit;
  glm::vec3 delta;
  Frame(TouchPhase::Began, {360, 640});
  ASSERT_TRUE(Handler::DeltaWorldPositionWithRay(delta, hit, 100.0f, engine::kAllLayers));
  // The press frame already succeeds, with zero displacement, because its own hit becomes the
  // anchor.
  EXPECT_EQ(delta, glm::vec3(0.0f));
  const glm::vec3 pressPoint = hit.point;
  Frame(TouchPhase::Moved, {400, 600});
  ASSERT_TRUE(Handler::DeltaWorldPositionWithRay(delta, hit, 100.0f, engine::kAllLayers));
  EXPECT_TRUE(Near(delta, hit.point - pressPoint));
  EXPECT_GT(delta.x, 0.0f);
  EXPECT_LT(delta.y, 0.0f);
  const glm::vec3 held = delta;
  wall->SetEnabled(false);  // the touch leaves the target: the last displacement stands
  Frame(TouchPhase::Moved, {500, 600});
  // While the finger is held but off the target, the query still succeeds and repeats the last
  // displacement, so a dragged object stays where it is and does not snap back.
  EXPECT_TRUE(Handler::DeltaWorldPositionWithRay(delta, hit, 100.0f, engine::kAllLayers));
  EXPECT_EQ(delta, held);
  Frame(TouchPhase::Ended, {500, 600});
  EXPECT_FALSE(Handler::DeltaWorldPositionWithRay(delta, hit, 100.0f, engine::kAllLayers));
  EXPECT_EQ(delta, glm::vec3(0.0f));
  NoTouch();

  // A press that begins beside the target anchors at its first hit, not at the last press's points.
  Frame(TouchPhase::Began, {360, 640});
  // The wall is still disabled, so this press has no hit and no anchor. An anchor left over from
  // the previous drag would show up as a nonzero delta at the first hit below.
  EXPECT_FALSE(Handler::DeltaWorldPositionWithRay(delta, hit, 100.0f, engine::kAllLayers));
  wall->SetEnabled(true);
  Frame(TouchPhase::Moved, {370, 640});
  EXPECT_TRUE(Handler::DeltaWorldPositionWithRay(delta, hit, 100.0f, *wall));
  EXPECT_EQ(delta, glm::vec3(0.0f));
  const glm::vec3 anchor = hit.point;
  Frame(TouchPhase::Moved, {380, 640});
  EXPECT_TRUE(Handler::DeltaWorldPositionWithRay(delta, hit, 100.0f, *wall));
  EXPECT_TRUE(Near(delta, hit.point - anchor));
}

// Unlike the query above, this one moves its reference point forward on each hit, so the steps add
// up to the whole drag.
TEST_F(InputRayTest, PerFrameWorldDragReportsTheStepSinceThePreviousCall) {
  RaycastHit hit;
  glm::vec3 delta;
  Frame(TouchPhase::Began, {360, 640});
  // The first call has no earlier point to compare with and returns false, yet the hit record is
  // filled and gives the loop its starting point.
  EXPECT_FALSE(Handler::DeltaWorldPositionWithRayForFrame(delta, hit, 100.0f, *wall));
  glm::vec3 previous = hit.point;
  // The repeated 420 is deliberate: a finger at rest on the target still returns true, with a zero
  // step.
  for (float x : {380.0f, 420.0f, 420.0f}) {
    Frame(TouchPhase::Moved, {x, 640});
    ASSERT_TRUE(Handler::DeltaWorldPositionWithRayForFrame(delta, hit, 100.0f, *wall)) << x;
    EXPECT_TRUE(Near(delta, hit.point - previous)) << x;
    previous = hit.point;
  }
  EXPECT_EQ(delta, glm::vec3(0.0f));
  Frame(TouchPhase::Moved, {420, 640});
  EXPECT_FALSE(Handler::DeltaWorldPositionWithRayForFrame(delta, hit, 100.0f, *side));
  EXPECT_EQ(delta, glm::vec3(0.0f));
}

// Asks for the screen drag before the handler's own update in every frame.
class EarlyScreenDrag : public engine::Component {
 public:
  // Has to be set before the next frame, since Update dereferences it without a check.
  const engine::Collider* target = nullptr;
  bool result = false;
  glm::vec3 delta{0.0f};
  // Ten below the handler's own order, so this component updates before the handler in each step.
  int ExecutionOrder() const override { return Handler::kExecutionOrder - 10; }

 protected:
  void Update() override {
    RaycastHit hit;
    result = Handler::DeltaScreenPositionWithRay(delta, hit, 100.0f, *target);
  }
};

TEST_F(InputRayTest, ScreenDragBegunOnAHitAndThePerFrameDeltaBothSeeTheMovement) {
  struct Move {
    TouchPhase phase;
    glm::vec2 at;
    glm::vec2 delta;
  };
  const std::vector<Move> moves = {{TouchPhase::Moved, {390, 650}, {30, 10}},
                                   {TouchPhase::Stationary, {390, 650}, {0, 0}},
                                   {TouchPhase::Ended, {400, 640}, {10, -10}}};
  // Both passes must give the same deltas, so the query may not depend on whether the handler has
  // already updated in this frame.
  for (const bool early : {false, true}) {
    EarlyScreenDrag* probe = nullptr;
    if (early) {
      probe = &World().CreateObject("Probe").AddComponent<EarlyScreenDrag>();
      probe->target = wall;
    }
    // Asked after the handler's update, or read from the probe that ran before it.
    auto drag = [&](glm::vec3& delta) {
      if (probe) {
        delta = probe->delta;
        return probe->result;
      }
      RaycastHit hit;
      return Handler::DeltaScreenPositionWithRay(delta, hit, 100.0f, *wall);
    };
    glm::vec3 delta;
    Frame(TouchPhase::Began, {360, 640});
    // False in the press frame, since there is no movement to report yet, but asking here matters:
    // it is what records that the press began on the target.
    EXPECT_FALSE(drag(delta)) << early;
    for (const Move& m : moves) {
      Frame(m.phase, m.at);
      // True also for the stationary frame, with a zero delta, and for the release frame, whose
      // last movement is still delivered.
      EXPECT_TRUE(drag(delta)) << early;
      EXPECT_TRUE(Near(delta, glm::vec3(m.delta, 0))) << early;
      EXPECT_TRUE(Near(Handler::DeltaMousePosition(), m.delta)) << early;
    }
    NoTouch();
    EXPECT_FALSE(drag(delta)) << early;
    if (probe) World().DestroyImmediate(probe->GetObject());
  }
}

// Whether a drag is live is settled by the query made in the press frame. In the first half that
// query asks about the side sphere and misses, so asking about the wall one frame later does not
// start a drag.
TEST_F(InputRayTest, ScreenDragNeedsAPressThatBeganOnTheTarget) {
  RaycastHit hit;
  glm::vec3 delta;
  Frame(TouchPhase::Began, {360, 640});
  EXPECT_FALSE(Handler::DeltaScreenPositionWithRay(delta, hit, 100.0f, *side));
  Frame(TouchPhase::Moved, {370, 640});
  EXPECT_FALSE(Handler::DeltaScreenPositionWithRay(delta, hit, 100.0f, *wall));
  EXPECT_EQ(delta, glm::vec3(0.0f));
  Frame(TouchPhase::Ended, {370, 640});
  NoTouch();
  // A press frame nobody asked about: the later frames do not drag either.
  Frame(TouchPhase::Began, {360, 640});
  Frame(TouchPhase::Moved, {370, 640});
  EXPECT_FALSE(Handler::DeltaScreenPositionWithRay(delta, hit, 100.0f, *wall));
}

TEST_F(InputRayTest, AHeldDragAllocatesNothingPerFrame) {
  RaycastHit hit;
  glm::vec3 delta;
  Frame(TouchPhase::Began, {360, 640});
  // Starts the screen drag in the press frame; without this call the later queries would return
  // early and the test would not measure a live drag.
  Handler::DeltaScreenPositionWithRay(delta, hit, 100.0f, engine::kAllLayers);
  auto frame = [&](float x) {
    Frame(TouchPhase::Moved, {x, 640});
    Handler::DeltaWorldPositionWithRay(delta, hit, 100.0f, engine::kAllLayers);
    Handler::DeltaScreenPositionWithRay(delta, hit, 100.0f, *wall);
    (void)Handler::GetInput();
    (void)Handler::IsPointerOverSceneObject();
  };
  // Two warm-up frames let buffers that grow on first use reach their size before counting starts.
  frame(361);
  frame(362);
  const auto before = engine::HeapAllocationCount();
  // The count spans the world step as well as the queries, so a single allocation in either, over
  // the 20 frames, fails the test.
  for (int i = 0; i < 20; ++i) frame(363.0f + float(i));
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u);
}

// The joystick visual: the range circle around the centre and a fifth of it around the knob, drawn
// just beyond the game camera's near plane, only while the joystick is live and a camera is set.
TEST_F(InputHandlerTest, TheJoystickVisualCirclesTheCentreAndTheKnob) {
  DebugLines lines(World());
  engine::RenderScene scene(World());
  scene.SetLinesShown(true);
  Handler& handler = MakeHandler();
  handler.distanceType = Handler::DistanceType::Pixels;
  handler.joystickMaxDistancePixels = 250.0f;
  Frame(TouchPhase::Began, {300, 600});
  EXPECT_TRUE(lines.Lines().empty()) << "no game camera";

  engine::Camera& camera = World().CreateObject("Camera").AddComponent<engine::Camera>();
  // There was no camera when the handler woke up, so it has to be handed over explicitly.
  Handler::SetGameCamera(&camera);
  Frame(TouchPhase::Moved, {400, 600});
  // Two circles of 32 segments each: the range circle comes first, then the knob.
  ASSERT_EQ(lines.Lines().size(), 64u);
  const glm::vec2 screen(720, 1280);
  for (std::size_t i = 0; i < 64; ++i) {
    const glm::vec3 start = camera.WorldToScreenPoint(lines.Lines()[i].start, screen);
    const glm::vec3 end = camera.WorldToScreenPoint(lines.Lines()[i].end, screen);
    // The finger is 100 px from the press, inside the 250 px radius, so the range circle stays at
    // the press point while the knob's circle, 250 / 5 = 50 px in radius, follows the finger.
    const glm::vec2 centre = i < 32 ? glm::vec2(300, 600) : glm::vec2(400, 600);
    const float radius = i < 32 ? 250.0f : 50.0f;
    // The lines lie in world space, so their ends are projected back to the screen, where the
    // radius can be compared in pixels.
    EXPECT_NEAR(glm::length(glm::vec2(start) - centre), radius, 0.05f) << i;
    EXPECT_NEAR(glm::length(glm::vec2(end) - centre), radius, 0.05f) << i;
    EXPECT_NEAR(start.z, camera.nearClipPlane + 0.1f, 1e-4f) << i;
  }
  // The first point of each circle is straight below its centre (b = normal x a points down).
  EXPECT_TRUE(Near(glm::vec2(camera.WorldToScreenPoint(lines.Lines()[0].start, screen)), {300, 350}, 0.05f));

  handler.isActiveJoystickVisual = false;
  Frame(TouchPhase::Moved, {410, 600});
  // The 64 lines of the previous frame are gone as well: the visual is drawn anew each frame and
  // does not persist.
  EXPECT_TRUE(lines.Lines().empty());
  // Switched back on so that the empty list after the release is due to the release and not to
  // this flag.
  handler.isActiveJoystickVisual = true;
  Frame(TouchPhase::Ended, {410, 600});
  NoTouch();
  EXPECT_TRUE(lines.Lines().empty()) << "not once the joystick is released";
}

}  // namespace
}  // namespace vowline::utilities
