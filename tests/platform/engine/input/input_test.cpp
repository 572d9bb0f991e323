#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/input/input.h"
#include "platform/engine/input/input_feed.h"

namespace vowline::engine {
namespace {

using Phase = TouchPhase;

// One frame of reports, then what Input holds for the first touch (or nothing).
class InputFeedTest : public ::testing::Test {
 protected:
  InputFeedTest() { feed.Reset(); }
  ~InputFeedTest() override { feed.Reset(); }

  template <typename Fn>
  void Frame(Fn&& reports) {
    feed.BeginFrame();
    reports();
    feed.EndFrame();
  }
  void Frame() {
    Frame([] {});
  }
  static std::optional<Touch> First() {
    if (Input::touchCount() == 0) return std::nullopt;
    return Input::GetTouch(0);
  }
  static std::vector<int> FingerIds() {
    std::vector<int> ids;
    for (const Touch& t : Input::touches()) ids.push_back(t.fingerId);
    return ids;
  }

  InputFeed feed;
};

void ExpectTouch(const std::optional<Touch>& touch, Phase phase, glm::vec2 position, glm::vec2 delta,
                 const std::string& label) {
  ASSERT_TRUE(touch.has_value()) << label;
  EXPECT_EQ(touch->phase, phase) << label;
  EXPECT_EQ(touch->position, position) << label;
  EXPECT_EQ(touch->deltaPosition, delta) << label;
}

TEST_F(InputFeedTest, APressRunsBeganMovedStationaryEndedAndIsGoneTheFrameAfter) {
  Frame([&] { feed.Press(7, {100, 200}); });
  ExpectTouch(First(), Phase::Began, {100, 200}, {0, 0}, "press");
  Frame([&] {
    feed.Move(7, {110, 200});
    feed.Move(7, {130, 190});  // several motions in one frame add up
  });
  ExpectTouch(First(), Phase::Moved, {130, 190}, {30, -10}, "move");
  Frame([&] { feed.Move(7, {130, 190}); });  // a report without change is no movement
  ExpectTouch(First(), Phase::Stationary, {130, 190}, {0, 0}, "held");
  Frame();
  ExpectTouch(First(), Phase::Stationary, {130, 190}, {0, 0}, "held, no reports");
  Frame([&] { feed.Release(7, {140, 190}); });
  ExpectTouch(First(), Phase::Ended, {140, 190}, {10, 0}, "release carries the last movement");
  Frame();
  EXPECT_EQ(Input::touchCount(), 0u);
  // Reports for a pointer that is not down change nothing.
  Frame([&] {
    feed.Move(7, {1, 1});
    feed.Release(7);
  });
  EXPECT_EQ(Input::touchCount(), 0u);
}

TEST_F(InputFeedTest, NothingIsLostToAFrameThatHoldsSeveralChanges) {
  // Down and up within one frame: seen as a press, and as a release in the next frame.
  Frame([&] {
    feed.Press(1, {10, 10});
    feed.Release(1, {12, 10});
  });
  ExpectTouch(First(), Phase::Began, {10, 10}, {0, 0}, "tap, first frame");
  Frame();
  ExpectTouch(First(), Phase::Ended, {12, 10}, {2, 0}, "tap, second frame");
  Frame();
  EXPECT_EQ(Input::touchCount(), 0u);

  // Up and down again in one frame: this frame ends the old touch, the next begins a new one.
  Frame([&] { feed.Press(1, {50, 50}); });
  Frame([&] {
    feed.Release(1);
    feed.Press(1, {80, 80});
    feed.Move(1, {85, 80});
  });
  ExpectTouch(First(), Phase::Ended, {50, 50}, {0, 0}, "old touch ends");
  EXPECT_TRUE(feed.IsDown(1));
  Frame();
  ExpectTouch(First(), Phase::Began, {85, 80}, {0, 0}, "new touch begins");

  // Down, up and down again before the first frame is published: one continuing touch.
  Frame([&] {
    feed.Press(2, {5, 5});
    feed.Release(2);
    feed.Press(2, {6, 5});
  });
  Frame();
  ASSERT_EQ(Input::touchCount(), 2u);
  EXPECT_EQ(Input::GetTouch(1).phase, Phase::Stationary);
}

TEST_F(InputFeedTest, FingerIdsAreTheLowestFreeAndTheListKeepsOrderOfArrival) {
  Frame([&] {
    feed.Press(100, {0, 0});
    feed.Press(200, {0, 0});
    feed.Press(300, {0, 0}, 7);  // asked for and free
  });
  EXPECT_EQ(FingerIds(), (std::vector<int>{0, 1, 7}));
  Frame([&] { feed.Release(100); });
  Frame([&] { feed.Press(400, {0, 0}, 1); });  // asked for but taken: lowest free
  EXPECT_EQ(FingerIds(), (std::vector<int>{1, 7, 0}));
  // The finger down longest is first, so the mouse reads follow it.
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  // Beyond ten pointers, reports are ignored.
  Frame([&] {
    for (InputFeed::SourceId s = 500; s < 520; ++s) feed.Press(s, {0, 0});
  });
  EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);
  EXPECT_FALSE(feed.IsDown(519));
}

TEST_F(InputFeedTest, MouseButtonReadsFollowTheFirstTouch) {
  struct Expect {
    bool down, held, up;
  };
  auto check = [](Expect e, const char* label) {
    EXPECT_EQ(Input::GetMouseButtonDown(0), e.down) << label;
    EXPECT_EQ(Input::GetMouseButton(0), e.held) << label;
    EXPECT_EQ(Input::GetMouseButtonUp(0), e.up) << label;
    EXPECT_FALSE(Input::GetMouseButtonDown(1) || Input::GetMouseButton(1) || Input::GetMouseButtonUp(1))
        << label;
  };
  Frame();
  check({false, false, false}, "no touch");
  Frame([&] { feed.Press(0, {40, 60}); });
  check({true, true, false}, "began");
  EXPECT_EQ(Input::mousePosition(), glm::vec3(40, 60, 0));
  Frame([&] { feed.Move(0, {45, 60}); });
  check({false, true, false}, "moved");
  Frame([&] { feed.Cancel(0); });
  check({false, false, true}, "cancelled");
  Frame();
  check({false, false, false}, "gone");
  EXPECT_EQ(Input::mousePosition(), glm::vec3(45, 60, 0)) << "stays where the last touch was";
}

TEST_F(InputFeedTest, KeysReadDownInTheFrameOfThePressOnly) {
  Frame([&] { feed.SetKey(Key::Space, true); });
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetKey(Key::Space));
  Frame([&] { feed.SetKey(Key::Space, true); });  // a repeated report is not a new press
  EXPECT_FALSE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetKey(Key::Space));
  Frame([&] { feed.SetKey(Key::Space, false); });
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
  EXPECT_FALSE(Input::GetKey(Key::Space));
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(Key::Space));

  // Pressed and let go within one frame: down in it, up in the next.
  Frame([&] {
    feed.SetKey(Key::Return, true);
    feed.SetKey(Key::Return, false);
  });
  EXPECT_TRUE(Input::GetKeyDown(Key::Return));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Return));
  Frame([&] { feed.SetKey(Key::None, true); });  // not a key: nothing happens
}

