#pragma once
// The game executable's flags. Parsing never exits the process: it returns the options or an error
// message for the caller to print.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/log.h"

namespace vowline::app {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::int64_t frames = 0;   // 0: not given
  double step = 1.0 / 60.0;  // headless always; a window only when stepGiven
  bool stepGiven = false;
  std::optional<std::uint64_t> seed;
  std::filesystem::path dataDir;     // empty: the default data folder
  std::filesystem::path contentDir;  // empty: the default content folder
  std::filesystem::path reportFile;  // empty: no report
  std::string scene = "Scenes/Game";
  engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop;
  int windowWidth = 720;  // portrait phone by default
  int windowHeight = 1280;
  bool sizeGiven = false;
  std::filesystem::path screenshotFile;  // empty: no screenshot
  std::int64_t screenshotFrame = 0;      // 0: not given
  double screenshotTime = -1.0;          // game seconds; below 0: not given
  std::filesystem::path inputScript;     // touch script, headless or windowed; empty: none
  std::filesystem::path sandboxFile;     // --sandbox: the service sandbox's settings; empty: offline
  bool sandbox = false;
  // What a phone's operating system does to the game, in seconds of real time since the run began
  // (headless: frames times the step, paused frames included); below 0: not given.
  double pauseAt = -1.0;
  double resumeAt = -1.0;
  double focusLossAt = -1.0;
  double focusGainAt = -1.0;
  double quitAt = -1.0;
  bool debugLines = false;  // windowed: debug lines shown from the start
  bool buildLevels = false;
  bool autoplay = false;
  int levels = 1;            // levels the bot plays
  std::string mode;          // empty: the scene's mode; else both, man or girl
  std::string bot = "good";  // the bot's play style: good or bad
  bool everyLevel = false;   // with both playing, the bot moves through the level list
  int level = 0;             // above 0: play this entry (from 1) of the level list, stored progress untouched
  // The console's lowest severity; nothing: VOWLINE_LOG_LEVEL, else the build's default.
  std::optional<engine::LogSeverity> logLevel;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when parsing succeeded
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
// error, warning, info or debug (the console has no finer level than info, so debug shows the same).
std::optional<engine::LogSeverity> ParseLogLevel(std::string_view text);
std::string UsageText();

}  // namespace vowline::app
