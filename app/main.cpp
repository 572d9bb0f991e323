// The game executable: parses flags, sets up the engine services, loads the scene and runs the
// frame loop in a window or headless.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/composition.h"
#include "app/run_report.h"
#include "app/sandbox_run.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_build_check.h"
#include "game/flow/level_manager.h"
#include "platform/backends/headless/headless_loop.h"
#include "platform/backends/headless/touch_script.h"
#include "platform/backends/sdl/sdl_app.h"
#include "platform/crypto/crypto.h"
#include "platform/engine/alloc_stats.h"
#include "platform/engine/application.h"
#include "platform/engine/file_util.h"
#include "platform/engine/log.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/preferences.h"
#include "platform/engine/random.h"
#include "platform/engine/render/render_scene.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/notifications/notification_banner.h"
#include "utilities/installation_pass_phrase.h"
#include "utilities/save_manager.h"

namespace engine = vowline::engine;

namespace {

// Applies only when no frame count is given and no bot plays.
constexpr std::int64_t kDefaultHeadlessFrames = 600;

// Takes report by value and adds the run's figures to it, so the caller's own keys, such as
// "levels", end up in the same object. If a key appears in both, the figure from here replaces the
// caller's. A failed write is logged here; the caller only has to turn false into exit code 1.
bool WriteReport(const std::filesystem::path& file, const vowline::backends::HeadlessRunStats& stats,
                 std::uint64_t seed, const engine::RenderStats& render, nlohmann::json report) {
  report.update({
      {"frames", stats.frames},
      {"game_time_s", stats.gameTimeSeconds},
      {"wall_time_s", stats.wallTimeSeconds},
      {"frame_ms_mean", stats.frameMsMean},
      {"frame_ms_max", stats.frameMsMax},
      {"allocations_per_frame", stats.allocationsPerFrame},
      {"seed", seed},
      {"draw_calls", render.drawCalls},
      {"triangles", render.triangles},
  });
  std::string error;
  if (!engine::WriteFileAtomically(file, report.dump(2) + "\n", error)) {
    engine::Log::Error("Could not write the report: " + error);
    return false;
  }
  return true;
}

// A usage error: one line, exit code 2.
int UsageError(const std::string& line) {
  std::fprintf(stderr, "vowline: %s\n", line.c_str());
  return 2;
}

// Release consoles show what needs attention; dev builds show the game's progress as well.
#ifdef NDEBUG
constexpr engine::LogSeverity kDefaultLogLevel = engine::LogSeverity::Warning;
#else
constexpr engine::LogSeverity kDefaultLogLevel = engine::LogSeverity::Info;
#endif

// Frame times, allocations and draw calls of a window run, measured from one drawn frame to the
// next, so they cover the whole frame: events, step, drawing and showing.
struct WindowFrameMeter {
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  std::uint64_t lastAllocations = engine::HeapAllocationCount();
  vowline::backends::RunStatsTally tally;

