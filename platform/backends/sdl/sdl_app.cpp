/*
 * Opens an SDL window with an OpenGL 3.3 core context and drives a world through it frame by
 * frame. Init brings up SDL, the window, the context and the backend in that order, and Shutdown
 * takes down whatever exists in reverse, so a failed Init can call it at any stage. Run lends the
 * backend to the scene until it returns, and gives each SDL event first to the input and then to
 * DispatchEvent before the world is stepped. Run and ShouldDraw share the frame count, the time of
 * the last drawn frame and the overdue flag to settle when a waiting screenshot is taken.
 */
#include "platform/backends/sdl/sdl_app.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include <SDL.h>

#include "platform/backends/sdl/png_writer.h"
#include "platform/backends/sdl/system_allocations.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/render/render_scene.h"
#include "platform/engine/time.h"

namespace vowline::backends {

namespace {

using Clock = std::chrono::steady_clock;

// A window larger than this share of the usable display is scaled down (when the size was not given).
constexpr double kLargestShareOfDisplay = 0.92;

// SDL returns an empty string when no error is set; the fallback keeps the log line from breaking
// off after its colon.
std::string SdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "no reason given";
}

// GL entry points can depend on the current context, so the backend that gets this loader is made
// only after SDL_GL_MakeCurrent has succeeded.
void* LoadGl(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace

SdlApp::SdlApp() = default;

SdlApp::~SdlApp() { Shutdown(); }

bool SdlApp::Init(const SdlAppOptions& options) {
  // A repeated Init would otherwise lose the handles of the earlier window and context.
  Shutdown();
  _options = options;
  _input.SetScriptedSource(options.scriptedInput);
  // It needs a name to stay open until Init returns. The failure paths open a second scope inside
  // it through Shutdown, which is fine because the leak checker's disable and enable calls nest.
  [[maybe_unused]] const SystemAllocations systemAllocations;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::Log::Error("No display available for a window (" + SdlError() +
                       "); run with --headless, or under a virtual display such as xvfb-run");
    return false;
  }
  // Set only after SDL_Init has succeeded, so Shutdown calls SDL_Quit just for a start that
  // worked.
  _sdlStarted = true;
  // Without a display SDL falls back to drawing off screen, where a game would run unseen. That is
  // only wanted when asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  // With SDL_VIDEODRIVER unset, a driver of "offscreen" is refused; with SDL_VIDEODRIVER=offscreen
  // the two names match and Init goes on.
  if ((driver == "offscreen" || driver == "dummy") && (!requested || driver != requested)) {
    engine::Log::Error(
        "No display available for a window; run with --headless, or under a virtual display "
        "such as xvfb-run");
    Shutdown();
    return false;
  }
  // SDL reads these attributes when it creates the window and the context, so they must all be set
  // before SDL_CreateWindow. macOS gives a 3.3 core context only with the forward-compatible flag.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // interface masks
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  // At least 1, because both sizes are divisors in the scale below.
  int width = std::max(options.width, 1);
  int height = std::max(options.height, 1);
  SDL_Rect usable{};
  if (!options.sizeGiven && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // The smallest of the three wins, and the 1.0 stops a small window from growing. For 720 x
    // 1280 on a usable 1920 x 1040 the height decides: 0.92 * 1040 / 1280 = 0.7475, which gives
    // 538 x 956.
    const double scale = std::min(
        {1.0, kLargestShareOfDisplay * usable.w / width, kLargestShareOfDisplay * usable.h / height});
    width = std::max(1, int(width * scale));
    height = std::max(1, int(height * scale));
  }
  _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!_window) {
    engine::Log::Error("Could not open a window: " + SdlError());
    Shutdown();
    return false;
  }
  _context = SDL_GL_CreateContext(_window);
  if (!_context || SDL_GL_MakeCurrent(_window, _context) != 0) {
    engine::Log::Error("Could not create an OpenGL 3.3 core context: " + SdlError());
    Shutdown();
    return false;
  }
  _backend = std::make_unique<GlRenderBackend>(&LoadGl);
  if (!_backend->Init()) {
    Shutdown();
    return false;
  }
  int drawableWidth = 0, drawableHeight = 0;
  SDL_GL_GetDrawableSize(_window, &drawableWidth, &drawableHeight);
  engine::Log::Info("Window " + std::to_string(width) + "x" + std::to_string(height) + " (" +
                    std::to_string(drawableWidth) + "x" + std::to_string(drawableHeight) + " pixels) on " +
                    SDL_GetCurrentVideoDriver() + ", " + _backend->RendererName());
  return true;
}

