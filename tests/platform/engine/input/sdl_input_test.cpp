// The windowed backend's input, fed with made-up SDL events; no window or SDL_Init is needed.

#include <initializer_list>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/backends/sdl/sdl_input.h"
#include "platform/engine/log.h"

namespace vowline::backends {
namespace {

using engine::Input;
using engine::Key;
using engine::Screen;
using engine::TouchPhase;

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The state claims a held left button even for hover, so a motion without a press before it must
// not start a touch by that mask alone.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.state = SDL_BUTTON_LMASK;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Coordinates are fractions of the window from its top left, as SDL reports fingers, not pixels.
// The default device is an ordinary one, distinct from SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 3) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// Input and Screen are static state shared by all tests, so the fixture clears Input on both sides
// and puts Screen back at the end. Both members exist before the constructor body runs, so log
// already listens when the metrics are set.
class SdlInputTest : public ::testing::Test {
 protected:
  // A high-density window: 360x640 in window coordinates, 720x1280 drawable pixels.
  SdlInputTest() {
    Input::Reset();
    input.SetMetrics({360, 640, 720, 1280, 326.0f});
  }
  ~SdlInputTest() override {
    Input::Reset();
    Screen::Set(720, 1280, Screen::kFallbackDpi);
    Screen::SetSafeArea({});
  }

  // The null window leaves the metrics from SetMetrics in force. Events must lie between
  // BeginFrame and EndFrame, and the assertions read what EndFrame published.
  void Frame(std::initializer_list<SDL_Event> events = {}) {
    input.BeginFrame(nullptr);
    for (const SDL_Event& e : events) input.HandleEvent(e, nullptr);
    input.EndFrame();
  }

  SdlInput input;
  engine::LogCapture log;
};

TEST_F(SdlInputTest, TheLeftButtonIsTouchZeroInDrawablePixelsFromTheBottomLeft) {
  struct Step {
    std::vector<SDL_Event> events;
    TouchPhase phase;
    glm::vec2 position, delta;
  };
  // Window coordinates double and y flips: (10, 20) becomes x = 10 × 2 = 20 and y = 1280 - 20 × 2
  // = 1240. The two motions add up to 30 - 20 = 10, and the release at y 25 still carries its own
  // movement of -10.
  const Step steps[] = {
      {{MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20)}, TouchPhase::Began, {20, 1240}, {0, 0}},
      {{MouseMotion(12, 20), MouseMotion(15, 20)}, TouchPhase::Moved, {30, 1240}, {10, 0}},
      {{}, TouchPhase::Stationary, {30, 1240}, {0, 0}},
      {{MouseButton(SDL_MOUSEBUTTONUP, 15, 25)}, TouchPhase::Ended, {30, 1230}, {0, -10}},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    // Spelled out because Frame takes an initializer_list, which can't be made from a vector.
    input.BeginFrame(nullptr);
    for (const SDL_Event& e : steps[i].events) input.HandleEvent(e, nullptr);
    input.EndFrame();
    ASSERT_EQ(Input::touchCount(), 1u) << "frame " << i;
    const auto& t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0) << "frame " << i;
    EXPECT_EQ(t.phase, steps[i].phase) << "frame " << i;
    EXPECT_EQ(t.position, steps[i].position) << "frame " << i;
    EXPECT_EQ(t.deltaPosition, steps[i].delta) << "frame " << i;
  }
  Frame();
  EXPECT_EQ(Input::touchCount(), 0u);
  // The touch is gone, but the mouse position stays where it ended.
  EXPECT_EQ(Input::mousePosition(), glm::vec3(30, 1230, 0));
}

TEST_F(SdlInputTest, OtherButtonsHoverAndEventsSdlMadeUpAreNotTouches) {
  // SDL can mirror a finger as a mouse event and a mouse as a finger event, marked by these
  // special ids. Taking the mirrored ones as well would count one contact twice.
  Frame({MouseMotion(5, 5), MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),
         MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
         Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)});
  EXPECT_EQ(Input::touchCount(), 0u);
}