  std::pair<double, std::uint64_t> Frame() {
    const auto now = Clock::now();
    const std::uint64_t allocations = engine::HeapAllocationCount();
    const double ms = std::chrono::duration<double, std::milli>(now - last).count();
    const std::uint64_t made = allocations - lastAllocations;
    last = now;
    lastAllocations = allocations;
    tally.Add(ms, made);
    return {ms, made};
  }
  vowline::backends::HeadlessRunStats Finish() const { return tally.Finish(); }
};

// What the command line changes in the loaded scene before its first frame: the starting mode and
// a level played in place of the stored one. False, with exit code 2 and one line, when the scene
// cannot do what was asked.
bool StartWith(engine::World& world, const vowline::app::Options& options, int& exitCode) {
  namespace game = vowline::game;
  if (!options.mode.empty()) {
    if (auto* manager = world.FindObjectOfType<game::GameManager>(true)) {
      manager->gameMode = vowline::app::ParseGameMode(options.mode).value_or(manager->gameMode);
    } else {
      exitCode =
          UsageError("--mode " + options.mode + ": the scene " + options.scene + " has no game manager");
      return false;
    }
  }
  if (options.level > 0) {
    auto* levels = world.FindObjectOfType<game::LevelManager>(true);
    if (!levels) {
      exitCode = UsageError("--level: the scene " + options.scene + " has no level list");
      return false;
    }
    if (!levels->CreateTempLevel(options.level)) {
      exitCode = UsageError("--level " + std::to_string(options.level) + ": the level list has " +
                            std::to_string(levels->levelData.size()) + " levels");
      return false;
    }
  }
  return true;
}

// --pause-at and its siblings, on the run's clock.
vowline::backends::AppEventTimeline AppEventsOf(const vowline::app::Options& options) {
  using vowline::backends::AppEvent;
  vowline::backends::AppEventTimeline timeline;
  const std::pair<double, AppEvent> flags[] = {{options.pauseAt, AppEvent::Pause},
                                               {options.resumeAt, AppEvent::Resume},
                                               {options.focusLossAt, AppEvent::FocusLoss},
                                               {options.focusGainAt, AppEvent::FocusGain},
                                               {options.quitAt, AppEvent::Quit}};
  for (const auto& [at, event] : flags) {
    if (at >= 0.0) timeline.At(at, event);
  }
  return timeline;
}

vowline::backends::HeadlessRunStats RunHeadlessWith(engine::World& world,
                                                    const vowline::app::Options& options, bool bot,
                                                    vowline::app::RunRecorder& recorder,
                                                    vowline::app::WorldServices& services,
                                                    vowline::backends::AppEventTimeline& appEvents) {
  vowline::backends::HeadlessLoopSettings settings;
  settings.beforeFrame = [&](double runSeconds) { appEvents.Play(runSeconds, world); };
  settings.step = options.step;
  // A bot plays until its levels are done; the cap only stops a run whose game never ends one.
  const std::int64_t botCap = static_cast<std::int64_t>(options.levels) * 60 * 60 * 5;
  settings.maxFrames = options.frames > 0 ? options.frames : bot ? botCap : kDefaultHeadlessFrames;
  settings.afterFrame = [&](const vowline::backends::HeadlessFrameSample& frame) {
    recorder.AfterFrame(frame.ms, frame.allocations, services.HeadlessBackend().Stats().drawCalls);
  };
  return vowline::backends::RunHeadless(world, settings);
}

}  // namespace

