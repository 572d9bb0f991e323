/*
 * Feeds hand-made SDL events straight to the app's dispatcher, without a window, and checks what
 * reaches the world. A listener component records pause and focus messages in order, while the
 * caller's `minimised` flag carries state from one event to the next. Other tests cover running
 * without a window and writing a PNG.
 */
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backends/sdl/png_writer.h"
#include "platform/backends/sdl/sdl_app.h"
#include "platform/engine/application.h"
#include "tests/support/test_world.h"

namespace vowline::backends {
namespace {

// Writes down the application messages it receives.
class Listener : public engine::Component {
 public:
  std::vector<std::string> heard;

 protected:
  void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
};

// Zeroes the event first, so the fields not set here hold no stray values.
SDL_Event WindowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(id);
  return e;
}

class SdlAppEvents : public testing::WorldTest {};

TEST_F(SdlAppEvents, MinimiseRestoreAndFocusReachTheWorldOnce) {
  auto& listener = World().CreateObject("Listener").AddComponent<Listener>();
  // Has to outlive the loop: it is how a second minimise or restore is known to be a repeat.
  bool minimised = false;
  for (SDL_WindowEventID id : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED,
                               SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_RESTORED,
                               SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_RESIZED}) {
    SdlApp::DispatchEvent(WindowEvent(id), World(), minimised);
  }
  // Seven events give four messages: the repeated minimise and restore add nothing, nor does the
  // resize.
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
  EXPECT_FALSE(minimised);
  EXPECT_FALSE(engine::Application::quitRequested());
  SDL_Event background{};
  // Going to the background counts as minimising, so it sets the same flag and pauses.
  background.type = SDL_APP_WILLENTERBACKGROUND;
  SdlApp::DispatchEvent(background, World(), minimised);
  EXPECT_TRUE(minimised);
  EXPECT_EQ(listener.heard.back(), "pause");
}

TEST_F(SdlAppEvents, ClosingTheWindowQuits) {
  bool minimised = false;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SdlApp::DispatchEvent(quit, World(), minimised);
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(SdlAppEvents, RunWithoutInitSaysSoAndFails) {
  SdlApp app;
  // Without a window, Run returns 1 and logs the reason.
  EXPECT_EQ(app.Run(World()), 1);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "not initialised"));
}

TEST(PngWriter, RefusesMismatchedPixelsAndWritesOtherwise) {
  testing::TempDir dir;
  std::string error;
  // A 2 by 2 image needs 2 * 2 * 4 = 16 bytes, so 12 are refused.
  EXPECT_FALSE(WritePng(dir.Path() / "a.png", std::vector<std::uint8_t>(12), 2, 2, error));
  EXPECT_EQ(error, "no pixels to write");
  EXPECT_TRUE(WritePng(dir.Path() / "b.png", std::vector<std::uint8_t>(16, 200), 2, 2, error)) << error;
  // A PNG signature alone takes 8 bytes, so a larger file holds something after it.
  EXPECT_GT(std::filesystem::file_size(dir.Path() / "b.png"), 8u);
}

}  // namespace
}  // namespace vowline::backends
