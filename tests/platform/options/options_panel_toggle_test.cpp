/*
 * Checks the gestures and the key that open and close the options panel. Play turns short strings
 * into frames: it stores one string, steps the world, and a hook in the Input phase feeds those
 * touches before the toggle is polled. Each test compares the number of toggles with the expected
 * count. Input, screen and time scale are static, so the fixture sets them up and restores them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/input/input.h"
#include "platform/engine/input/input_feed.h"
#include "platform/engine/time.h"
#include "platform/options/options_panel.h"
#include "platform/options/options_panel_toggle.h"
#include "tests/support/test_world.h"

namespace vowline::options {
namespace {

using engine::Input;
using engine::Key;
using engine::Screen;

class OptionsPanelToggleTest : public testing::WorldTest {
 protected:
  OptionsPanelToggleTest() {
    Screen::Set(1080, 1920, 160);
    Input::Reset();
    feed.Reset();
    // The Input phase comes first in a frame, so touches are in place before anything else in that
    // frame reads them.
    World().AddPhaseHook(engine::FramePhase::Input, [this] { PlayFrame(); });
  }
  ~OptionsPanelToggleTest() override {
    feed.Reset();
    Input::Reset();
    // One test stops game time through the panel, and the scale would otherwise carry over to
    // later tests.
    engine::Time::SetTimeScale(1.0f);
  }

  // One frame per entry, one character per finger: d down, m move 60 px, u up, c cancel, . nothing.
  // "~N" is N frames with nothing new. Returns how many times the panel was toggled.
  int Play(const std::vector<std::string>& frames) {
    int toggles = 0;
    for (const std::string& frame : frames) {
      // "~40" gives 40 steps with an empty frame; fingers already down simply stay down.
      const int repeat = frame.starts_with('~') ? std::stoi(frame.substr(1)) : 1;
      _frame = frame.starts_with('~') ? std::string() : frame;
      for (int i = 0; i < repeat; ++i) {
        Step();
        toggles += toggle.Poll() ? 1 : 0;
        // Emptied after its step, so a later step cannot replay the same touches.
        _frame.clear();
      }
    }
    return toggles;
  }

  engine::InputFeed feed;
  OptionsPanel panel;
  // Declared after the panel, because it is constructed from it.
  OptionsPanelToggle toggle{panel};

 private:
  void PlayFrame() {
    feed.BeginFrame();
    for (std::size_t finger = 0; finger < _frame.size(); ++finger) {
      // The character's position is the finger's number: finger 0 starts at x = 200, finger 2 at
      // 500.
      const glm::vec2 at{200.0f + 150.0f * float(finger), 900.0f};
      switch (_frame[finger]) {
        case 'd':
          feed.Press(finger, at);
          break;
        case 'm':
          // Measured from the starting point, so a repeated m does not travel any further.
          feed.Move(finger, at + glm::vec2(60.0f, 0.0f));
          break;
        case 'u':
          feed.Release(finger);
          break;
        case 'c':
          feed.Cancel(finger);
          break;
        // Small k presses F1 and capital K releases it; the position in the string does not matter
        // here.
        case 'k':
          feed.SetKey(Key::F1, true);
          break;
        case 'K':
          feed.SetKey(Key::F1, false);
          break;
        default:
          break;
      }
    }
    feed.EndFrame();
  }
  std::string _frame;
};

TEST_F(OptionsPanelToggleTest, ThreeFingerTapTogglesOtherGesturesDoNot) {
  struct Case {
    const char* name;
    std::vector<std::string> frames;
    int toggles;
  };
  // Three fingers must be down at the same moment: in "never down together" three take part, but
  // no more than two at once. Holding for 40 frames, about 0.67 s, is too long, while 5 frames
  // still make a tap.
  const std::vector<Case> cases = {
      {"tap", {"ddd", "uuu"}, 1},
      {"fingers land and lift in turn", {"d..", ".d.", "..d", "u..", ".u.", "..u"}, 1},
      {"two taps", {"ddd", "uuu", "~3", "ddd", "~5", "uuu"}, 2},
      {"two fingers", {"dd", "uu"}, 0},
      {"four fingers", {"dddd", "uuuu"}, 0},
      {"three fingers never down together", {"dd.", "u..", "..d", ".uu"}, 0},
      {"held too long", {"ddd", "~40", "uuu"}, 0},
      {"a finger travels", {"ddd", ".m.", "uuu"}, 0},
      {"a finger is cancelled", {"ddd", "c..", ".uu"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The panel keeps its visibility from case to case, so only the toggles are compared.
    EXPECT_EQ(Play(c.frames), c.toggles);
    Play({"~2"});  // let the list drain between cases
  }
}

TEST_F(OptionsPanelToggleTest, ClosesOnRealTimeWhileGameTimeIsStopped) {
  // Showing the panel stops game time, so the second tap below runs entirely at scale 0 and must
  // still be recognised.
  panel.OnVisibilityChanged.Subscribe(
      [](bool visible) { engine::Time::SetTimeScale(visible ? 0.0f : 1.0f); });
  EXPECT_EQ(Play({"ddd", "uuu"}), 1);
  ASSERT_TRUE(panel.IsVisible());
  EXPECT_EQ(Play({"ddd", "~5", "uuu"}), 1);
  EXPECT_FALSE(panel.IsVisible());
}

TEST_F(OptionsPanelToggleTest, KeyTogglesOncePerPressAndOncePerFrame) {
  EXPECT_EQ(Play({"k", "~10"}), 1);  // held: still one toggle
  EXPECT_TRUE(panel.IsVisible());
  EXPECT_FALSE(toggle.Poll());  // a second poll in the same frame
  // The key has to be released before another press counts; the release itself toggles nothing.
  EXPECT_EQ(Play({"K", "k", "K"}), 1);
  EXPECT_FALSE(panel.IsVisible());
}

}  // namespace
}  // namespace vowline::options
