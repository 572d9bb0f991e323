/*
 * Turns scripted touches, keys and application events into a world's input, frame by frame. A
 * script comes from JSON or from chained builder calls, and both ways end in TouchScript::Add,
 * which checks each event and keeps the list sorted by frame. ScriptPlayer walks that list with
 * two cursors: PlayAppEvents sends application events before the frame, and PlayFrame feeds
 * touches and keys during it. Between them they must advance the frame number once per round,
 * PlayAppEvents when the world is paused and PlayFrame when it runs. HeadlessInput ties the player
 * to a world's input phase and offers itself there as a service.
 */
#include "platform/backends/headless/touch_script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <string>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace vowline::backends {

namespace {

using engine::Json;
using engine::Key;
using engine::TouchPhase;

constexpr int kFingers = static_cast<int>(engine::Input::kMaxTouches);
// Far beyond any run, and small enough that frame arithmetic never overflows.
constexpr std::int64_t kMaxFrame = 1'000'000'000;

// Relies on the touch actions being declared first in ScriptAction, with Cancel the last of them.
bool IsTouch(ScriptAction a) { return a <= ScriptAction::Cancel; }
bool IsKey(ScriptAction a) { return a == ScriptAction::KeyDown || a == ScriptAction::KeyUp; }

std::string Quoted(std::string_view s) {
  std::string quoted;
  quoted.reserve(s.size() + 2);
  quoted.append(1, '"').append(s).append(1, '"');
  return quoted;
}

// Reads the JSON form into a script, stopping at the first problem. The error names the place with a
// JSON pointer (/events/3/drag/from), which is exact even when the file is on one line.
class ScriptReader {
 public:
  // Only a view of the file name is kept, so the caller's string must outlive the reader.
  explicit ScriptReader(std::string_view file) : _file(file) {}

  // Events go into `out` as they are read, so after a failure it holds those before the problem;
  // FromJson throws that partial script away.
  bool Read(const Json& root, TouchScript& out) {
    if (!root.is_object()) return Fail("", "a touch script is an object with an \"events\" array");
    for (const auto& [name, value] : root.items()) {
      if (name != "events") return Fail("", "unexpected member " + Quoted(name));
    }
    const auto events = root.find("events");
    if (events == root.end() || !events->is_array()) return Fail("", "\"events\" must be an array");
    for (std::size_t i = 0; i < events->size(); ++i) {
      if (!ReadEvent((*events)[i], "/events/" + std::to_string(i), out)) return false;
    }
    return true;
  }

  const std::string& error() const { return _error; }

 private:
  // Returns false in every case, so a check can record its error and leave in one statement.
  bool Fail(const std::string& where, const std::string& what) {
    _error = std::string(_file) + ": " + (where.empty() ? "/" : where) + ": " + what;
    return false;
  }

  // Refuses members outside the list, so a misspelt optional name such as "fingr" is reported
  // instead of silently leaving the default in force.
  bool OnlyMembers(const Json& object, const std::string& where,
                   std::initializer_list<std::string_view> allowed) {
    for (const auto& [name, value] : object.items()) {
      if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
        return Fail(where, "unexpected member " + Quoted(name));
      }
    }
    return true;
  }

