/*
 * Checks that scripted touches, keys and application events reach game code frame by frame when
 * there is no real device. A test hands a script or a bot to the player attached to the world,
 * steps the world, and compares what a recording component read from the input state during its
 * update. Other tests compare the JSON form of a script with the code form, pin the error given
 * for each malformed input, and run the whole headless loop through pause, focus loss and quit.
 * Screen size and application state are static and outlive a single test, so the fixture and the
 * loop test put them back themselves.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backends/headless/headless_loop.h"
#include "platform/backends/headless/touch_script.h"
#include "platform/engine/alloc_stats.h"
#include "platform/engine/application.h"
#include "platform/engine/input/input.h"
#include "platform/engine/time.h"
#include "tests/support/test_world.h"

namespace vowline::backends {
namespace {

using engine::Input;
using engine::Key;
using engine::Screen;
using engine::TouchPhase;

// What Update saw for the first touch in one frame.
struct Seen {
  // Empty when no finger was down in that frame; position and delta then keep their zero defaults,
  // so two touchless frames compare equal.
  std::optional<TouchPhase> phase;
  glm::vec2 position{0};
  glm::vec2 delta{0};
  bool operator==(const Seen&) const = default;
};

// Lets a failed expectation print the touch in words; gtest finds it by argument-dependent lookup,
// so it has to stay in the same namespace as the struct.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
  if (!s.phase) return out << "no touch";
  return out << engine::EnumName(*s.phase) << " at (" << s.position.x << ", " << s.position.y << ") delta ("
             << s.delta.x << ", " << s.delta.y << ")";
}

// Reads input where the game does: in Update.
class Recorder : public engine::Component {
 public:
  // One entry for each Update, so the index is the number of world frames run since the list was
  // last cleared. Frames in which the world is paused add nothing.
  std::vector<Seen> frames;
  std::vector<bool> spaceDown;

 private:
  void Update() override {
    Seen s;
    // Touch 0 may only be read when the count is above zero; otherwise the default entry is
    // stored, so that the frame still takes its place in the list.
    if (Input::touchCount() > 0)
      s = {Input::GetTouch(0).phase, Input::GetTouch(0).position, Input::GetTouch(0).deltaPosition};
    frames.push_back(s);
    spaceDown.push_back(Input::GetKeyDown(Key::Space));
  }
};

// The world owns the recorder and the fixture owns the player, which registers itself with the
// world. That is why the player is attached last and let go before the base class tears the world
// down.
class TouchScriptTest : public testing::WorldTest {
 protected:
  TouchScriptTest() : recorder(World().CreateObject("Recorder").AddComponent<Recorder>()) {
    // The expected pixel positions in the tests rest on this 720 by 1280 screen, for example when
    // a fraction of 0.5 across has to become 360.
    Screen::Set(720, 1280, 326.0f);
    player.emplace(World());
  }
  void TearDown() override {
    // The player detaches from the world as it is destroyed, so this must come before the base
    // TearDown.
    player.reset();
    WorldTest::TearDown();
  }
  // The screen is static, so the size and dpi are put back here for whichever test runs next in
  // the process.
  ~TouchScriptTest() override { Screen::Set(720, 1280, Screen::kFallbackDpi); }

  static Seen At(TouchPhase phase, glm::vec2 position, glm::vec2 delta = {0, 0}) {
    return {phase, position, delta};
  }

  // Refers to a component that lives in the world, so it is valid only as long as the world keeps
  // that object.
  Recorder& recorder;
  std::optional<HeadlessInput> player;
};

// A drag of 5 frames starting at frame 2 takes seven frames: Began at 2, five moves at 3 to 7, and
// Ended at 8 at the end position. Each move covers a fifth of the way, (500 / 5, -100 / 5) = (100,
// -20).
TEST_F(TouchScriptTest, ADragMovesTouchZeroInEqualStepsFrameByFrame) {
  player->Play(TouchScript().Drag({100, 300}, {600, 200}, 2, 5));
  Step(10);
  const std::vector<Seen> expected = {
      {},
      {},
      At(TouchPhase::Began, {100, 300}),
      At(TouchPhase::Moved, {200, 280}, {100, -20}),
      At(TouchPhase::Moved, {300, 260}, {100, -20}),
      At(TouchPhase::Moved, {400, 240}, {100, -20}),
      At(TouchPhase::Moved, {500, 220}, {100, -20}),
      At(TouchPhase::Moved, {600, 200}, {100, -20}),
      At(TouchPhase::Ended, {600, 200}),
      {},
  };
  ASSERT_EQ(recorder.frames.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Compared field by field with a tolerance, because the in-between positions are computed in
    // floating point; the struct's own equality would demand exact values.
    const Seen& s = recorder.frames[i];
    EXPECT_EQ(s.phase, expected[i].phase) << "frame " << i << ": " << s;
    // With no touch on one side there is nothing further to compare, and a mismatch has already
    // been reported by the phase check.
    if (!s.phase || !expected[i].phase) continue;
    EXPECT_NEAR(s.position.x, expected[i].position.x, 1e-3f) << "frame " << i;
    EXPECT_NEAR(s.position.y, expected[i].position.y, 1e-3f) << "frame " << i;
    EXPECT_NEAR(s.delta.x, expected[i].delta.x, 1e-3f) << "frame " << i;
    EXPECT_NEAR(s.delta.y, expected[i].delta.y, 1e-3f) << "frame " << i;
  }
  // The last event plays in frame 8, and ten frames have run by now.
  EXPECT_TRUE(player->scriptFinished());
}

// Frames 1 and 2 have no event for the finger that went down in frame 0, so the player has to
// report it as Stationary until the release in frame 3. The tap at 5 is Began there and Ended at
// 6.
TEST_F(TouchScriptTest, AHeldFingerIsStationaryAndTapsAndKeysLastOneFrame) {
  player->Play(TouchScript()
                   .Press(0, {50, 60})
                   .Release(3)
                   .Tap(5, {70, 80})
                   .KeyPress(1, Key::Space)
                   .KeyDown(4, Key::Left));
  Step(8);
  const std::vector<Seen> expected = {
      At(TouchPhase::Began, {50, 60}),
      At(TouchPhase::Stationary, {50, 60}),
      At(TouchPhase::Stationary, {50, 60}),
      At(TouchPhase::Ended, {50, 60}),
      {},
      At(TouchPhase::Began, {70, 80}),
      At(TouchPhase::Ended, {70, 80}),
      {},
  };
  EXPECT_EQ(recorder.frames, expected);
  // A key press reads as newly down in its own frame only, here frame 1.
  EXPECT_EQ(recorder.spaceDown, (std::vector<bool>{false, true, false, false, false, false, false, false}));
  EXPECT_FALSE(Input::GetKey(Key::Space));
  // The Left key went down in frame 4 and no event lifts it, so the axis still reads -1 after the
  // last frame.
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
}

// The index given to GetTouch is a place in the list of current touches, not a finger id: finger 3
// went down first and sits at index 0, while finger 0 follows at index 1.
TEST_F(TouchScriptTest, AScriptFingerKeepsItsIdAndFrameZeroIsTheFrameAfterPlay) {
  Step(3);
  player->Play(TouchScript().Press(0, {1, 1}, 3).Press(1, {2, 2}));
  Step();
  ASSERT_EQ(Input::touchCount(), 1u);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  Step();
  ASSERT_EQ(Input::touchCount(), 2u);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
  // The player counts frames from the moment it is attached and Play does not restart that count:
  // three frames before the script and two with it make five.
  EXPECT_EQ(player->frame(), 5);
}

// A fraction is kept as a fraction until its event plays. The press at (0.5, 0.25) gives (360,
// 320) on the 720 by 1280 screen, and the move to (1, 1) follows the size set in between.
TEST_F(TouchScriptTest, FractionsAreResolvedWithTheScreenOfTheFrameTheyPlayIn) {
  player->Play(
      TouchScript().Press(0, ScriptPosition::Fraction(0.5f, 0.25f)).Move(1, ScriptPosition::Fraction(1, 1)));
  Step();
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(360, 320));
  Screen::Set(1080, 1920, 326.0f);
  Step();
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(1080, 1920));
}

// The bot runs alongside the script: the script holds D while the bot moves the finger. It presses
// at (360, 128) in frame 0 and adds 4 pixels in each of the next two frames, giving 368.
TEST_F(TouchScriptTest, ABotGetsEveryFrameAndDrivesTheSamePathWithoutAllocating) {
  player->Play(TouchScript().KeyDown(0, Key::D));
  std::vector<std::int64_t> calls;
  // Room for all 103 calls the test makes, so that the recording itself does not allocate while
  // allocations are being counted.
  calls.reserve(200);
  player->SetBot([&calls](std::int64_t frame, TouchFrameBuilder& touches) {
    calls.push_back(frame);
    if (!touches.IsDown()) {
      touches.Press(ScriptPosition::Fraction(0.5f, 0.1f));
    } else {
      // The last position exists only while the finger is down, which the branch above has
      // established. It comes back in pixels even though the press was given as a fraction.
      touches.Move(*touches.PositionOf() + glm::vec2(4, 0));
    }
  });
  Step(3);
  EXPECT_EQ(calls, (std::vector<std::int64_t>{0, 1, 2}));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(368, 128));
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);

  // The recorder also appends in each frame, so its lists need their room before the count is
  // taken. The first three steps came earlier, which leaves any first-use allocation outside the
  // measured span.
  recorder.frames.reserve(200);
  recorder.spaceDown.reserve(200);
  const std::uint64_t before = engine::HeapAllocationCount();
  Step(100);
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u);
}

// Destroying the player must take away both its registration and the touches it holds down; the
// final step shows that the world still runs without it.
TEST_F(TouchScriptTest, TheWorldFindsThePlayerWhileItIsAttached) {
  EXPECT_EQ(World().GetService<HeadlessInput>(), &*player);
  player->Play(TouchScript().Press(0, {5, 5}));
  Step();
  player.reset();
  EXPECT_EQ(World().GetService<HeadlessInput>(), nullptr);
  EXPECT_EQ(Input::touchCount(), 0u) << "no finger stays down after the player goes";
  Step();
}

// The same script is built three ways: by calls, by writing those calls out as JSON and parsing
// them again, and from handwritten text. Equality is exact, so each number has to survive the trip
// through text.
TEST_F(TouchScriptTest, TheJsonFormRoundTripsAndMatchesTheCodeForm) {
  const TouchScript built = TouchScript()
                                .Press(10, {360, 640})
                                .Move(11, ScriptPosition::Fraction(0.6f, 0.5f))
                                .Release(12)
                                .Tap(20, ScriptPosition::Fraction(0.5f, 0.5f), 2)
                                .Drag({100, 300}, {600, 300}, 30, 4)
                                .Move(36, {1.25f, 2.5f}, 9)
                                .Cancel(36, 9)
                                .Release(38, {7, 8}, 1)
                                .KeyDown(40, Key::Space)
                                .KeyPress(45, Key::Left)
                                .App(50, AppEvent::FocusLoss)
                                .App(50, AppEvent::Pause)
                                .App(60, AppEvent::Quit);
  const TouchScript again = TouchScript::Parse(built.ToJson().dump(), "round.json");
  // Passing both end iterators makes std::equal compare the lengths too, so a dropped or extra
  // event fails here.
  EXPECT_TRUE(
      std::equal(built.events().begin(), built.events().end(), again.events().begin(), again.events().end()));

  // The text leaves out members on purpose to cover the defaults: no "finger" means finger 0, and
  // a key without "down" is a press of one frame rather than a key that stays down.
  const std::string text = R"({"events": [
    {"frame": 10, "finger": 0, "phase": "Began", "x": 360, "y": 640},
    {"frame": 11, "phase": "Moved", "fx": 0.6, "fy": 0.5},
    {"frame": 12, "phase": "Ended"},
    {"frame": 20, "finger": 2, "tap": {"fx": 0.5, "fy": 0.5}},
    {"frame": 30, "drag": {"from": {"x": 100, "y": 300}, "to": {"x": 600, "y": 300}, "frames": 4}},
    {"frame": 36, "finger": 9, "phase": "Canceled", "x": 1.25, "y": 2.5},
    {"frame": 38, "finger": 1, "phase": "Ended", "x": 7, "y": 8},
    {"frame": 40, "key": "Space", "down": true},
    {"frame": 45, "key": "Left"},
    {"frame": 50, "app": "FocusLoss"},
    {"frame": 50, "app": "Pause"},
    {"frame": 60, "app": "Quit"}
  ]})";
  const std::filesystem::path file = data.Path() / "script.json";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before Load reads it.
  std::ofstream(file) << text;
  const TouchScript loaded = TouchScript::Load(file);
  EXPECT_TRUE(std::equal(built.events().begin(), built.events().end(), loaded.events().begin(),
                         loaded.events().end()));
  EXPECT_TRUE(log.Lines().empty());
}

// Parsing is all or nothing: the case with a valid event at index 0 and a bad one at index 1 must
// also give an empty script. Each error names the source, then the path of the offending element.
TEST_F(TouchScriptTest, AMalformedScriptGivesOneErrorLineAndNothingToPlay) {
  struct Case {
    const char* text;
    // A part of the expected message, not all of it, so a case may leave off the source name or
    // the end of the text.
    const char* error;
  };
  const Case cases[] = {
      {"{\"events\": [\n  {\"frame\": 1,, }]}", "bad.json: not valid JSON at line 2, column"},
      {"[]", "bad.json: /: a touch script is an object"},
      {R"({"events": {}})", "bad.json: /: \"events\" must be an array"},
      {R"({"events": [], "speed": 2})", "bad.json: /: unexpected member \"speed\""},
      {R"({"events": [7]})", "bad.json: /events/0: an event must be an object"},
      {R"({"events": [{"phase": "Began", "x": 1, "y": 2}]})", "bad.json: /events/0: needs \"frame\""},
      {R"({"events": [{"frame": 1}]})", "/events/0: needs exactly one of"},
      {R"({"events": [{"frame": 1, "tap": {"x": 1, "y": 1}, "key": "A"}]})",
       "/events/0: needs exactly one of"},
      {R"({"events": [{"frame": -1, "phase": "Ended"}]})", "/events/0/frame: must be a whole number from 0"},
      {R"({"events": [{"frame": 2.5, "phase": "Ended"}]})", "/events/0/frame: must be a whole number"},
      {R"({"events": [{"frame": 1, "finger": 10, "phase": "Ended"}]})",
       "/events/0/finger: must be a whole number from 0 to 9"},
      {R"({"events": [{"frame": 0, "phase": "Ended"}, {"frame": 1, "phase": "Stationary"}]})",
       "/events/1/phase: must be \"Began\", \"Moved\", \"Ended\" or \"Canceled\""},
      {R"({"events": [{"frame": 1, "phase": "Began"}]})",
       "/events/0: a \"Began\" touch needs x and y or fx and fy"},
      {R"({"events": [{"frame": 1, "phase": "Moved", "x": 1}]})", "/events/0: needs both x and y"},
      {R"({"events": [{"frame": 1, "phase": "Moved", "x": 1, "fy": 1}]})",
       "/events/0: give either x and y or fx and fy"},
      {R"({"events": [{"frame": 1, "phase": "Moved", "x": "1", "y": 1}]})", "/events/0/x: must be a number"},
      {R"({"events": [{"frame": 1, "phase": "Moved", "x": 1e300, "y": 1}]})",
       "/events/0/x: must be a number"},
      {R"({"events": [{"frame": 1, "phase": "Moved", "X": 1, "y": 1}]})",
       "/events/0: unexpected member \"X\""},
      {R"({"events": [{"frame": 1, "key": "Space", "x": 1}]})", "/events/0: unexpected member \"x\""},
      {R"({"events": [{"frame": 1, "key": "Shift"}]})", "/events/0/key: not a key name"},
      {R"({"events": [{"frame": 1, "key": "None"}]})", "/events/0/key: not a key name"},
      {R"({"events": [{"frame": 1, "key": "A", "down": 1}]})", "/events/0/down: must be true or false"},
      {R"({"events": [{"frame": 1, "tap": [1, 2]}]})", "/events/0/tap: must be an object"},
      {R"({"events": [{"frame": 1, "app": "Sleep"}]})",
       "/events/0/app: must be \"Pause\", \"Resume\", \"FocusLoss\", \"FocusGain\" or \"Quit\""},
      {R"({"events": [{"frame": 1, "app": "Pause", "finger": 0}]})",
       "/events/0: unexpected member \"finger\""},
      {R"({"events": [{"frame": 1, "app": "Quit", "key": "A"}]})", "/events/0: needs exactly one of"},
      {R"({"events": [{"frame": 1, "tap": {}}]})", "/events/0/tap: needs x and y or fx and fy"},
      {R"({"events": [{"frame": 1, "drag": {"from": {"x": 1, "y": 1}, "to": {"fx": 1, "fy": 1}, "frames": 3}}]})",
       "/events/0/drag: from and to must both be pixels or both fractions"},
      {R"({"events": [{"frame": 1, "drag": {"from": {"x": 1, "y": 1}, "to": {"x": 1, "y": 1}, "frames": 0}}]})",
       "/events/0/drag/frames: must be a whole number from 1"},
      {R"({"events": [{"frame": 1, "drag": {"from": {"x": 1, "y": 1}, "frames": 2}}]})",
       "/events/0/drag: needs \"to\""},
  };
  for (const Case& c : cases) {
    // The log gathers lines across cases, and exactly one line per case is expected.
    log.Clear();
    const TouchScript script = TouchScript::Parse(c.text, "bad.json");
    EXPECT_TRUE(script.empty()) << c.text;
    // Stops the test here if no line was logged, since the checks below read the first one.
    ASSERT_EQ(log.Lines().size(), 1u) << c.text;
    EXPECT_EQ(log.Lines()[0].severity, engine::LogSeverity::Error) << c.text;
    EXPECT_NE(log.Lines()[0].message.find(c.error), std::string::npos) << log.Lines()[0].message;
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test for the source name.
    EXPECT_EQ(log.Lines()[0].message.rfind("bad.json: ", 0), 0u) << log.Lines()[0].message;
  }

  log.Clear();
  EXPECT_TRUE(TouchScript::Load(data.Path() / "missing.json").empty());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "missing.json: cannot read touch script"));
}

// Four calls are rejected with an error each and add no events: a negative frame, finger 10, the
// None key, and a drag that mixes pixels with fractions. The last drag is accepted without an
// error, its 0 frames raised to 1, giving Began at 0, Moved to (10, 0) at 1 and Ended at 2.
TEST_F(TouchScriptTest, MistakesInCodeAreLoggedAndSkipped) {
  const TouchScript script = TouchScript()
                                 .Press(-1, {0, 0})
                                 .Press(0, {0, 0}, 10)
                                 .KeyDown(0, Key::None)
                                 .Drag({0, 0}, ScriptPosition::Fraction(1, 1), 0, 5)
                                 .Drag({0, 0}, {10, 0}, 0, 0);  // too few frames: one step
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 4u);
  ASSERT_EQ(script.events().size(), 3u);
  EXPECT_EQ(script.events()[1].position, ScriptPosition(10, 0));
  EXPECT_EQ(script.events()[2].frame, 2);
}

// Hears what the operating system does to the application, with the number of frames the world had
// run by then.
class Lifecycle : public engine::Component {
 public:
  std::vector<std::string> heard;
  // Grows only when the world updates, so an event that arrives during a pause is noted with the
  // count at which the pause began.
  int frames = 0;

 private:
  void Update() override { ++frames; }
  void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { Note(focused ? "focus" : "blur"); }
  void OnApplicationQuit() override { Note("quit"); }
  void Note(const char* what) { heard.push_back(std::string(what) + " after " + std::to_string(frames)); }
};

// The same run twice, by a script's frames and by the command line's seconds (a tenth of a second a
// frame): focus lost at 5, paused at 10, resumed and focus back at 20, quit at 30; a tap at 15, while
// paused, and a second pause at 12 that changes nothing.
TEST_F(TouchScriptTest, PauseFocusAndQuitReachTheGameOnceEachAndAPausedGameStandsStill) {
  for (const bool byScript : {true, false}) {
    SCOPED_TRACE(byScript ? "script" : "timeline");
    // Each pass ends with a quit requested, which must not carry over into the next one.
    engine::Application::ResetForTests();
    auto& lifecycle = World().CreateObject("Lifecycle").AddComponent<Lifecycle>();
    // World, clock and player live on from the first pass into the second, so the checks below use
    // differences from these starting values.
    const double timeBefore = engine::Time::time();
    const std::int64_t framesBefore = engine::Time::frameCount();
    const std::int64_t runFramesBefore = player->frame();
    recorder.frames.clear();
    TouchScript script;
    // The tap comes from the script in both passes; only the application events change their
    // source.
    script.Tap(15, {100, 200});
    AppEventTimeline timeline;
    if (byScript) {
      script.App(5, AppEvent::FocusLoss)
          .App(10, AppEvent::Pause)
          .App(12, AppEvent::Pause)
          .App(20, AppEvent::Resume)
          .App(20, AppEvent::FocusGain)
          .App(30, AppEvent::Quit);
    } else {
      // Given out of order: one moment's events go as a phone sends them, resume before focus.
      timeline.At(3.0, AppEvent::Quit);
      timeline.At(2.0, AppEvent::FocusGain);
      timeline.At(2.0, AppEvent::Resume);
      // The pause at 1.0 is already in force at this moment, so this one must add no second entry
      // to what the component heard.
      timeline.At(1.2, AppEvent::Pause);
      timeline.At(1.0, AppEvent::Pause);
      timeline.At(0.5, AppEvent::FocusLoss);
    }
    player->Play(script);
    HeadlessLoopSettings settings;
    // With a tenth of a second a frame, 0.5 seconds falls on frame 5 and 3.0 on frame 30, matching
    // the script's numbers.
    settings.step = byScript ? kStep : 0.1;
    // Only an upper bound: the quit at frame 30 should end the run long before it.
    settings.maxFrames = 100;
    // This has to be called in paused frames too, with run time that keeps advancing, because the
    // resume at 2.0 seconds arrives through it while world time stands still. In the script pass
    // the timeline is empty.
    settings.beforeFrame = [&](double runSeconds) { timeline.Play(runSeconds, World()); };
    const HeadlessRunStats stats = RunHeadless(World(), settings);
    // The owner of the run sends the quit once the loop has stopped, as the game does.
    EXPECT_TRUE(engine::Application::quitRequested());
    World().SendApplicationQuit();

    // The repeated pause leaves no entry. Resume and focus show 10 because no update ran in run
    // frames 10 to 19, and quit shows 30 - 10 = 20.
    EXPECT_EQ(lifecycle.heard, (std::vector<std::string>{"blur after 5", "pause after 10", "resume after 10",
                                                         "focus after 10", "quit after 20"}));
    // Thirty frames of the run, ten of them paused: the world ran twenty, and its time stood still.
    EXPECT_EQ(stats.frames, 20);
    EXPECT_EQ(engine::Time::frameCount() - framesBefore, 20);
    EXPECT_NEAR(engine::Time::time() - timeBefore, 20 * settings.step, 1e-6);
    // Unlike the world's count, the player's includes the ten paused frames; otherwise a script
    // could never reach its own resume.
    EXPECT_EQ(player->frame() - runFramesBefore, 30);
    // The tap of a paused frame comes in the first frame after the resume.
    ASSERT_EQ(recorder.frames.size(), 20u);
    // Index 10 is run frame 20, the first update after the pause, although the tap was scheduled
    // for frame 15.
    EXPECT_EQ(recorder.frames[10], At(TouchPhase::Began, {100, 200}));
    // Exactly one Began in the whole run: the held-back tap is neither lost nor played twice.
    EXPECT_EQ(std::count_if(recorder.frames.begin(), recorder.frames.end(),
                            [](const Seen& s) { return s.phase == TouchPhase::Began; }),
              1);
    // The next pass adds its own component, so this one is removed rather than left listening.
    World().DestroyImmediate(lifecycle.GetObject());
  }
}

// Paused frames count toward the frame limit, so a run paused to its end still ends.
TEST_F(TouchScriptTest, ARunPausedForGoodEndsAtItsFrameLimit) {
  player->Play(TouchScript().App(3, AppEvent::Pause));
  HeadlessLoopSettings settings;
  settings.maxFrames = 50;
  // The world runs frames 0 to 2 before the pause at 3. The other 47 count toward the limit of 50,
  // as the player's own count shows, but not in the returned number.
  EXPECT_EQ(RunHeadless(World(), settings).frames, 3);
  EXPECT_TRUE(World().applicationPaused());
  EXPECT_EQ(player->frame(), 50);
}

}  // namespace
}  // namespace vowline::backends
