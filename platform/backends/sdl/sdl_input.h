#pragma once
// The windowed backend's input: SDL mouse, touch and keyboard events become the engine's touch
// list and keys, and the window becomes the engine's Screen.
//
// Once per frame, before World::Step, the window loop calls
//
//   input.BeginFrame(window);                 // new frame; re-reads window size and display DPI
//   while (SDL_PollEvent(&event)) {
//     input.HandleEvent(event, window);       // every event, whatever else the loop does with it
//     ...
//   }
//   input.EndFrame();                         // publishes touches, keys and Screen (after the
//                                             // scripted source, if any, has added its own)
//   world.Step(delta);
//
// - The left mouse button is touch 0: Began in the frame of the press, Moved in a frame with
//   motion, Stationary while held still, Ended in the frame of the release, gone the frame after.
// - Touch-screen fingers take finger ids 0..9 in order of arrival. Mouse events that SDL makes up
//   from touches, and touches it makes up from the mouse, are skipped, so one finger is one touch.
// - Positions are drawable pixels with the origin at the bottom-left: window coordinates are
//   scaled by drawable size / window size, which is 2 on a typical high-density display.
// - Keys are read by scancode (where the key is, not what it prints), so WASD works on any layout;
//   the back button of a phone reads as Escape.
// - Losing focus cancels every touch and lets go of every key.
// - Screen: drawable size, the display's DPI (Screen::kFallbackDpi, with one warning, when the
//   display reports none or an implausible one; said once, at info level: a virtual display has
//   none), and the whole window as the safe area.
// - A scripted source (a touch script, a bot) adds its touches and keys to the same feed every
//   frame, after the window's events and once Screen is set, so scripted fractions of the screen
//   land where they would headless. Its fingers are named apart from the mouse and the devices.

#include <functional>

#include "platform/engine/input/input_feed.h"

union SDL_Event;
struct SDL_Window;

namespace vowline::backends {

// What the conversions need to know about the window; read from SDL by BeginFrame when it has a
// window, or given directly (tests, and hosts that size the window themselves).
struct SdlWindowMetrics {
  int windowWidth = 720;  // window coordinates (points)
  int windowHeight = 1280;
  int drawableWidth = 720;  // pixels
  int drawableHeight = 1280;
  float dpi = 0.0f;  // as reported; 0 when the display reports none
};

class SdlInput {
 public:
  void BeginFrame(SDL_Window* window);
  void HandleEvent(const SDL_Event& event, SDL_Window* window);
  void EndFrame();

  using ScriptedSource = std::function<void(engine::InputFeed& feed)>;
  void SetScriptedSource(ScriptedSource source) { _scripted = std::move(source); }

  void SetMetrics(const SdlWindowMetrics& metrics) { _metrics = metrics; }
  const SdlWindowMetrics& metrics() const { return _metrics; }
  // Window coordinates (origin top-left) to drawable pixels (origin bottom-left).
  glm::vec2 WindowToPixels(float x, float y) const;

 private:
  void ReadMetrics(SDL_Window* window);

  engine::InputFeed _feed;
  SdlWindowMetrics _metrics;
  bool _warnedAboutDpi = false;
  ScriptedSource _scripted;
};

}  // namespace vowline::backends