  // A missing member counts as success and leaves `out` as it was, so the caller's initial value
  // is the default. Members that must be present are checked for by the caller. Fractional numbers
  // are refused, even 3.0.
  bool ReadInt(const Json& object, std::string_view name, const std::string& where, std::int64_t min,
               std::int64_t max, std::int64_t& out) {
    const auto it = object.find(name);
    if (it == object.end()) return true;
    std::int64_t value = 0;
    bool ok = false;
    // Unsigned values are compared with the maximum before the conversion, since one beyond the
    // signed 64-bit range would come out negative.
    if (it->is_number_unsigned()) {
      const auto u = it->get<std::uint64_t>();
      ok = u <= static_cast<std::uint64_t>(max);
      value = ok ? static_cast<std::int64_t>(u) : 0;
    } else if (it->is_number_integer()) {
      value = it->get<std::int64_t>();
      ok = true;
    }
    if (!ok || value < min || value > max) {
      return Fail(where + "/" + std::string(name),
                  "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    }
    out = value;
    return true;
  }

  // x and y (pixels) or fx and fy (fractions of the screen), members of `object`.
  bool ReadPosition(const Json& object, const std::string& where, std::optional<ScriptPosition>& out) {
    // No coordinate at all is a success that leaves `out` empty, because some events may go
    // without a position. One of a pair, or a mix such as x with fy, is an error.
    const bool pixels = object.contains("x") || object.contains("y");
    const bool fraction = object.contains("fx") || object.contains("fy");
    if (!pixels && !fraction) return true;
    if (pixels && fraction) return Fail(where, "give either x and y or fx and fy");
    const char* names[2] = {pixels ? "x" : "fx", pixels ? "y" : "fy"};
    glm::vec2 value{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
      const auto it = object.find(names[axis]);
      if (it == object.end()) return Fail(where, std::string("needs both ") + names[0] + " and " + names[1]);
      // Checked as a double: a value beyond float range would not survive the conversion.
      if (!it->is_number() || !(std::abs(it->get<double>()) <= double(std::numeric_limits<float>::max()))) {
        return Fail(where + "/" + names[axis], "must be a number");
      }
      value[axis] = static_cast<float>(it->get<double>());
    }
    out = pixels ? ScriptPosition(value) : ScriptPosition::Fraction(value.x, value.y);
    return true;
  }

  // Reads a point that has to be there, as a tap or a drag's end needs one.
  bool ReadPoint(const Json& parent, std::string_view name, const std::string& where, ScriptPosition& out) {
    const std::string at = where + "/" + std::string(name);
    const auto it = parent.find(name);
    if (it == parent.end()) return Fail(where, "needs " + Quoted(name));
    if (!it->is_object()) return Fail(at, "must be an object with x and y or fx and fy");
    if (!OnlyMembers(*it, at, {"x", "y", "fx", "fy"})) return false;
    std::optional<ScriptPosition> position;
    if (!ReadPosition(*it, at, position)) return false;
    // An empty object gets through ReadPosition without an error, so the absent position is caught
    // here.
    if (!position) return Fail(at, "needs x and y or fx and fy");
    out = *position;
    return true;
  }

  // Reads one event in whichever of the five forms it takes and adds it through the script's
  // builder methods. Each form has its own list of allowed members, so a finger on a key event,
  // for example, is refused.
  bool ReadEvent(const Json& e, const std::string& where, TouchScript& out) {
    if (!e.is_object()) return Fail(where, "an event must be an object");
    // The kinds are counted so that an event naming two of them is refused, not settled by the
    // order of the checks below.
    const int kinds = int(e.contains("phase")) + int(e.contains("tap")) + int(e.contains("drag")) +
                      int(e.contains("key")) + int(e.contains("app"));
    if (kinds != 1) {
      return Fail(where, "needs exactly one of \"phase\", \"tap\", \"drag\", \"key\" or \"app\"");
    }
    if (!e.contains("frame")) return Fail(where, "needs \"frame\"");
    std::int64_t frame = 0;
    std::int64_t finger = 0;
    if (!ReadInt(e, "frame", where, 0, kMaxFrame, frame)) return false;
    if (!ReadInt(e, "finger", where, 0, kFingers - 1, finger)) return false;
    const int f = static_cast<int>(finger);

    if (e.contains("key")) {
      if (!OnlyMembers(e, where, {"frame", "key", "down"})) return false;
      const auto& name = e["key"];
      const auto key = name.is_string() ? engine::EnumFromName<Key>(name.get<std::string>()) : std::nullopt;
      // None and Count are members of the enumeration but not real keys, so they are refused even
      // if their names are recognised.
      if (!key || *key == Key::None || *key == Key::Count) return Fail(where + "/key", "not a key name");
      const auto down = e.find("down");
      // Without "down" the event is a whole key press: down on this frame and up on the next.
      if (down == e.end()) {
        out.KeyPress(frame, *key);
      } else if (!down->is_boolean()) {
        return Fail(where + "/down", "must be true or false");
      } else {
        down->get<bool>() ? out.KeyDown(frame, *key) : out.KeyUp(frame, *key);
      }
      return true;
    }
    if (e.contains("app")) {
      if (!OnlyMembers(e, where, {"frame", "app"})) return false;
      const auto& name = e["app"];
      const auto event =
          name.is_string() ? engine::EnumFromName<AppEvent>(name.get<std::string>()) : std::nullopt;
      if (!event) {
        return Fail(where + "/app",
                    "must be \"Pause\", \"Resume\", \"FocusLoss\", \"FocusGain\" or \"Quit\"");
      }
      out.App(frame, *event);
      return true;
    }
    if (e.contains("tap")) {
      if (!OnlyMembers(e, where, {"frame", "finger", "tap"})) return false;
      ScriptPosition at;
      if (!ReadPoint(e, "tap", where, at)) return false;
      out.Tap(frame, at, f);
      return true;
    }
    if (e.contains("drag")) {
      if (!OnlyMembers(e, where, {"frame", "finger", "drag"})) return false;
      const std::string at = where + "/drag";
      const auto& drag = e["drag"];
      if (!drag.is_object()) return Fail(at, "must be an object with from, to and frames");
      if (!OnlyMembers(drag, at, {"from", "to", "frames"})) return false;
      ScriptPosition from;
      ScriptPosition to;
      std::int64_t frames = 0;
      if (!ReadPoint(drag, "from", at, from) || !ReadPoint(drag, "to", at, to)) return false;
      if (!drag.contains("frames")) return Fail(at, "needs \"frames\"");
      if (!ReadInt(drag, "frames", at, 1, kMaxFrame, frames)) return false;
      // Drag refuses mixed units too, but it would only log and skip the drag; failing here
      // rejects the script and names the place.
      if (from.fraction != to.fraction) return Fail(at, "from and to must both be pixels or both fractions");
      out.Drag(from, to, frame, static_cast<int>(frames), f);
      return true;
    }

    if (!OnlyMembers(e, where, {"frame", "finger", "phase", "x", "y", "fx", "fy"})) return false;
    const auto& name = e["phase"];
    const auto phase =
        name.is_string() ? engine::EnumFromName<TouchPhase>(name.get<std::string>()) : std::nullopt;
    // Stationary is a touch phase with no script action to match it, so a script cannot ask for
    // it.
    if (!phase || *phase == TouchPhase::Stationary) {
      return Fail(where + "/phase", "must be \"Began\", \"Moved\", \"Ended\" or \"Canceled\"");
    }
    std::optional<ScriptPosition> position;
    if (!ReadPosition(e, where, position)) return false;
    switch (*phase) {
      case TouchPhase::Began:
      case TouchPhase::Moved:
        if (!position)
          return Fail(where, "a " + Quoted(name.get<std::string>()) + " touch needs x and y or fx and fy");
        *phase == TouchPhase::Began ? out.Press(frame, *position, f) : out.Move(frame, *position, f);
        break;
      case TouchPhase::Ended:
        position ? out.Release(frame, *position, f) : out.Release(frame, f);
        break;
      default:
        // A position given with a cancel becomes a move on the same frame. It has to be added
        // first, as Add keeps events of one frame in the order they were added.
        if (position) out.Move(frame, *position, f);
        out.Cancel(frame, f);
        break;
    }
    return true;
  }

  std::string_view _file;
  std::string _error;
};

// The member names tell the units apart, just as ReadPosition expects them.
void WritePosition(Json& j, const ScriptPosition& p) {
  j[p.fraction ? "fx" : "x"] = p.value.x;
  j[p.fraction ? "fy" : "y"] = p.value.y;
}

}  // namespace

void SendAppEvent(engine::World& world, AppEvent event) {
  switch (event) {
    case AppEvent::Pause:
      world.SendApplicationPause(true);
      break;
    case AppEvent::Resume:
      world.SendApplicationPause(false);
      break;
    case AppEvent::FocusLoss:
      world.SendApplicationFocus(false);
      break;
    case AppEvent::FocusGain:
      world.SendApplicationFocus(true);
      break;
    case AppEvent::Quit:
      // A quit goes to the application, not the world; the run loop sees it through quitRequested
      // and ends before the next step.
      engine::Application::Quit();
      break;
  }
}

void AppEventTimeline::At(double seconds, AppEvent event) {
  // The order within one moment: losing focus comes before going to the background, coming back
  // before regaining focus, and quitting last.
  static constexpr int kRank[] = {1, 2, 0, 3, 4};  // by AppEvent
  // Orders by time, then by rank: FocusLoss (rank 0) and Pause (rank 1) both set for 2 s play in
  // that order, whichever was added first. The rank table is indexed by the enumeration's value,
  // so it must follow any change to AppEvent's order.
  const auto before = [](const std::pair<double, AppEvent>& a, const std::pair<double, AppEvent>& b) {
    return a.first != b.first ? a.first < b.first : kRank[int(a.second)] < kRank[int(b.second)];
  };
  const std::pair<double, AppEvent> entry{seconds, event};
  // Inserting after equal entries keeps identical moments in call order. Play remembers its place
  // as an index into this list, so an event has to be added before Play has passed its moment.
  _events.insert(std::upper_bound(_events.begin(), _events.end(), entry, before), entry);
}

void AppEventTimeline::Play(double runSeconds, engine::World& world) {
  // A moment that falls on a frame's start is not missed to rounding (60 steps of 1/60 s are 1 s).
  constexpr double kSlack = 1e-9;
  // Sends everything due since the last call, so a moment that falls between two frames goes out
  // with the later one. The index moves on before the event is sent.
  while (_next < _events.size() && _events[_next].first <= runSeconds + kSlack) {
    SendAppEvent(world, _events[_next++].second);
  }
}

ScriptPosition ScriptPosition::Fraction(float fx, float fy) {
  ScriptPosition p(fx, fy);
  p.fraction = true;
  return p;
}

// Fractions are resolved against the screen size at the time of the call, so one script fits
// different screens: (0.5, 0.25) on 1080 by 1920 gives (540, 480).
glm::vec2 ScriptPosition::ToPixels() const {
  if (!fraction) return value;
  return value * glm::vec2(float(engine::Screen::width()), float(engine::Screen::height()));
}

// The single entrance to the event list. An event that breaks a rule is logged and dropped, and
// the chain of calls carries on with the others.
TouchScript& TouchScript::Add(ScriptEvent event) {
  if (event.frame < 0 || event.frame > kMaxFrame) {
    engine::Log::Error("Touch script: frame " + std::to_string(event.frame) +
                       " is out of range; event ignored");
    return *this;
  }
  // The finger matters for touches alone; key and application events carry a 0 that is not looked
  // at.
  if (IsTouch(event.action) && (event.finger < 0 || event.finger >= kFingers)) {
    engine::Log::Error("Touch script: finger " + std::to_string(event.finger) + " is not 0.." +
                       std::to_string(kFingers - 1) + "; event ignored");
    return *this;
  }
  if (IsKey(event.action) && (event.key == Key::None || event.key >= Key::Count)) {
    engine::Log::Error("Touch script: a key event needs a key; event ignored");
    return *this;
  }
  // upper_bound puts a new event behind those of the same frame: with frames 1, 3, 3 in the list,
  // another 3 goes last and a 2 goes after the 1. Both playback cursors depend on this order.
  const auto at = std::upper_bound(_events.begin(), _events.end(), event.frame,
                                   [](std::int64_t frame, const ScriptEvent& e) { return frame < e.frame; });
  _events.insert(at, event);
  return *this;
}

TouchScript& TouchScript::Press(std::int64_t frame, ScriptPosition at, int finger) {
  return Add({frame, ScriptAction::Press, finger, at, Key::None});
}
TouchScript& TouchScript::Move(std::int64_t frame, ScriptPosition to, int finger) {
  return Add({frame, ScriptAction::Move, finger, to, Key::None});
}
TouchScript& TouchScript::Release(std::int64_t frame, int finger) {
  return Add({frame, ScriptAction::Release, finger, std::nullopt, Key::None});
}
TouchScript& TouchScript::Release(std::int64_t frame, ScriptPosition at, int finger) {
  return Add({frame, ScriptAction::Release, finger, at, Key::None});
}
TouchScript& TouchScript::Cancel(std::int64_t frame, int finger) {
  return Add({frame, ScriptAction::Cancel, finger, std::nullopt, Key::None});
}
// The finger is down for one frame: a tap at frame 10 is pressed at 10 and released at 11.
TouchScript& TouchScript::Tap(std::int64_t frame, ScriptPosition at, int finger) {
  return Press(frame, at, finger).Release(frame + 1, finger);
}

// Presses on the start frame, moves once on each of the following `frameCount` frames and releases
// on the frame after. From x 100 to 200, starting at frame 10 over 4 frames: press at 10, moves to
// 125, 150, 175 and 200 at frames 11 to 14, release at 15.
TouchScript& TouchScript::Drag(ScriptPosition from, ScriptPosition to, std::int64_t startFrame,
                               int frameCount, int finger) {
  // Points between a pixel end and a fraction end would have no meaning, so such a drag adds
  // nothing at all.
  if (from.fraction != to.fraction) {
    engine::Log::Error("Touch script: a drag's ends must both be pixels or both fractions; drag ignored");
    return *this;
  }
  // A count of zero or less still gives one move, which also keeps the division below valid.
  const int steps = std::max(1, frameCount);
  Press(startFrame, from, finger);
  for (int i = 1; i <= steps; ++i) {
    // Starting from a copy of `to` carries its units over and lets the last move land on the end
    // exactly, free of rounding.
    ScriptPosition p = to;
    if (i < steps) p.value = from.value + (to.value - from.value) * (float(i) / float(steps));
    Move(startFrame + i, p, finger);
  }
  return Release(startFrame + steps + 1, finger);
}

TouchScript& TouchScript::KeyDown(std::int64_t frame, Key key) {
  return Add({frame, ScriptAction::KeyDown, 0, std::nullopt, key});
}
TouchScript& TouchScript::KeyUp(std::int64_t frame, Key key) {
  return Add({frame, ScriptAction::KeyUp, 0, std::nullopt, key});
}
// Down and up are on separate frames, so the key is held for one frame.
TouchScript& TouchScript::KeyPress(std::int64_t frame, Key key) {
  return KeyDown(frame, key).KeyUp(frame + 1, key);
}
TouchScript& TouchScript::App(std::int64_t frame, AppEvent event) {
  return Add({frame, ScriptAction::App, 0, std::nullopt, Key::None, event});
}

// All or nothing: a problem anywhere in the JSON is logged and gives an empty script, never the
// events read before it.
TouchScript TouchScript::FromJson(const Json& json, std::string_view file) {
  TouchScript script;
  ScriptReader reader(file);
  if (!reader.Read(json, script)) {
    engine::Log::Error(reader.error());
    return {};
  }
  return script;
}

TouchScript TouchScript::Parse(std::string_view text, std::string_view file) {
  const auto json = engine::ParseJson(text, file);
  return json ? FromJson(*json, file) : TouchScript{};
}

TouchScript TouchScript::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  // The copy reads through the stream's buffer, so an empty file marks `text` as failed and not
  // `in`. It therefore goes on to Parse as empty text, while a file that could not be opened is
  // reported below.
  if (in) text << in.rdbuf();
  if (!in) {
    engine::Log::Error(file.generic_string() + ": cannot read touch script");
    return {};
  }
  return Parse(text.str(), file.generic_string());
}

