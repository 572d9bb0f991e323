#pragma once
// Scripted input for the headless backend: touches and keys per frame, from a JSON file or from
// code, played through the same InputFeed as a real device, so tests and bots drive exactly the
// path a player does.
//
// Frames: HeadlessInput counts the frames it has played (paused ones too, see below), 0 for the
// first World::Step after it was attached. A script's frame 0 is the first frame after Play. Events of frame
// N are applied in the Input step of that frame, so every Update of frame N sees them.
//
// Positions are pixels (origin bottom-left) or fractions of the screen ("fx", "fy"), which are
// turned into pixels with the Screen size of the frame they play in, so a script survives a
// resolution change. A script's finger N is the touch with fingerId N (unless a bot holds that id).
//
// JSON form (one object with an "events" array; every event has a "frame" >= 0 and exactly one of
// "phase", "tap", "drag", "key" or "app"):
//
//   {"events": [
//     {"frame": 10, "finger": 0, "phase": "Began", "x": 360, "y": 640},
//     {"frame": 11, "phase": "Moved", "fx": 0.6, "fy": 0.5},
//     {"frame": 12, "phase": "Ended"},                            // where the finger is
//     {"frame": 20, "tap": {"fx": 0.5, "fy": 0.5}},               // down at 20, up at 21
//     {"frame": 30, "drag": {"from": {"x": 100, "y": 300}, "to": {"x": 600, "y": 300}, "frames": 20}},
//     {"frame": 40, "key": "Space", "down": true},
//     {"frame": 45, "key": "Left"},                               // down at 45, up at 46
//     {"frame": 60, "app": "Pause"},                              // to the background...
//     {"frame": 90, "app": "Resume"}                              // ...and back
//   ]}
//
// "finger" is 0..9 (default 0); "phase" is Began, Moved, Ended or Canceled; Began and Moved need a
// position, Ended and Canceled may give one. A drag is pressed at its frame, moves in equal steps in
// each of the next "frames" frames until it reaches "to", and is released the frame after. Key
// names are those of engine::Key. "app" is what a phone's operating system does to the application:
// Pause, Resume, FocusLoss, FocusGain or Quit (see AppEvent). Anything else — a syntax error, an
// unknown member, a value out of range — gives one error line naming the file and the place, and an
// empty script.
//
// A paused application runs no frames, but the script's frames go on counting: they are the run's
// frames, one a step of real time, paused or not, so a resume can be timed like anything else. The
// touches and keys of paused frames wait for the first frame after resume.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/field_codec.h"
#include "platform/engine/input/input_feed.h"
#include "platform/engine/world.h"

namespace vowline::backends {

struct ScriptPosition {
  glm::vec2 value{0.0f};
  bool fraction = false;  // value is a fraction of the screen's width and height

  ScriptPosition() = default;
  ScriptPosition(float x, float y) : value(x, y) {}  // pixels
  ScriptPosition(glm::vec2 pixels) : value(pixels) {}
  static ScriptPosition Fraction(float fx, float fy);
  // Pixels on the current Screen.
  glm::vec2 ToPixels() const;
  bool operator==(const ScriptPosition&) const = default;
};

// What a phone's operating system does to the application: it goes to the background and comes
// back, loses and regains focus, or quits it.
enum class AppEvent : std::uint8_t { Pause, Resume, FocusLoss, FocusGain, Quit };
BOOST_DESCRIBE_ENUM(AppEvent, Pause, Resume, FocusLoss, FocusGain, Quit)

// Pause, resume and the focus changes reach the world's components as OnApplicationPause and
// OnApplicationFocus (the world ignores a repeat); Quit asks the loop to stop, as closing the window
// does, and the run's owner sends OnApplicationQuit once the loop has stopped.
void SendAppEvent(engine::World& world, AppEvent event);

// Application events at moments of a run's own clock, as the command line times them: seconds of
// real time since the run began, paused time included (headless, frames times the step).
class AppEventTimeline {
 public:
  // Events at the same moment are sent in the order a phone sends them: focus loss, pause, resume,
  // focus gain, quit.
  void At(double seconds, AppEvent event);
  // Sends every event due by `runSeconds` that has not been sent yet, earliest first.
  void Play(double runSeconds, engine::World& world);
  bool empty() const { return _events.empty(); }

