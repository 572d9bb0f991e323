/*
 * Turns the program's arguments into a filled options record or a single error message, and holds
 * the help text that describes them. One pass over the arguments checks each value by itself and
 * stores it; the combinations are judged after that pass, when every flag is known. Those later
 * checks tell a given option from an absent one by its value: a time below 0, a count of 0 or an
 * empty string stands for not given. The first problem found ends the parse, so a caller gets one
 * message at a time.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

namespace vowline::app {
namespace {

// The flags that time what a phone's operating system does to the game, in the order a phone sends
// them at one moment.
struct AppEventFlag {
  // Compared whole with the argument, dashes included, and also put into the error messages, so it
  // must be spelled exactly as the user types it.
  std::string_view name;
  // Points at a member of Options rather than at a value, so one branch of the parser can fill any
  // of these times and the later checks can read them in a loop.
  double Options::*at;
};
// The parser, the --build-levels check and the --quit-at check all walk this table, so a new row
// is covered by all three at once. Its option must start out negative, since 0 or more is read as
// given. The help text lists the flags by hand and needs its own edit.
constexpr AppEventFlag kAppEventFlags[] = {{"--focus-loss-at", &Options::focusLossAt},
                                           {"--pause-at", &Options::pauseAt},
                                           {"--resume-at", &Options::resumeAt},
                                           {"--focus-gain-at", &Options::focusGainAt},
                                           {"--quit-at", &Options::quitAt}};

// Accepts the text only when the whole of it is a number of T's type. std::from_chars skips no
// leading spaces, takes no plus sign and ignores the locale, so a decimal point is a point
// everywhere. For a floating-point T it also reads inf and nan, which is why the callers for
// seconds test std::isfinite themselves.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The error code catches empty text, text that is no number and values too large for T; the
  // pointer test catches what is left over. For "12abc" the conversion succeeds with 12 but stops
  // at the "a", so the result is false. By then out already holds 12, so a caller must not use it
  // after a failure.
  return ec == std::errc() && ptr == end;
}

}  // namespace

// Matches the lower-case words exactly and gives nothing for any other text, leaving it to the
// caller to choose between an error and a default.
std::optional<engine::LogSeverity> ParseLogLevel(std::string_view text) {
  if (text == "error") return engine::LogSeverity::Error;
  if (text == "warning") return engine::LogSeverity::Warning;
  // There is no separate debug severity here: both words give Info, as the help text tells the
  // user.
  if (text == "info" || text == "debug") return engine::LogSeverity::Info;
  return std::nullopt;
}

// The defaults, limits and refused combinations in this text are written out by hand, so a change
// to a flag or a check in ParseCommandLine has to be repeated here.
std::string UsageText() {
  // Everything up to the closing mark of this raw string is printed as it stands, line breaks and
  // indentation included. A closing parenthesis directly followed by a double quote would end the
  // text early.
  return R"(Usage: vowline [options]

Plays Vowline. With no options the game opens in a window.

Options:
  --headless          Run without a window or renderer, at a fixed time step, as fast as possible.
  --frames N          Stop after N frames (headless runs default to 600 frames).
  --step S            Seconds of game time per frame (headless default 0.0166667, i.e. 60 per
                      second). In a window every frame then advances by S, whatever the real time.
  --seed S            Seed the random generator with the integer S, so a run can be repeated exactly.
                      Without it the seed is taken from the clock and printed in the report.
  --data DIR          Keep preferences and saves in DIR (default: $XDG_DATA_HOME/Vowline or
                      ~/.local/share/Vowline). The folder is created when missing.
  --content DIR       Load the game's content (scenes, templates, levels, catalogues) from DIR, which
                      must exist (default: $VOWLINE_CONTENT, else the content folder beside the
                      executable).
  --scene NAME        The scene template to start (default: Scenes/Game).
  --platform NAME     Behave as on desktop, android or ios (default: desktop).
  --level N           Play entry N (from 1) of the level list instead of the stored level. Nothing of
                      it is stored: a later plain start carries on where the player left off.
  --mode MODE         The starting mode: both, man or girl (default: the scene's).
  --log-level LEVEL   What the console shows: error, warning, info or debug (debug shows what info
                      does). Default: warning in a release build, info in a dev build; the
                      environment variable VOWLINE_LOG_LEVEL sets it too, and the flag wins.
  --report FILE       When the run ends, write a JSON summary to FILE (headless or windowed):
                        frames, game_time_s, wall_time_s, seed
                        frame_ms_mean, frame_ms_max, frame_ms_p99   real time per frame
                        allocations_per_frame        mean heap allocations per frame after the
                                                     first second, level builds included (headless)
                        play_allocations_per_frame, allocating_play_frames, play_frames
                                                     the same over frames in play that build no
                                                     level, and how many of them allocated
                                                     (headless)
                        first_level_build_ms, level_build_ms_max
                                                     level builds (the first loads its assets)
                        first_frame_ms               real time from the start to the end of the
                                                     first frame (drawn, in a window)
                        peak_rss_mb                  the most memory the process held
                        draw_calls, triangles        what the last frame cost the renderer
                        draw_calls_max               the most draw calls in one frame
                      --build-levels adds levels_built, --autoplay adds levels.
  --size WxH          Window size in pixels (default 720x1280, a portrait phone).
  --screenshot FILE   Write a PNG of the frame given by --at-frame or --at-time to FILE, then quit
                      (windowed).
  --at-frame N        The frame --screenshot captures (default 1).
  --at-time SECONDS   Instead of a frame: capture the first frame drawn once SECONDS of game time
                      have passed, the same moment on a fast machine and a slow one.
  --debug-lines       Start with the debug lines shown over the scene (windowed; F3 flips them).
  --input-script FILE Play the touches and keys of a JSON input script, headless or in a window
                      (where they join the mouse and keyboard). The file must exist. A script can
                      also pause, resume, take and give focus and quit, as --pause-at and the rest.
  --sandbox FILE      Run the marketing layer against the service sandbox configured by FILE (its
                      delays, fill, failures, remote values; a missing or broken file warns once and
                      uses the defaults), with the sandbox's own marketing settings. The sandbox's
                      event log is sandbox-events.jsonl in the data folder (vowline-tool sandbox-log).
  --pause-at SECONDS  Send the game to the background, as a phone does when the player leaves it:
                      the game hears of it and stands still, its time stopped, until --resume-at.
  --resume-at SECONDS Bring it back (needs --pause-at, and a later time).
  --focus-loss-at SECONDS, --focus-gain-at SECONDS
                      The game loses focus, and gets it back (needs --focus-loss-at, and a later
                      time); it goes on running meanwhile.
  --quit-at SECONDS   Quit, as closing the window does; the report is still written. Nothing else
                      may come later.
                      These five count real seconds since the run began, paused time included, as
                      game time stands still while paused. Headless that is frames times --step:
                      --pause-at 1 pauses before frame 61 at 60 frames a second. Paused frames
                      count toward --frames but are not in the report's frame figures.
  --build-levels      Build and destroy every level of the level list once, add a levels_built
                      array to the report, and quit; fails when any level does not build.
  --autoplay          Let a bot play: it taps the menu's start area and steers by dragging, like a
                      player, in a window (to watch it, or with --screenshot) or with --headless. The
                      run ends after --levels levels. The report gains a levels array (levelID,
                      mode, success, stars, seconds, frames, items_collected, gates_passed).
  --levels N          How many levels the bot plays (default 1; needs --autoplay).
  --bot STYLE         How the bot plays: good takes the good items and gates, bad only the bad
                      ones (default good; needs --autoplay).
  --every-level       With both playing, the bot moves on to the next level after each one, so
                      --levels 20 plays the whole list (needs --autoplay, and --mode both when a
                      mode is given).
  --version           Print the version and exit.
  -h, --help          Print this help and exit.

Flags that make no sense together are refused with one line and exit code 2: --headless with
--screenshot, --debug-lines or --size; --bot, --levels or --every-level without --autoplay;
--build-levels with --autoplay, --input-script, --screenshot, --level, --mode, --frames or any of
--pause-at and the four after it; --resume-at without an earlier --pause-at, --focus-gain-at
without an earlier --focus-loss-at, and any of those five later than --quit-at.

Exit codes: 0 the run went well, 1 it failed (a scene, a level, a bot run, a report or a
screenshot), 2 the command line is wrong (a flag, a combination, a missing file or folder).

Environment:
  VOWLINE_SAVE_PASS_PHRASE  The pass phrase of encrypted save files. Without it (or when it is
                      empty) the game uses the installation's own, kept in the file
                      save-pass-phrase in the data folder: made on first start from the secure
                      random generator, readable by its owner alone. When that file is damaged or
                      unreadable, the game says so in one line, leaves it alone and reads and writes
                      no save file (the preference store needs none).
  VOWLINE_LOG_LEVEL   As --log-level, when the flag is not given.
)";
}

// Expects the arguments without the program's name: reading starts at index 0, and a word that is
// neither a flag nor a flag's value is refused as an unknown option. When a flag is repeated, the
// later value replaces the earlier one. Help and version are only noted, so a mistake elsewhere on
// the line still gives an error.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  // Sets the message and hands back a copy of the result, so each check can fail in one return
  // statement. The options filled so far go along with it, which means a caller has to look at the
  // error before using them.
  auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };
  // These two remember that the flag was typed, which the stored value cannot show: --levels 1
  // asks for the same number as the default, yet must still be refused without --autoplay.
  bool botGiven = false;
  bool levelsGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i onto the flag's value, so the loop's own increment then steps past it. It returns
    // false when the flag is the last argument, leaving out empty. The next argument is taken
    // whatever it looks like, so "-5" after --frames arrives at the range check there.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (arg == "-h" || arg == "--help") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--frames") {
      if (!value(v) || !ParseNumber(v, o.frames) || o.frames <= 0) {
        return fail("--frames needs a whole number of frames above 0");
      }
    } else if (arg == "--step") {
      // The finite test is needed for nan, which compares false with everything and would slip
      // through both range tests.
      if (!value(v) || !ParseNumber(v, o.step) || !std::isfinite(o.step) || o.step <= 0.0 || o.step > 1.0) {
        return fail("--step needs a number of seconds above 0 and at most 1");
      }
      // Keeps a typed step apart from the default even when the two are equal, because a window
      // advances by a fixed step only when asked to.
      o.stepGiven = true;
    } else if (arg == "--seed") {
      // An unsigned type makes ParseNumber refuse a minus sign, and a number beyond 64 bits is out
      // of range, so neither wraps round to some other seed.
      std::uint64_t seed = 0;
      if (!value(v) || !ParseNumber(v, seed)) return fail("--seed needs a whole number of 0 or more");
      o.seed = seed;
    } else if (arg == "--data") {
      // An empty value, as a shell passes for a quoted variable that is not set, is refused like a
      // missing one. File and folder names get no other check here; whether they exist is not
      // looked at.
      if (!value(v) || v.empty()) return fail("--data needs a folder");
      o.dataDir = v;
    } else if (arg == "--content") {
      if (!value(v) || v.empty()) return fail("--content needs a folder");
      o.contentDir = v;
    } else if (arg == "--scene") {
      if (!value(v) || v.empty()) return fail("--scene needs a template name");
      o.scene = v;
    } else if (arg == "--report") {
      if (!value(v) || v.empty()) return fail("--report needs a file name");
      o.reportFile = v;
    } else if (arg == "--platform") {
      if (!value(v)) return fail("--platform needs desktop, android or ios");
      if (v == "desktop") {
        o.platform = engine::RuntimePlatform::Desktop;
      } else if (v == "android") {
        o.platform = engine::RuntimePlatform::Android;
      } else if (v == "ios") {
        o.platform = engine::RuntimePlatform::IPhone;
      } else {
        return fail("--platform needs desktop, android or ios, not '" + v + "'");
      }
    } else if (arg == "--size") {
      // For "720x1280" the x is at 3, so the width is read from "720" and the height from "1280".
      // A missing value takes the same path as a value without an x. The test for npos must come
      // first, since npos + 1 wraps to 0 and the height would be read from the whole text. A
      // second x, as in "720x1280x2", stays in the height part and fails there.
      const auto x = value(v) ? v.find('x') : std::string::npos;
      if (x == std::string::npos || !ParseNumber(std::string_view(v).substr(0, x), o.windowWidth) ||
          !ParseNumber(std::string_view(v).substr(x + 1), o.windowHeight) || o.windowWidth < 64 ||
          o.windowHeight < 64 || o.windowWidth > 16384 || o.windowHeight > 16384) {
        return fail("--size needs WIDTHxHEIGHT in pixels, each from 64 to 16384 (e.g. 720x1280)");
      }
      o.sizeGiven = true;
    } else if (arg == "--screenshot") {
      // The later checks read an empty name as no screenshot wanted, so an empty value has to be
      // stopped here.
      if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
      o.screenshotFile = v;
    } else if (arg == "--at-frame") {
      if (!value(v) || !ParseNumber(v, o.screenshotFrame) || o.screenshotFrame <= 0) {
        return fail("--at-frame needs a whole number of frames above 0");
      }
    } else if (arg == "--at-time") {
      if (!value(v) || !ParseNumber(v, o.screenshotTime) || !std::isfinite(o.screenshotTime) ||
          o.screenshotTime < 0.0) {
        return fail("--at-time needs a number of seconds of game time, 0 or more");
      }
    } else if (arg == "--debug-lines") {
      o.debugLines = true;
    } else if (arg == "--input-script") {
      if (!value(v) || v.empty()) return fail("--input-script needs a file name");
      o.inputScript = v;
    } else if (arg == "--sandbox") {
      if (!value(v) || v.empty()) return fail("--sandbox needs a sandbox settings file");
      o.sandbox = true;
      o.sandboxFile = v;
    } else if (const auto* flag = std::find_if(std::begin(kAppEventFlags), std::end(kAppEventFlags),
                                               [&](const AppEventFlag& f) { return f.name == arg; });
               flag != std::end(kAppEventFlags)) {
      // A reference to the option the matched row names: with --pause-at 1.5 it is o.pauseAt,
      // which becomes 1.5. Zero is a valid moment, but a negative one would read as not given in
      // the checks below.
      double& at = o.*(flag->at);
      if (!value(v) || !ParseNumber(v, at) || !std::isfinite(at) || at < 0.0) {
        return fail(std::string(flag->name) + " needs a number of seconds of real time, 0 or more");
      }
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--levels") {
      if (!value(v) || !ParseNumber(v, o.levels) || o.levels <= 0) {
        return fail("--levels needs a whole number of levels above 0");
      }
      levelsGiven = true;
    } else if (arg == "--mode") {
      // The same three words ParseGameMode understands; a new mode has to be added in both places,
      // and in the help text.
      if (!value(v) || (v != "both" && v != "man" && v != "girl"))
        return fail("--mode needs both, man or girl");
      o.mode = v;
    } else if (arg == "--bot") {
      if (!value(v) || (v != "good" && v != "bad")) return fail("--bot needs good or bad");
      o.bot = v;
      botGiven = true;
    } else if (arg == "--every-level") {
      o.everyLevel = true;
    } else if (arg == "--level") {
      if (!value(v) || !ParseNumber(v, o.level) || o.level <= 0) {
        return fail("--level needs a whole number from 1, an entry of the level list");
      }
    } else if (arg == "--log-level") {
      // A missing value and an unknown word both end up as an empty optional and share one
      // message.
      const auto level = value(v) ? ParseLogLevel(v) : std::nullopt;
      if (!level) return fail("--log-level needs error, warning, info or debug");
      o.logLevel = level;
    } else if (arg == "--build-levels") {
      o.buildLevels = true;
    } else {
      // Values must be separate arguments: "--frames=10" matches no branch and ends here.
      return fail("unknown option '" + arg + "'");
    }
  }
  // From here on the order of the flags no longer matters: --size before --headless is refused
  // just as it is after it. When several rules are broken, the first check in this sequence
  // supplies the message.
  if (o.headless) {
    if (!o.screenshotFile.empty()) return fail("--screenshot needs a window; leave out --headless");
    if (o.debugLines) return fail("--debug-lines needs a window; leave out --headless");
    if (o.sizeGiven) return fail("--size needs a window; leave out --headless");
  }
  if (!o.autoplay) {
    if (botGiven) return fail("--bot needs --autoplay");
    if (levelsGiven) return fail("--levels needs --autoplay");
    if (o.everyLevel) return fail("--every-level needs --autoplay");
  }
  // With no --mode the scene's own mode applies, which is not known here, so only a mode that was
  // typed and rules out both playing is refused.
  if (o.everyLevel && !o.mode.empty() && o.mode != "both") {
    return fail("--every-level needs both playing; it does nothing with --mode " + o.mode);
  }
  if (o.buildLevels) {
    if (o.autoplay) return fail("--build-levels builds the levels and quits; it cannot take --autoplay");
    if (!o.inputScript.empty())
      return fail("--build-levels builds the levels and quits; it cannot take --input-script");
    if (!o.screenshotFile.empty()) return fail("--build-levels runs headless; it cannot take --screenshot");
    if (o.level > 0) return fail("--build-levels builds every level; it cannot take --level");
    if (!o.mode.empty()) return fail("--build-levels builds every level; it cannot take --mode");
    // The loop refuses --frames 0, so a count above 0 can stand for the flag having been given;
    // --level is tested the same way.
    if (o.frames > 0) return fail("--build-levels runs no frames; it cannot take --frames");
    for (const AppEventFlag& flag : kAppEventFlags) {
      if (o.*(flag.at) >= 0.0)
        return fail("--build-levels runs no frames; it cannot take " + std::string(flag.name));
    }
  }
  if (o.resumeAt >= 0.0 && o.pauseAt < 0.0) return fail("--resume-at needs --pause-at");
  // Equal times are refused too: with --pause-at 2, a resume at 2 fails and one at 2.5 passes. The
  // check before it has already made sure that pauseAt was given.
  if (o.resumeAt >= 0.0 && o.resumeAt <= o.pauseAt) return fail("--resume-at must come after --pause-at");
  if (o.focusGainAt >= 0.0 && o.focusLossAt < 0.0) return fail("--focus-gain-at needs --focus-loss-at");
  if (o.focusGainAt >= 0.0 && o.focusGainAt <= o.focusLossAt)
    return fail("--focus-gain-at must come after --focus-loss-at");
  if (o.quitAt >= 0.0) {
    for (const AppEventFlag& flag : kAppEventFlags) {
      // The table includes --quit-at itself, which is never later than itself, and times not given
      // are negative, so neither trips the test. An event at the very moment of quitting is
      // allowed.
      if (o.*(flag.at) > o.quitAt)
        return fail(std::string(flag.name) + " comes after --quit-at; the run has ended by then");
    }
  }
  // Has to run before the default frame is filled in below; otherwise --at-time alone would look
  // as if --at-frame had been given too.
  if (o.screenshotFrame > 0 && o.screenshotTime >= 0.0)
    return fail("--at-frame and --at-time exclude each other");
  if (o.screenshotTime >= 0.0 && o.screenshotFile.empty()) return fail("--at-time needs --screenshot FILE");
  if (o.screenshotFrame > 0 && o.screenshotFile.empty()) return fail("--at-frame needs --screenshot FILE");
  // The default is set last, so that the checks above still see 0 for a frame nobody asked for. It
  // becomes 1 beside --at-time as well, so a screenshotTime of 0 or more is what marks a timed
  // capture.
  if (!o.screenshotFile.empty() && o.screenshotFrame == 0) o.screenshotFrame = 1;
  return result;
}

}  // namespace vowline::app