TEST_F(InputFeedTest, RawAxesCombineArrowsAndLetters) {
  struct Case {
    std::vector<Key> keys;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{Key::Left}, -1, 0},
      {{Key::D}, 1, 0},
      {{Key::A, Key::Right}, 0, 0},
      {{Key::Left, Key::A}, -1, 0},
      {{Key::W, Key::Down}, 0, 0},
      {{Key::S}, 0, -1},
      {{Key::Up, Key::Right}, 1, 1},
  };
  for (const Case& c : cases) {
    feed.Reset();
    Frame([&] {
      for (Key k : c.keys) feed.SetKey(k, true);
    });
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal) << c.keys.size();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical) << c.keys.size();
    EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f);
  }
}

TEST_F(InputFeedTest, LosingFocusCancelsEveryTouchAndLetsGoOfEveryKey) {
  Frame([&] {
    feed.Press(1, {1, 1});
    feed.SetKey(Key::Left, true);
  });
  Frame([&] {
    feed.Press(2, {2, 2});
    feed.CancelAll();
  });
  ASSERT_EQ(Input::touchCount(), 2u);
  EXPECT_EQ(Input::GetTouch(0).phase, Phase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).phase, Phase::Began) << "a press of this frame is still seen";
  EXPECT_FALSE(Input::GetKey(Key::Left));
  Frame();
  ASSERT_EQ(Input::touchCount(), 1u);
  EXPECT_EQ(Input::GetTouch(0).phase, Phase::Canceled);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0u);
}

// A backend that calls only Input's own BeginFrame in a quiet frame still leaves a list that makes sense.
TEST_F(InputFeedTest, InputBeginFrameDropsEndedTouchesAndHoldsTheRest) {
  const Touch touches[] = {{0, {1, 1}, {3, 0}, Phase::Moved},
                           {1, {2, 2}, {0, 0}, Phase::Ended},
                           {2, {3, 3}, {0, 0}, Phase::Began},
                           {3, {4, 4}, {0, 0}, Phase::Canceled}};
  Input::SetTouches(touches);
  Input::BeginFrame();
  ASSERT_EQ(Input::touchCount(), 2u);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  for (const Touch& t : Input::touches()) {
    EXPECT_EQ(t.phase, Phase::Stationary);
    EXPECT_EQ(t.deltaPosition, glm::vec2(0));
  }
}

TEST(ScreenTest, ImplausibleDpiFallsBack) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float reported, expected;
  };
  for (const Case c :
       {Case{326, 326}, Case{96, 96}, Case{0, Screen::kFallbackDpi}, Case{-5, Screen::kFallbackDpi},
        Case{nan, Screen::kFallbackDpi}, Case{inf, Screen::kFallbackDpi}, Case{12, Screen::kFallbackDpi},
        Case{25000, Screen::kFallbackDpi}}) {
    Screen::Set(1080, 1920, c.reported);
    EXPECT_EQ(Screen::dpi(), c.expected) << c.reported;
  }
  Screen::Set(0, -3, 326);
  EXPECT_EQ(Screen::width(), 1);
  EXPECT_EQ(Screen::height(), 1);
  Screen::Set(720, 1280, Screen::kFallbackDpi);
}

}  // namespace
}  // namespace vowline::engine