// Writes the stored events, not the calls that made them: a tap comes out as a Began and an Ended,
// a drag as its press, moves and release. The event order is kept.
Json TouchScript::ToJson() const {
  Json events = Json::array();
  for (const ScriptEvent& e : _events) {
    Json j{{"frame", e.frame}};
    if (IsTouch(e.action)) {
      // Indexed by the action's value, so the phases must stand in the order of the touch actions
      // in ScriptAction.
      static constexpr TouchPhase kPhases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended,
                                               TouchPhase::Canceled};
      j["finger"] = e.finger;
      j["phase"] = std::string(engine::EnumName(kPhases[static_cast<int>(e.action)]));
      if (e.position) WritePosition(j, *e.position);
    } else if (e.action == ScriptAction::App) {
      j["app"] = std::string(engine::EnumName(e.app));
    } else {
      j["key"] = std::string(engine::EnumName(e.key));
      j["down"] = e.action == ScriptAction::KeyDown;
    }
    events.push_back(std::move(j));
  }
  return Json{{"events", std::move(events)}};
}

// Fingers are translated to the feed's source ids in each of these methods, and positions to
// pixels. The touch state stays in the feed, as ScriptPlayer makes a new builder for each use;
// that lets a bot ask about fingers the script has put down.
void TouchFrameBuilder::Press(ScriptPosition at, int finger) {
  _feed.Press(engine::InputFeed::SourceId(finger), at.ToPixels(), finger);
}
void TouchFrameBuilder::Move(ScriptPosition to, int finger) {
  _feed.Move(engine::InputFeed::SourceId(finger), to.ToPixels());
}
void TouchFrameBuilder::Release(int finger) { _feed.Release(engine::InputFeed::SourceId(finger)); }
void TouchFrameBuilder::Release(ScriptPosition at, int finger) {
  _feed.Release(engine::InputFeed::SourceId(finger), at.ToPixels());
}
void TouchFrameBuilder::Cancel(int finger) { _feed.Cancel(engine::InputFeed::SourceId(finger)); }
bool TouchFrameBuilder::IsDown(int finger) const { return _feed.IsDown(engine::InputFeed::SourceId(finger)); }
std::optional<glm::vec2> TouchFrameBuilder::PositionOf(int finger) const {
  return _feed.PositionOf(engine::InputFeed::SourceId(finger));
}

