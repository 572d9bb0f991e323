#pragma once
// The windowed backend: an SDL2 window with an OpenGL 3.3 core context, the frame loop and
// screenshots. The composition root uses it as
//
//   backends::SdlApp app;
//   if (!app.Init(options)) { ...no display: say so, or run headless... }
//   const int exitCode = app.Run(world);   // until the window closes or Application::Quit()
//
// Run draws through the world's RenderScene (it makes one for the run when the world has none).
// Each frame: window and input events (close quits; minimise pauses the application and restoring
// resumes it; focus changes are sent to the world), then the beforeFrame hook's application events
// (a script, the command line), one World::Step with the real time since the
// previous frame (or the fixed step when one is set), then the frame is drawn and shown. With
// Application::targetFrameRate() above 0 the loop sleeps to keep to it; vsync caps it besides.
// A frame that is not drawn (see drawFrame) is stepped all the same, shown not at all and not
// waited for, so a run to a late screenshot takes little more than the run's own work.
//
// Sizes: the window is `width` x `height` in window units (portrait 720 x 1280 unless given); when
// the size was not given and the display is smaller, the window is scaled down to fit, keeping the
// shape. On a high-density display the drawable (what is rendered, and what Screen reports) has more
// pixels than the window.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/sdl/gl_render_backend.h"
#include "platform/backends/sdl/sdl_input.h"
#include "platform/engine/world.h"

union SDL_Event;
struct SDL_Window;

namespace vowline::backends {

struct SdlAppOptions {
  std::string title = "Vowline";
  int width = 720;
  int height = 1280;
  bool sizeGiven = false;  // --size: use the size as it is, even when larger than the display
  bool vsync = true;
  double fixedStep = 0.0;      // above 0: every frame advances the world by this many seconds
  std::int64_t maxFrames = 0;  // 0: no limit
  // With a file: after frame `screenshotFrame` (counted from 1) is drawn, it is written there as a
  // PNG and the application quits.
  std::filesystem::path screenshotFile;
  std::int64_t screenshotFrame = 1;
  // At or above 0: the screenshot is of the first frame drawn once this much game time has passed,
  // in place of a frame number (frame counts mean different moments on different machines).
  double screenshotTime = -1.0;
  // Asked before each frame with its number (from 1): false steps the world without drawing or
  // showing that frame, which costs a small part of a drawn one; what the game does is the same
  // either way. Unset, every frame is drawn, except while a screenshot waits: then only the frames
  // it may be of, and a few each second so the window shows the run going on.
  std::function<bool(std::int64_t frame)> drawFrame;
  // Called after each frame's step with its number (from 1) and whether it was drawn (before it is
  // shown): the place to look at the game, take a screenshot with WriteScreenshot of a drawn frame
  // or queue input for the next frame.
  std::function<void(std::int64_t frame, bool drawn)> onFrame;
  // Called every frame once the window's own input is in, to add scripted touches and keys (a
  // touch script, a bot) to the same frame; see SdlInput.
  SdlInput::ScriptedSource scriptedInput;
  // Called every frame after the window's events and before the scripted input, with the real
  // seconds since the run began, to send application events to the world. While they leave the
  // application paused the window keeps its last picture and the loop steps nothing, waiting a
  // frame's time (the fixed step, else 1/60 s) a turn; such frames count toward maxFrames, as they
  // do headless. (A minimised window waits for its restoring and counts nothing.)
  std::function<void(double runSeconds)> beforeFrame;
};

class SdlApp {
 public:
  SdlApp();
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  // Opens the window and the GL context. False with one error line when there is no display, no
  // OpenGL 3.3 core, or the window cannot be made.
  bool Init(const SdlAppOptions& options);
  // Runs frames until the window closes, Application::Quit(), the frame limit or the screenshot.
  // Returns the process exit code: 0, or 1 when the screenshot could not be written.
  int Run(engine::World& world);
  void Shutdown();
  // Writes the frame drawn last as a PNG; false with one error line when it cannot.
  bool WriteScreenshot(const std::filesystem::path& file);

  GlRenderBackend* Backend() { return _backend.get(); }
  SDL_Window* Window() const { return _window; }
  std::int64_t FramesRun() const { return _frames; }

  // What one event means to the application: close quits, minimise and restore pause and resume,
  // focus changes are passed on. `minimised` tracks the window between events.
  static void DispatchEvent(const SDL_Event& event, engine::World& world, bool& minimised);

 private:
  SdlAppOptions _options;
  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _sdlStarted = false;
  std::unique_ptr<GlRenderBackend> _backend;
  SdlInput _input;
  bool _minimised = false;
  std::int64_t _frames = 0;
  std::int64_t _pausedFrames = 0;
  bool ShouldDraw(double delta, std::chrono::steady_clock::time_point now) const;
  std::chrono::steady_clock::time_point _lastDrawn{};
  bool _shotOverdue = false;
  std::vector<std::uint8_t> _pixels;
};

}  // namespace vowline::backends
