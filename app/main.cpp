// The game executable: parses flags, sets up the engine services, loads the scene and runs the
// frame loop in a window or headless.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/composition.h"
#include "app/run_report.h"
#include "game/flow/level_build_check.h"
#include "platform/backends/headless/headless_loop.h"
#include "platform/backends/headless/touch_script.h"
#include "platform/backends/sdl/sdl_app.h"
#include "platform/crypto/crypto.h"
#include "platform/engine/application.h"
#include "platform/engine/file_util.h"
#include "platform/engine/log.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/preferences.h"
#include "platform/engine/random.h"
#include "platform/engine/render/render_scene.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/engine/world.h"
#include "utilities/installation_pass_phrase.h"
#include "utilities/save_manager.h"

namespace engine = vowline::engine;

namespace {

constexpr std::int64_t kDefaultHeadlessFrames = 600;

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

}  // namespace

int main(int argc, char** argv) {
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
  const bool headless = options.headless || options.buildLevels || options.autoplay;
  int exitCode = 0;
  {
    engine::World world;
    // A headless world gets no debug lines at all, so neither its game code nor its renderer pays.
    vowline::app::WorldServices services(world, optionsPanel, !headless);
    if (!headless && options.debugLines) services.Render().SetLinesShown(true);
    vowline::backends::SdlApp window;
    std::unique_ptr<vowline::backends::HeadlessInput> headlessInput;
    if (headless) {
      headlessInput = std::make_unique<vowline::backends::HeadlessInput>(world);
      if (!options.inputScript.empty()) {
        headlessInput->Play(vowline::backends::TouchScript::Load(options.inputScript));
      }
    } else {
      vowline::backends::SdlAppOptions windowOptions;
      windowOptions.width = options.windowWidth;
      windowOptions.height = options.windowHeight;
      windowOptions.sizeGiven = options.sizeGiven;
      windowOptions.maxFrames = options.frames;
      windowOptions.screenshotFile = options.screenshotFile;
      windowOptions.screenshotFrame = options.screenshotFrame > 0 ? options.screenshotFrame : 1;
      windowOptions.screenshotTime = options.screenshotTime;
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
    } else if (options.buildLevels) {
      nlohmann::json extra = nlohmann::json::object();
      const bool built = vowline::game::BuildAllLevels(world, extra);
      if (!built) exitCode = 1;
      if (!options.reportFile.empty() &&
          !WriteReport(options.reportFile, {}, seed, services.HeadlessBackend().Stats(),
                       {{"levels_built", extra.value("levels_built", nlohmann::json::array())}})) {
        exitCode = 1;
      }
    } else if (headless) {
      std::unique_ptr<vowline::app::Autoplay> bot;
      if (options.autoplay) {
        vowline::app::AutoplaySettings play;
        play.levels = options.levels;
        play.mode = vowline::app::ParseGameMode(options.mode);
        play.style = vowline::app::ParseBotStyle(options.bot).value_or(vowline::app::BotStyle::Good);
        play.everyLevel = options.everyLevel;
        bot = std::make_unique<vowline::app::Autoplay>(world, *headlessInput, play);
      }
      vowline::backends::HeadlessLoopSettings settings;
      settings.step = options.step;
      // A bot plays until its levels are done; the cap only stops a run whose game never ends one.
      const std::int64_t botCap = static_cast<std::int64_t>(options.levels) * 60 * 60 * 5;
      settings.maxFrames = options.frames > 0 ? options.frames : bot ? botCap : kDefaultHeadlessFrames;
      vowline::app::RunRecorder recorder(world);
      settings.afterFrame = [&](const vowline::backends::HeadlessFrameSample& frame) {
        recorder.AfterFrame(frame.ms, frame.allocations, services.HeadlessBackend().Stats().drawCalls);
      };
      const auto stats = vowline::backends::RunHeadless(world, settings);
      world.SendApplicationQuit();
      nlohmann::json extra = nlohmann::json::object();
      recorder.AddTo(extra);
      if (bot) {
        extra["levels"] = bot->Report();
        if (!bot->Done()) {
          engine::Log::Error("The bot played " + std::to_string(bot->Played().size()) + " of " +
                             std::to_string(options.levels) + " levels before the run stopped");
          exitCode = 1;
        }
      }
      bot.reset();
      if (!options.reportFile.empty() &&
          !WriteReport(options.reportFile, stats, seed, services.HeadlessBackend().Stats(), extra)) {
        exitCode = 1;
      }
    } else {
      exitCode = window.Run(world);
      world.SendApplicationQuit();
    }
    headlessInput.reset();
    window.Shutdown();
  }
  engine::Preferences::Install(nullptr);
  return exitCode;
}
