/*
 * Hands hand-built SDL events straight to the app's static dispatcher, with no window open, and
 * reads the outcome from a recording component in the test world and from the application's quit
 * flag. Two further tests enter the run loop itself, once without Init and once on a small window
 * that the per-frame hook pauses and resumes. The last one gives the PNG writer a pixel buffer of
 * the wrong size, then one of the right size.
 */
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backends/sdl/png_writer.h"
#include "platform/backends/sdl/sdl_app.h"
#include "platform/engine/application.h"
#include "tests/backends/sdl/screenshot_image.h"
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

// The event is zeroed first, so only the type and the window event id carry meaning.
SDL_Event WindowEvent(SDL_WindowEventID id) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(id);
  return e;
}

class SdlAppEvents : public testing::WorldTest {};

TEST_F(SdlAppEvents, MinimiseRestoreAndFocusReachTheWorldOnce) {
  auto& listener = World().CreateObject("Listener").AddComponent<Listener>();
  // Lives outside the loop because the dispatcher keeps its state here between calls; that is how
  // a repeated minimise or restore is recognised and sends no second message.
  bool minimised = false;
  for (SDL_WindowEventID id : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED,
                               SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_RESTORED,
                               SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_RESIZED}) {
    SdlApp::DispatchEvent(WindowEvent(id), World(), minimised);
  }
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
  EXPECT_FALSE(minimised);
  EXPECT_FALSE(engine::Application::quitRequested());
  // Not a window event, yet it goes through the same flag: the restore above left it false, so
  // this counts as a new pause.
  SDL_Event background{};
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
  EXPECT_EQ(app.Run(World()), 1);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "not initialised"));
}

// A window the lifecycle pauses without minimising it (a script, the command line) steps nothing
// and keeps its picture; its paused frames count toward the frame limit, and the resume carries on.
TEST_F(SdlAppEvents, APausedWindowStepsNothingUntilTheResume) {
  struct Updates : engine::Component {
    int count = 0;
    void Update() override { ++count; }
  };
  auto& listener = World().CreateObject("Listener").AddComponent<Listener>();
  auto& updates = World().CreateObject("Updates").AddComponent<Updates>();
  SdlAppOptions options = TestWindowOptions(64, 64, {}, 1);
  options.maxFrames = 12;
  int turn = 0;
  options.beforeFrame = [&](double) {
    // The hook runs on paused frames too, or turn would never reach 7. Turns 0 to 2 step, 3 to 6
    // are paused and 7 to 11 step again: 3 + 5 = 8 updates.
    if (turn == 3) World().SendApplicationPause(true);
    if (turn == 7) World().SendApplicationPause(false);
    ++turn;
  };
  SdlApp app;
  if (!app.Init(options)) GTEST_SKIP() << "no display with OpenGL 3.3 core";
  EXPECT_EQ(app.Run(World()), 0);
  app.Shutdown();
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_EQ(updates.count, 8) << "twelve frames, four of them paused";
  EXPECT_EQ(app.FramesRun(), 8);
}

TEST(PngWriter, RefusesMismatchedPixelsAndWritesOtherwise) {
  testing::TempDir dir;
  std::string error;
  // A 2 by 2 image at four bytes a pixel needs 16 bytes, so 12 is refused.
  EXPECT_FALSE(WritePng(dir.Path() / "a.png", std::vector<std::uint8_t>(12), 2, 2, error));
  EXPECT_EQ(error, "no pixels to write");
  EXPECT_TRUE(WritePng(dir.Path() / "b.png", std::vector<std::uint8_t>(16, 200), 2, 2, error)) << error;
  // A PNG signature alone takes 8 bytes, so a larger file holds something after it.
  EXPECT_GT(std::filesystem::file_size(dir.Path() / "b.png"), 8u);
}

}  // namespace
}  // namespace vowline::backends