 private:
  std::vector<std::pair<double, AppEvent>> _events;  // sorted
  std::size_t _next = 0;
};

enum class ScriptAction : std::uint8_t { Press, Move, Release, Cancel, KeyDown, KeyUp, App };

struct ScriptEvent {
  std::int64_t frame = 0;
  ScriptAction action = ScriptAction::Press;
  int finger = 0;
  std::optional<ScriptPosition> position;  // Release and Cancel without one end where the finger is
  engine::Key key = engine::Key::None;
  AppEvent app = AppEvent::Pause;  // ScriptAction::App
  bool operator==(const ScriptEvent&) const = default;
};

class TouchScript {
 public:
  TouchScript& Press(std::int64_t frame, ScriptPosition at, int finger = 0);
  TouchScript& Move(std::int64_t frame, ScriptPosition to, int finger = 0);
  TouchScript& Release(std::int64_t frame, int finger = 0);
  TouchScript& Release(std::int64_t frame, ScriptPosition at, int finger = 0);
  TouchScript& Cancel(std::int64_t frame, int finger = 0);
  // Down at `frame`, up at the next.
  TouchScript& Tap(std::int64_t frame, ScriptPosition at, int finger = 0);
  // Down at startFrame on `from`, then frameCount (at least 1) equal steps, one a frame, ending on
  // `to`, and up the frame after. `from` and `to` must both be pixels or both fractions.
  TouchScript& Drag(ScriptPosition from, ScriptPosition to, std::int64_t startFrame, int frameCount,
                    int finger = 0);
  TouchScript& KeyDown(std::int64_t frame, engine::Key key);
  TouchScript& KeyUp(std::int64_t frame, engine::Key key);
  // Down at `frame`, up at the next.
  TouchScript& KeyPress(std::int64_t frame, engine::Key key);
  TouchScript& App(std::int64_t frame, AppEvent event);

  // Sorted by frame; events of one frame keep the order they were added in.
  std::span<const ScriptEvent> events() const { return _events; }
  bool empty() const { return _events.empty(); }

  // `file` names the source in error lines.
  static TouchScript FromJson(const engine::Json& json, std::string_view file);
  static TouchScript Parse(std::string_view text, std::string_view file);
  static TouchScript Load(const std::filesystem::path& file);
  engine::Json ToJson() const;

 private:
  TouchScript& Add(ScriptEvent event);
  std::vector<ScriptEvent> _events;
};

// What a bot may do in the frame it is called for: the same reports a script makes.
class TouchFrameBuilder {
 public:
  explicit TouchFrameBuilder(engine::InputFeed& feed) : _feed(feed) {}
  void Press(ScriptPosition at, int finger = 0);
  void Move(ScriptPosition to, int finger = 0);
  void Release(int finger = 0);
  void Release(ScriptPosition at, int finger = 0);
  void Cancel(int finger = 0);
  void SetKey(engine::Key key, bool down) { _feed.SetKey(key, down); }
  bool IsDown(int finger = 0) const;
  // Pixels; nothing when the finger is not down.
  std::optional<glm::vec2> PositionOf(int finger = 0) const;

 private:
  engine::InputFeed& _feed;
};

// Plays a script and an optional bot into an InputFeed, one frame per PlayFrame. A backend owns
// the feed: HeadlessInput below plays into one of its own, a window into the one its device events
// go to, so a script or a bot drives a window just as it drives a headless run.
class ScriptPlayer {
 public:
  using Bot = std::function<void(std::int64_t frame, TouchFrameBuilder& touches)>;

  ScriptPlayer() = default;
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  // Replaces the script; its frame 0 is the next frame played.
  void Play(TouchScript script);
  // Called every frame after that frame's script events.
  void SetBot(Bot bot) { _bot = std::move(bot); }

  // Frames played so far, paused ones included; also the number of the next frame.
  std::int64_t frame() const { return _frame; }
  bool scriptFinished() const { return _cursor >= _script.events().size(); }

  // The application events of the next frame, sent to `world` before the backend runs the frame.
  // False when the application is paused then: the frame passes without running (it counts, and
  // PlayFrame is not called for it), its touches and keys wait and the bot is not asked.
  bool PlayAppEvents(engine::World& world);
  // One frame's touches and keys, then the bot; between the feed's BeginFrame and EndFrame.
  void PlayFrame(engine::InputFeed& feed);

 private:
  static void Apply(const ScriptEvent& event, engine::InputFeed& feed);

  TouchScript _script;
  std::size_t _cursor = 0;
  std::size_t _appCursor = 0;
  std::int64_t _scriptStart = 0;
  std::int64_t _frame = 0;
  Bot _bot;
};

// Plays a script and an optional bot into the world's Input step. It must not outlive the world.
// While attached it is the world's HeadlessInput service, and RunHeadless plays its application
// events before each frame.
class HeadlessInput : public ScriptPlayer {
 public:
  explicit HeadlessInput(engine::World& world);
  ~HeadlessInput();

 private:
  void PlayOwnFrame();

  engine::World& _world;
  engine::World::HookToken _hook = 0;
  engine::InputFeed _feed;
};

}  // namespace vowline::backends