int main(int argc, char** argv) {
  // The zero of first_frame_ms: everything the game does before its first frame counts.
  const auto startedAt = std::chrono::steady_clock::now();
  const auto parsed = vowline::app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "vowline: %s\nTry 'vowline --help' for the list of options.\n",
                 parsed.error.c_str());
    return 2;
  }
  const vowline::app::Options& options = parsed.options;
  if (options.help) {
    std::cout << vowline::app::UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << engine::Application::productName << ' ' << engine::Application::version() << '\n';
    return 0;
  }
  {
    std::optional<engine::LogSeverity> level = options.logLevel;
    if (const char* variable = std::getenv("VOWLINE_LOG_LEVEL"); !level && variable && *variable) {
      level = vowline::app::ParseLogLevel(variable);
      if (!level) {
        return UsageError(std::string("VOWLINE_LOG_LEVEL is '") + variable +
                          "'; it needs error, warning, info or debug");
      }
    }
    engine::Log::SetStderrThreshold(level.value_or(kDefaultLogLevel));
  }
  // Files and folders named on the command line are checked here, before anything is loaded, so a
  // typo is one line and exit code 2 rather than a run that goes on without them.
  if (!options.contentDir.empty()) {
    std::error_code error;
    if (!std::filesystem::is_directory(options.contentDir, error)) {
      return UsageError("--content " + options.contentDir.string() + ": there is no such folder");
    }
  } else if (std::error_code error;
             !std::filesystem::is_directory(engine::Resources::DefaultContentRoot(), error)) {
    const char* variable = std::getenv("VOWLINE_CONTENT");
    return UsageError("there is no content folder at " + engine::Resources::DefaultContentRoot().string() +
                      (variable && *variable ? " (from VOWLINE_CONTENT)" : "") +
                      "; name one with --content DIR");
  }
  if (!options.inputScript.empty()) {
    std::error_code error;
    const std::string name = options.inputScript.string();
    if (!std::filesystem::exists(options.inputScript, error)) {
      return UsageError("--input-script " + name + ": there is no such file");
    }
    if (std::filesystem::is_directory(options.inputScript, error) || !std::ifstream(options.inputScript)) {
      return UsageError("--input-script " + name + ": the file cannot be read");
    }
  }

  const std::uint64_t seed =
      options.seed ? *options.seed
                   : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  engine::Random::Seed(seed);
  engine::Application::SetPlatform(options.platform);
  if (!engine::Application::SetPersistentDataPath(
          options.dataDir.empty() ? engine::Application::DefaultPersistentDataPath() : options.dataDir)) {
    return 1;
  }
  engine::Resources::SetContentRoot(options.contentDir.empty() ? engine::Resources::DefaultContentRoot()
                                                               : options.contentDir);
  auto preferences = engine::PreferenceStore::Open(engine::Application::persistentDataPath() / "prefs.db");
  engine::Preferences::Install(preferences.get());

  vowline::app::RegisterAllTypes();
  // Save files need a pass phrase; it is a setting of the installation, never part of the game.
  {
    std::optional<std::string_view> variable;
    if (const char* value = std::getenv(vowline::utilities::kSavePassPhraseVariable)) variable = value;
    std::string phrase =
        vowline::utilities::SavePassPhraseForGame(variable, engine::Application::persistentDataPath());
    vowline::utilities::SaveManager::SetPassPhrase(phrase);
    vowline::crypto::Cleanse(phrase.data(), phrase.size());
  }
  vowline::options::OptionsPanel optionsPanel;

  // Building the level list needs no window.
  const bool headless = options.headless || options.buildLevels;
  // Nothing is ever drawn for real there: images are known by their size alone.
  if (headless) engine::Texture::SetPixelsKept(false);
  int exitCode = 0;
  {
    engine::World world;
    // A headless world gets no debug lines at all, so neither its game code nor its renderer pays.
    vowline::app::WorldServices services(world, optionsPanel, !headless);
    // In a window the device shows a notification that comes due during play as a banner.
    std::unique_ptr<vowline::notifications::NotificationBanners> banners;
    if (!headless) banners = std::make_unique<vowline::notifications::NotificationBanners>(world);
    std::unique_ptr<vowline::app::SandboxRun> sandbox;
    if (options.sandbox) {
      sandbox = std::make_unique<vowline::app::SandboxRun>(
          world, options.sandboxFile, engine::Application::persistentDataPath(), !headless);
    }
    if (!headless && options.debugLines) services.Render().SetLinesShown(true);
    vowline::backends::SdlApp window;
    // Headless, scripts and the bot play into the world's Input step; in a window they join the
    // window's own input, frame by frame.
    std::unique_ptr<vowline::backends::HeadlessInput> headlessInput;
    vowline::backends::ScriptPlayer windowScript;
    vowline::backends::ScriptPlayer* scripted = &windowScript;
    if (headless) {
      headlessInput = std::make_unique<vowline::backends::HeadlessInput>(world);
      scripted = headlessInput.get();
    }
    if (!options.inputScript.empty())
      scripted->Play(vowline::backends::TouchScript::Load(options.inputScript));
    vowline::app::RunRecorder recorder(world, startedAt);
    WindowFrameMeter meter;
    auto appEvents = AppEventsOf(options);
    if (!headless) {
      vowline::backends::SdlAppOptions windowOptions;
      windowOptions.width = options.windowWidth;
      windowOptions.height = options.windowHeight;
      windowOptions.sizeGiven = options.sizeGiven;
      windowOptions.maxFrames = options.frames;
      if (options.stepGiven) windowOptions.fixedStep = options.step;
      windowOptions.screenshotFile = options.screenshotFile;
      windowOptions.screenshotFrame = options.screenshotFrame > 0 ? options.screenshotFrame : 1;
      windowOptions.screenshotTime = options.screenshotTime;
      windowOptions.beforeFrame = [&](double runSeconds) {
        appEvents.Play(runSeconds, world);
        windowScript.PlayAppEvents(world);
      };
      if (options.autoplay || !options.inputScript.empty()) {
        // A paused frame plays nothing: its touches and keys wait for the resume.
        windowOptions.scriptedInput = [&windowScript, &world](engine::InputFeed& feed) {
          if (!world.applicationPaused()) windowScript.PlayFrame(feed);
        };
      }
      if (!options.reportFile.empty()) {
        windowOptions.onFrame = [&](std::int64_t, bool drawn) {
          const auto [ms, allocations] = meter.Frame();
          const auto* backend = window.Backend();
          recorder.AfterFrame(ms, allocations, backend && drawn ? backend->Stats().drawCalls : 0u, drawn);
        };
      }
      if (!window.Init(windowOptions)) {
        std::fprintf(stderr,
                     "vowline: no window could be opened; use --headless to run without a display.\n");
        exitCode = 1;
      }
    }

    if (exitCode == 0) services.BeforeFirstSceneLoad();
    auto scene = exitCode == 0 ? engine::Resources::LoadTemplate(options.scene) : nullptr;
    if (exitCode != 0) {
      // The window failed; already reported.
    } else if (!scene || !world.Instantiate(*scene)) {
      engine::Log::Error("Could not load the scene " + options.scene + " from " +
                         engine::Resources::ContentRoot().string());
      exitCode = 1;
    } else if (!StartWith(world, options, exitCode)) {
      // Refused; already reported.
    } else if (options.buildLevels) {
      nlohmann::json extra = nlohmann::json::object();
      const bool built = vowline::game::BuildAllLevels(world, extra);
      if (!built) exitCode = 1;
      extra["peak_rss_mb"] = vowline::app::PeakResidentMegabytes();
      if (!options.reportFile.empty() &&
          !WriteReport(options.reportFile, {}, seed, services.HeadlessBackend().Stats(), std::move(extra))) {
        exitCode = 1;
      }
    } else {
      std::unique_ptr<vowline::app::Autoplay> bot;
      if (options.autoplay) {
        vowline::app::AutoplaySettings play;
        play.levels = options.levels;
        play.mode = vowline::app::ParseGameMode(options.mode);
        play.style = vowline::app::ParseBotStyle(options.bot).value_or(vowline::app::BotStyle::Good);
        play.everyLevel = options.everyLevel;
        play.quitWhenDone = headless;
        bot = std::make_unique<vowline::app::Autoplay>(world, *scripted, play);
      }
      vowline::backends::HeadlessRunStats stats;
      const engine::RenderStats* render = &services.HeadlessBackend().Stats();
      if (headless) {
        stats = RunHeadlessWith(world, options, bot != nullptr, recorder, services, appEvents);
      } else {
        exitCode = window.Run(world);
        stats = meter.Finish();
        if (window.Backend()) render = &window.Backend()->Stats();
      }
      world.SendApplicationQuit();
      nlohmann::json extra = nlohmann::json::object();
      recorder.AddTo(extra);
      if (bot) {
        extra["levels"] = bot->Report();
        // In a window the player or a screenshot may end the run early, and anywhere a quit (a
        // script's, --quit-at); that is no failure. A headless bot stopped by the frame cap is.
        if (!bot->Done() && headless && !engine::Application::quitRequested()) {
          engine::Log::Error("The bot played " + std::to_string(bot->Played().size()) + " of " +
                             std::to_string(options.levels) + " levels before the run stopped");
          exitCode = 1;
        }
      }
      bot.reset();
      if (!options.reportFile.empty() && !WriteReport(options.reportFile, stats, seed, *render, extra)) {
        exitCode = 1;
      }
    }
    headlessInput.reset();
    window.Shutdown();
  }
  engine::Preferences::Install(nullptr);
  return exitCode;
}