TEST_F(SdlInputTest, FingersTakeIdsInOrderOfArrival) {
  // The ids follow arrival, not SDL's 91 and 42. The first finger lands at 0.25 × 720 = 180 and (1
  // - 0.75) × 1280 = 320.
  Frame({Finger(SDL_FINGERDOWN, 91, 0.25f, 0.75f), Finger(SDL_FINGERDOWN, 42, 1.0f, 0.0f)});
  ASSERT_EQ(Input::touchCount(), 2u);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(180, 320));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(720, 1280));

  Frame({Finger(SDL_FINGERUP, 91, 0.25f, 0.75f), Finger(SDL_FINGERMOTION, 42, 0.5f, 0.0f)});
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  // From x = 720 to 0.5 × 720 = 360, hence -360.
  EXPECT_EQ(Input::GetTouch(1).deltaPosition, glm::vec2(-360, 0));
  // The freed id goes to the next finger; the mouse asks for 0 but it is taken now.
  Frame({Finger(SDL_FINGERDOWN, 7, 0.0f, 1.0f), MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0)});
  // Finger 42 keeps id 1 and moves to the front of the list, so index and finger id no longer
  // agree: the new finger is index 1 with id 0, the mouse index 2 with id 2.
  ASSERT_EQ(Input::touchCount(), 3u);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(0, 0));
  EXPECT_EQ(Input::GetTouch(2).fingerId, 2);
}

TEST_F(SdlInputTest, KeysByScancodeAndFocusLossLetsGo) {
  // The Android back key reads as Escape and the keypad's Enter as Return. Only A among these
  // pulls the horizontal axis, giving -1.
  Frame({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK),
         KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Z),
         KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_K), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_L)});
  EXPECT_TRUE(Input::GetKeyDown(Key::A));
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetKeyDown(Key::Return));
  EXPECT_TRUE(Input::GetKeyDown(Key::K));
  EXPECT_TRUE(Input::GetKeyDown(Key::L));
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);

  // The repeat flag is set here. The mouse press gives the focus loss in the next frame a touch to
  // cancel; in the same frame it would still show as Began.
  Frame({KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, 1), MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1)});
  EXPECT_FALSE(Input::GetKeyDown(Key::A)) << "auto-repeat is not a new press";
  EXPECT_TRUE(Input::GetKey(Key::A));

  Frame({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_FALSE(Input::GetKey(Key::A));
  EXPECT_FALSE(Input::GetKey(Key::Escape));
  // A cancelled touch counts as a button release too, so code that waits for the button to go up
  // isn't left hanging.
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  Frame({MouseButton(SDL_MOUSEBUTTONUP, 1, 1)});  // the release that follows finds nothing to end
  EXPECT_EQ(Input::touchCount(), 0u);
}

TEST_F(SdlInputTest, TheScreenIsTheDrawableWithTheDisplaysDpiOrTheFallback) {
  // Screen is read only after a frame has run with the metrics. Its size is the drawable's
  // 720x1280, not the window's 360x640, and the safe area spans the full width.
  Frame();
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);
  EXPECT_EQ(Screen::dpi(), 326.0f);
  EXPECT_EQ(Screen::safeArea().width, 720.0f);
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 0u);

  // A DPI of 0 is unusable. Two frames run so that the single Info message below proves it isn't
  // repeated.
  input.SetMetrics({800, 600, 800, 600, 0.0f});
  Frame();
  Frame();
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_EQ(Screen::dpi(), Screen::kFallbackDpi);
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 0u) << "a virtual display is no fault of the game";
  EXPECT_EQ(log.Count(engine::LogSeverity::Info), 1u) << "said once, not every frame";
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Info,
                           "no usable DPI (0.0), as a virtual one does; "
                           "inch-based input assumes 160 DPI"));
  // Without high density, window coordinates are pixels already.
  EXPECT_EQ(input.WindowToPixels(100, 0), glm::vec2(100, 600));
}

}  // namespace
}  // namespace vowline::backends