// The feed is reset before the hook is added, so the first frame starts with nothing held.
// Registering as a service is what lets the run loop find this object and call PlayAppEvents.
HeadlessInput::HeadlessInput(engine::World& world) : _world(world) {
  _feed.Reset();
  _hook = _world.AddPhaseHook(engine::FramePhase::Input, [this] { PlayOwnFrame(); });
  _world.SetService<HeadlessInput>(this);
}

HeadlessInput::~HeadlessInput() {
  // The hook captures `this`, so it must not outlive the object.
  _world.RemovePhaseHook(_hook);
  // Another HeadlessInput may have taken the service over since, and its registration has to stay.
  if (_world.GetService<HeadlessInput>() == this) _world.SetService<HeadlessInput>(nullptr);
  // Leave no finger or key down for whatever drives Input next.
  _feed.Reset();
}

void HeadlessInput::PlayOwnFrame() {
  _feed.BeginFrame();
  PlayFrame(_feed);
  _feed.EndFrame();
}

// Replaces the running script and starts both cursors again. Event frames count from this moment:
// if the player is at frame 100, an event at frame 5 is due at 105.
void ScriptPlayer::Play(TouchScript script) {
  _script = std::move(script);
  _cursor = 0;
  _appCursor = 0;
  _scriptStart = _frame;
}

