#pragma once
// What window tests do around a real SDL window: press the mouse where the engine's screen says, and
// keep the pictures somewhere a person can look at them.

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <SDL.h>
#include <glm/glm.hpp>

namespace vowline::backends {

// Pushes a left-button press (SDL_MOUSEBUTTONDOWN) or release (SDL_MOUSEBUTTONUP) at `screen` into
// SDL's queue, as the mouse would. `screen` is in drawable pixels with the origin at the bottom-left,
// as the engine's screen is; SDL wants window points from the top-left.
inline void PushMouseButton(SDL_Window* window, Uint32 type, glm::vec2 screen) {
  int drawableWidth = 0, drawableHeight = 0, windowWidth = 0, windowHeight = 0;
  SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
  SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  const glm::vec2 pixelsPerPoint(windowWidth > 0 ? float(drawableWidth) / float(windowWidth) : 1.0f,
                                 windowHeight > 0 ? float(drawableHeight) / float(windowHeight) : 1.0f);
  SDL_Event e{};
  e.type = type;
  e.button.windowID = SDL_GetWindowID(window);
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = int(screen.x / pixelsPerPoint.x);
  e.button.y = int((float(drawableHeight) - screen.y) / pixelsPerPoint.y);
  SDL_PushEvent(&e);
}

// Where a test keeps its screenshots: the folder VOWLINE_TEST_SHOTS names (made if need be), to look
// at them after the run, else `fallback` (the test's own data folder, gone with it).
inline std::filesystem::path ShotFolder(const std::filesystem::path& fallback) {
  const char* keep = std::getenv("VOWLINE_TEST_SHOTS");
  if (!keep || !*keep) return fallback;
  std::error_code error;
  std::filesystem::create_directories(keep, error);
  return keep;
}

}  // namespace vowline::backends
