/*
 * Translates SDL's mouse, touch and key events into the engine's input feed and publishes the
 * window's measurements to the engine's Screen. BeginFrame refreshes the metrics and opens a feed
 * frame, HandleEvent converts events against those metrics, and EndFrame sets Screen, lets the
 * scripted source add its input and closes the feed frame. The order matters because positions are
 * scaled and flipped with the metrics in force when the event is handled.
 */
#include "platform/backends/sdl/sdl_input.h"

#include <cstdio>

#include <SDL.h>

#include "platform/engine/log.h"

namespace vowline::backends {

namespace {

using engine::Key;

// Touch-screen fingers are named by device and finger; the mouse gets an id no device produces.
constexpr engine::InputFeed::SourceId kMouseSource = ~engine::InputFeed::SourceId{0};

// The device fills the upper half, so equal finger ids on two devices stay apart: finger 5 is
// 0x200000005 on device 2 and 0x300000005 on device 3.
engine::InputFeed::SourceId FingerSource(SDL_TouchID device, SDL_FingerID finger) {
  return (static_cast<std::uint64_t>(device) << 32) ^ static_cast<std::uint64_t>(finger);
}

// Some keys share one engine key, such as Return and the keypad's Enter. A scancode not listed
// becomes Key::None, which HandleEvent passes to the feed like the others.
Key KeyFor(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Return;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      return Key::Escape;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_A:
      return Key::A;
    case SDL_SCANCODE_D:
      return Key::D;
    case SDL_SCANCODE_S:
      return Key::S;
    case SDL_SCANCODE_W:
      return Key::W;
    case SDL_SCANCODE_F1:
      return Key::F1;
    case SDL_SCANCODE_F2:
      return Key::F2;
    case SDL_SCANCODE_F3:
      return Key::F3;
    case SDL_SCANCODE_P:
      return Key::P;
    case SDL_SCANCODE_R:
      return Key::R;
    case SDL_SCANCODE_K:
      return Key::K;
    case SDL_SCANCODE_L:
      return Key::L;
    default:
      return Key::None;
  }
}

}  // namespace

// Without a window the metrics stay as they were, so values given through SetMetrics remain in
// force.
void SdlInput::BeginFrame(SDL_Window* window) {
  if (window) ReadMetrics(window);
  _feed.BeginFrame();
}

void SdlInput::ReadMetrics(SDL_Window* window) {
  SdlWindowMetrics m;
  SDL_GetWindowSize(window, &m.windowWidth, &m.windowHeight);
#if SDL_VERSION_ATLEAST(2, 26, 0)
  SDL_GetWindowSizeInPixels(window, &m.drawableWidth, &m.drawableHeight);
#else
  SDL_GL_GetDrawableSize(window, &m.drawableWidth, &m.drawableHeight);
#endif
  float diagonal = 0.0f;
  float horizontal = 0.0f;
  float vertical = 0.0f;
  const int display = SDL_GetWindowDisplayIndex(window);
  // A negative index is SDL's error value. If either call fails, dpi keeps its default of 0 and
  // EndFrame uses the fallback density.
  if (display >= 0 && SDL_GetDisplayDPI(display, &diagonal, &horizontal, &vertical) == 0) {
    // Steering reads horizontal movement, so the horizontal density is the one that matters.
    m.dpi = engine::Screen::IsPlausibleDpi(horizontal) ? horizontal : diagonal;
  }
  _metrics = m;
}

// With a 720 x 1280 window and a 1440 x 2560 drawable, (100, 200) becomes (200, 2160): both scales
// are 2, and y is 2560 - 400. A window size of 0 gives scale 1 instead of a division by zero.
glm::vec2 SdlInput::WindowToPixels(float x, float y) const {
  const float sx =
      _metrics.windowWidth > 0 ? float(_metrics.drawableWidth) / float(_metrics.windowWidth) : 1.0f;
  const float sy =
      _metrics.windowHeight > 0 ? float(_metrics.drawableHeight) / float(_metrics.windowHeight) : 1.0f;
  return {x * sx, float(_metrics.drawableHeight) - y * sy};
}

void SdlInput::HandleEvent(const SDL_Event& event, SDL_Window* window) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const auto& b = event.button;
      if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) break;
      const glm::vec2 at = WindowToPixels(float(b.x), float(b.y));
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        _feed.Press(kMouseSource, at, 0);
      } else {
        _feed.Release(kMouseSource, at);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      // Motion is sent on without checking whether the button is down; moves of an unpressed mouse
      // are left to the feed.
      if (event.motion.which != SDL_TOUCH_MOUSEID) {
        _feed.Move(kMouseSource, WindowToPixels(float(event.motion.x), float(event.motion.y)));
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const auto& f = event.tfinger;
      if (f.touchId == SDL_MOUSE_TOUCHID) break;
      // SDL gives finger positions as fractions of the window from the top-left, so they skip
      // WindowToPixels. With a drawable height of 1280, y = 0.25 becomes 960.
      const glm::vec2 at{f.x * float(_metrics.drawableWidth), (1.0f - f.y) * float(_metrics.drawableHeight)};
      const auto source = FingerSource(f.touchId, f.fingerId);
      if (event.type == SDL_FINGERDOWN) {
        _feed.Press(source, at);
      } else if (event.type == SDL_FINGERMOTION) {
        _feed.Move(source, at);
      } else {
        _feed.Release(source, at);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A held key makes SDL send further key-down events marked as repeats; dropping them keeps
      // one press a single change of state.
      if (event.key.repeat == 0) _feed.SetKey(KeyFor(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // A release that happens while another window has the focus may never arrive here, which
        // would leave the touch or key held.
        _feed.CancelAll();
      } else if (window && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                            event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)) {
        // Read at once rather than at the next BeginFrame, so events later in the same poll are
        // converted with the new size.
        ReadMetrics(window);
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      _feed.CancelAll();
      break;
    default:
      break;
  }
}

void SdlInput::EndFrame() {
  float dpi = _metrics.dpi;
  if (!engine::Screen::IsPlausibleDpi(dpi)) {
    if (!_warnedAboutDpi) {
      char line[160];
      std::snprintf(line, sizeof line,
                    "The display reports no usable DPI (%.1f), as a virtual one does; inch-based input "
                    "assumes %.0f DPI",
                    double(dpi), double(engine::Screen::kFallbackDpi));
      engine::Log::Info(line);
      _warnedAboutDpi = true;
    }
    // Only the local copy is replaced; metrics() still returns the density as reported.
    dpi = engine::Screen::kFallbackDpi;
  }
  engine::Screen::Set(_metrics.drawableWidth, _metrics.drawableHeight, dpi);
  engine::Screen::SetSafeArea({0.0f, 0.0f, float(_metrics.drawableWidth), float(_metrics.drawableHeight)});
  // Calling an empty std::function would throw, and having no scripted source is the normal case.
  if (_scripted) _scripted(_feed);
  _feed.EndFrame();
}

}  // namespace vowline::backends