// Sends the application events now due and tells whether the frame should run. Its own cursor
// passes over touches and keys, which PlayFrame picks up later with the other one.
bool ScriptPlayer::PlayAppEvents(engine::World& world) {
  const auto events = _script.events();
  for (; _appCursor < events.size() && events[_appCursor].frame + _scriptStart <= _frame; ++_appCursor) {
    if (events[_appCursor].action == ScriptAction::App) SendAppEvent(world, events[_appCursor].app);
  }
  if (!world.applicationPaused()) return true;
  // PlayFrame does not run on a paused frame, so the count moves on here. With Pause at 10 and
  // Resume at 20, frames 10 to 19 return false and frame 20 runs again.
  ++_frame;
  return false;
}

void ScriptPlayer::PlayFrame(engine::InputFeed& feed) {
  const auto events = _script.events();
  // Takes everything due up to now, not just this frame's events, so touches and keys scheduled
  // during a pause are all applied, in order, on the first frame that runs.
  while (_cursor < events.size() && events[_cursor].frame + _scriptStart <= _frame) {
    Apply(events[_cursor++], feed);
  }
  // The bot comes after the script and before the count moves on, so it sees the script's touches
  // of this frame and gets the same frame number.
  if (_bot) {
    TouchFrameBuilder touches(feed);
    _bot(_frame, touches);
  }
  ++_frame;
}

void ScriptPlayer::Apply(const ScriptEvent& e, engine::InputFeed& feed) {
  TouchFrameBuilder touches(feed);
  switch (e.action) {
    case ScriptAction::Press:
      // An event handed straight to Add can lack a position; a press then uses a default one,
      // while a move without a position does nothing.
      touches.Press(e.position.value_or(ScriptPosition{}), e.finger);
      break;
    case ScriptAction::Move:
      if (e.position) touches.Move(*e.position, e.finger);
      break;
    case ScriptAction::Release:
      e.position ? touches.Release(*e.position, e.finger) : touches.Release(e.finger);
      break;
    case ScriptAction::Cancel:
      // The move comes first so that the touch is cancelled at the given position.
      if (e.position) touches.Move(*e.position, e.finger);
      touches.Cancel(e.finger);
      break;
    case ScriptAction::KeyDown:
      touches.SetKey(e.key, true);
      break;
    case ScriptAction::KeyUp:
      touches.SetKey(e.key, false);
      break;
    case ScriptAction::App:
      break;  // sent by PlayAppEvents, before the frame
  }
}

}  // namespace vowline::backends