// Each handle is cleared once released, so a second call, such as the destructor's after an
// explicit one, does nothing. The backend goes first because any GL call it makes while closing
// needs a living context.
void SdlApp::Shutdown() {
  [[maybe_unused]] const SystemAllocations systemAllocations;
  if (_backend) {
    _backend->Shutdown();
    _backend.reset();
  }
  if (_context) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    _context = nullptr;
  }
  if (_window) {
    SDL_DestroyWindow(_window);
    _window = nullptr;
  }
  if (_sdlStarted) {
    SDL_Quit();
    _sdlStarted = false;
  }
}

void SdlApp::DispatchEvent(const SDL_Event& event, engine::World& world, bool& minimised) {
  // Reports changes only: going to the background and then being minimised sends the world one
  // pause, not two.
  auto pause = [&](bool paused) {
    if (minimised == paused) return;
    minimised = paused;
    world.SendApplicationPause(paused);
  };
  switch (event.type) {
    case SDL_QUIT:
      engine::Application::Quit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      pause(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      pause(false);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
          pause(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        // A minimised window can come back maximised. Maximising one that was not minimised ends
        // in the early return of pause.
        case SDL_WINDOWEVENT_MAXIMIZED:
          pause(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          world.SendApplicationFocus(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          world.SendApplicationFocus(true);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

bool SdlApp::WriteScreenshot(const std::filesystem::path& file) {
  int width = 0, height = 0;
  std::string error;
  // Only WritePng is handed `error`, so it is still empty when there is no backend or the read
  // fails, and the message then says there was no frame.
  if (!_backend || !_backend->ReadPixels(_pixels, width, height) ||
      !WritePng(file, _pixels, width, height, error)) {
    engine::Log::Error("Could not write the screenshot " + file.string() + ": " +
                       (error.empty() ? std::string("no frame to read") : error));
    return false;
  }
  engine::Log::Info("Screenshot of frame " + std::to_string(_frames) + " written to " + file.string());
  return true;
}

// While a screenshot waits, the frames before it are only stepped, but for one now and then so the
// window is not a still picture; the frame the screenshot may be of is always drawn.
bool SdlApp::ShouldDraw(double delta, Clock::time_point now) const {
  if (_options.screenshotFile.empty()) return true;
  constexpr auto kShowEvery = std::chrono::milliseconds(250);
  if (_frames == 0 || _shotOverdue || now - _lastDrawn >= kShowEvery) return true;
  // Looks ahead to the game time this step should reach, since the choice to draw comes before
  // World::Step. Run checks the real time afterwards and sets _shotOverdue if the guess fell
  // short.
  if (_options.screenshotTime >= 0.0) return engine::Time::TimeAfter(delta) >= _options.screenshotTime;
  // _frames counts finished frames, so the one about to run is _frames + 1. For frame 300 this
  // first holds when _frames is 299. The clamp to 1 matches the one in Run.
  return _frames + 1 >= std::max<std::int64_t>(_options.screenshotFrame, 1);
}

int SdlApp::Run(engine::World& world) {
  if (!_window || !_backend) {
    engine::Log::Error("The window backend was not initialised");
    return 1;
  }
  std::unique_ptr<engine::RenderScene> ownScene;
  engine::RenderScene* scene = world.GetService<engine::RenderScene>();
  if (!scene) {
    ownScene = std::make_unique<engine::RenderScene>(world);
    scene = ownScene.get();
  }
  // Put back after the loop, so a scene that outlives this app is not left pointing at its
  // backend. Every way out of the loop is a break or the loop condition, so that line is always
  // reached.
  engine::RenderBackend* previousBackend = scene->Backend();
  scene->SetBackend(_backend.get());
  SDL_GL_SetSwapInterval(_options.vsync ? 1 : 0);

  int exitCode = 0;
  _shotOverdue = false;
  auto last = Clock::now();
  const auto runStart = last;
  bool first = true;
  while (!engine::Application::quitRequested()) {
    // Taken before the events are handled, so the sleeps below count that work as part of the
    // frame's time.
    const auto frameStart = Clock::now();
    _input.BeginFrame(_window);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      _input.HandleEvent(event, _window);
      DispatchEvent(event, world, _minimised);
    }
    if (_options.beforeFrame)
      _options.beforeFrame(std::chrono::duration<double>(frameStart - runStart).count());
    _input.EndFrame();
    if (engine::Application::quitRequested()) break;
    // Given a null event, SDL_WaitEventTimeout leaves what arrives in the queue, so the next
    // turn's poll still finds the restore. The 100 ms limit keeps beforeFrame and the quit check
    // running meanwhile.
    if (_minimised) {
      // Nothing is shown; wait for the window to come back without spinning.
      SDL_WaitEventTimeout(nullptr, 100);
      // Drops the time spent minimised; ten seconds away would otherwise reach the world as one
      // ten-second step.
      last = Clock::now();
      continue;
    }
    if (world.applicationPaused()) {
      // In the background without being minimised: the window keeps its last picture.
      ++_pausedFrames;
      // Stepped and paused frames share the limit: with maxFrames 100, 60 stepped and 40 paused
      // end the run.
      if (_options.maxFrames > 0 && _frames + _pausedFrames >= _options.maxFrames) break;
      const double wait = _options.fixedStep > 0.0 ? _options.fixedStep : 1.0 / 60.0;
      std::this_thread::sleep_until(
          frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait)));
      last = Clock::now();
      continue;
    }

    const auto now = Clock::now();
    double delta = std::chrono::duration<double>(now - last).count();
    last = now;
    // A fixed step overrides the clock from the first frame on. Without one, the first delta would
    // measure only the moment since the loop was entered, so 1/60 s stands in for it.
    if (_options.fixedStep > 0.0) {
      delta = _options.fixedStep;
    } else if (first) {
      delta = 1.0 / 60.0;
    }
    first = false;
    const bool draw = _options.drawFrame ? _options.drawFrame(_frames + 1) : ShouldDraw(delta, now);
    // The scene has no backend through both Step and EndFrame, and gets it back straight after,
    // ready for the next drawn frame.
    if (!draw) scene->SetBackend(nullptr);
    world.Step(delta);
    scene->EndFrame();
    if (!draw) scene->SetBackend(_backend.get());
    ++_frames;
    if (draw) _lastDrawn = now;

    if (_options.onFrame) _options.onFrame(_frames, draw);
    // Tested after the step, and a time at or above 0 takes precedence over the frame number. With
    // game time starting at 0 and steps of 0.02, a screenshotTime of 0.05 falls due after the
    // third frame, at 0.06.
    const bool screenshotDue = _options.screenshotTime >= 0.0
                                   ? engine::Time::time() >= _options.screenshotTime
                                   : _frames == std::max<std::int64_t>(_options.screenshotFrame, 1);
    if (!_options.screenshotFile.empty() && screenshotDue) {
      if (draw) {
        // A failed write changes the exit code, but the run quits all the same.
        if (!WriteScreenshot(_options.screenshotFile)) exitCode = 1;
        engine::Application::Quit();
      } else {
        _shotOverdue = true;  // the moment came sooner than foreseen: the next frame is the shot
      }
    }
    // The back buffer's contents are undefined after a swap, so onFrame and the screenshot have to
    // come before it.
    if (draw) SDL_GL_SwapWindow(_window);
    if (_options.maxFrames > 0 && _frames + _pausedFrames >= _options.maxFrames) break;
    if (!draw) continue;

    // At 30 fps a frame is due 33.3 ms after its start: 20 ms of work leaves about 13 ms of sleep.
    // After 40 ms of work sleep_until returns at once, and the delay is not made up by later
    // frames.
    if (const int fps = engine::Application::targetFrameRate(); fps > 0) {
      const auto due =
          frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(due);
    }
  }
  scene->SetBackend(previousBackend);
  return exitCode;
}

}  // namespace vowline::backends
