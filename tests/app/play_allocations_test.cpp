// A level of the whole game scene played by the bot: once the level is built, the game's own work in
// the frames in which a character picks an item up or walks through a gate, and in the frame after each
// (where the shown collect effect starts), allocates nothing. The render pass is left out: the interface
// grows its text layouts and meshes the first time a longer text shows, which is the renderer's to
// answer for. Both play, so the man's gates dress the wedding road with its props as well.
//
// The fixture has no log capture: a capture copies every line, which is the test's doing, not the
// game's. A counting sink reads the lines in place.

#include <cstdint>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/composition.h"
#include "app/sandbox_run.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_save_data.h"
#include "platform/backends/headless/headless_loop.h"
#include "platform/engine/alloc_stats.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/preferences.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/engine/time.h"
#include "tests/support/test_world.h"

namespace vowline::app {
namespace {

// Counts the pick-up and gate lines of the running frame.
struct EventLines {
  int pickUps = 0;
  int gates = 0;
  int errors = 0;
  int cooldownRefusals = 0;
  int cooldownSet = 0;
};

class PlayAllocations : public ::testing::Test {
 protected:
  PlayAllocations() : preferences(engine::PreferenceStore::InMemory()) {
    engine::Log::SetStderrThreshold(engine::LogSeverity::Warning);
    engine::Application::ResetForTests();
    engine::Application::SetPersistentDataPath(data.Path());
    engine::Preferences::Install(preferences.get());
    engine::Random::Seed(12345);
    RegisterAllTypes();
    world = std::make_unique<engine::World>();
    // Around the renderer's hooks: added before the services and after them.
    world->AddPhaseHook(engine::FramePhase::Render, [this] { renderStart = engine::HeapAllocationCount(); });
    services = std::make_unique<WorldServices>(*world, panel);
    world->AddPhaseHook(engine::FramePhase::Render, [this] { renderEnd = engine::HeapAllocationCount(); });
    input = std::make_unique<backends::HeadlessInput>(*world);
    _sink = engine::Log::AddSink([this](engine::LogSeverity severity, std::string_view line) {
      if (line.starts_with("Item Collected -> ")) ++lines.pickUps;
      if (line.starts_with("Passed from gate -> ")) ++lines.gates;
      if (severity >= engine::LogSeverity::Error) ++lines.errors;
      if (line.find("Interstitial cooldown not finished.") != std::string_view::npos)
        ++lines.cooldownRefusals;
      if (line.find("Interstitial cooldown set to 100") != std::string_view::npos) ++lines.cooldownSet;
    });
  }
  ~PlayAllocations() override {
    engine::Log::RemoveSink(_sink);
    bot.reset();
    sandbox.reset();
    input.reset();
    services.reset();
    world.reset();
    engine::Application::ResetForTests();
    engine::Preferences::Install(nullptr);
  }

  testing::TempDir data;
  std::unique_ptr<engine::PreferenceStore> preferences;
  options::OptionsPanel panel;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<WorldServices> services;
  std::unique_ptr<backends::HeadlessInput> input;
  std::unique_ptr<Autoplay> bot;
  std::unique_ptr<SandboxRun> sandbox;

  // The bot on `play`, from level 1, in the game scene as the game loads it.
  bool StartGame(const AutoplaySettings& play) {
    bot = std::make_unique<Autoplay>(*world, *input, play);
    game::LevelSaveData::SetLevel(1);
    services->BeforeFirstSceneLoad();
    auto scene = engine::Resources::LoadTemplate("Scenes/Game");
    return scene && world->Instantiate(*scene) != nullptr;
  }
  static bool Playing() {
    const auto* game = game::GameManager::Instance();
    return game && game->CurrentGameState() == game::GameState::Gameplay;
  }
  EventLines lines;
  std::uint64_t renderStart = 0;
  std::uint64_t renderEnd = 0;

 private:
  int _sink = 0;
};

TEST_F(PlayAllocations, PickUpAndGateFramesAllocateNothing) {
  AutoplaySettings play;
  play.levels = 1;
  play.mode = game::GameManager::GameMode::BothPlaying;
  ASSERT_TRUE(StartGame(play));
  // Frames that began and ended in play, with what they logged and allocated.
  int pickUps = 0;
  int gates = 0;
  std::set<std::int64_t> allocatingEventFrames;
  bool lastHadEvent = false;
  bool wasPlaying = false;
  std::uint64_t before = 0;
  EventLines seen;
  backends::HeadlessLoopSettings settings;
  settings.step = 1.0 / 30.0;  // as the autoplay runs; items and gates stand far enough apart for it
  settings.maxFrames = 30 * 60 * 3;
  backends::RunHeadless(*world, settings, [&] {
    // Called before each frame: the frame just stepped is judged here.
    if (wasPlaying && Playing()) {
      const bool event = lines.pickUps != seen.pickUps || lines.gates != seen.gates;
      pickUps += lines.pickUps - seen.pickUps;
      gates += lines.gates - seen.gates;
      const std::uint64_t game = (renderStart - before) + (engine::HeapAllocationCount() - renderEnd);
      if ((event || lastHadEvent) && game != 0) allocatingEventFrames.insert(engine::Time::frameCount());
      lastHadEvent = event;
    } else {
      lastHadEvent = false;
    }
    wasPlaying = Playing();
    seen = lines;
    before = engine::HeapAllocationCount();
    return false;
  });

  ASSERT_TRUE(bot->Done()) << "the level did not end";
  EXPECT_EQ(lines.errors, 0);
  EXPECT_GT(pickUps, 5);
  EXPECT_GT(gates, 0);
  EXPECT_TRUE(allocatingEventFrames.empty())
      << allocatingEventFrames.size() << " allocating frames, the first " << *allocatingEventFrames.begin()
      << " last " << *allocatingEventFrames.rbegin();
}

// Four levels against the service sandbox, every ad format filling: the banner is up and the
// full-screen ads loaded through play. The interstitial after each success keeps to its cooldown,
// here the sandbox's remote value of 100 s (longer than a level), counted from the start and from the
// last close: refused after the first level, shown after the second, refused after the third (the
// fourth's success ends the run). The game stands still under the ad and runs at its own scale
// again once it is gone; play frames allocate nothing with the ads loaded and the banner up.
TEST_F(PlayAllocations, WithSandboxAdsTheInterstitialKeepsItsCooldownAndPlayStaysAllocationFree) {
  const auto settingsFile = data.Path() / "sandbox.json";
  std::ofstream(settingsFile) << R"({"applovinMax": {"banner": {"fillRate": 1},
      "interstitial": {"fillRate": 1}, "rewarded": {"fillRate": 1}},
      "firebaseRemoteConfig": {"values": {"InterstitialCooldown": 100}}})";
  sandbox = std::make_unique<SandboxRun>(*world, settingsFile, data.Path());
  AutoplaySettings play;
  play.levels = 4;
  ASSERT_TRUE(StartGame(play));
  std::vector<std::int64_t> allocatingPlayFrames;
  int playFrames = 0;
  int heldFrames = 0;
  int holds = 0;
  bool wasHeld = false;
  bool wasPlaying = false;
  std::vector<float> scalesWithoutAd;
  std::uint64_t before = 0;
  backends::HeadlessLoopSettings settings;
  settings.step = 1.0 / 30.0;
  settings.maxFrames = 30 * 60 * 8;
  backends::RunHeadless(*world, settings, [&] {
    const bool held = engine::Time::IsTimeScaleHeld();
    holds += held && !wasHeld;
    heldFrames += held;
    if (!held && engine::Time::timeScale() != 1.0f) scalesWithoutAd.push_back(engine::Time::timeScale());
    wasHeld = held;
    if (wasPlaying && Playing()) {
      ++playFrames;
      const std::uint64_t game = (renderStart - before) + (engine::HeapAllocationCount() - renderEnd);
      if (game != 0) allocatingPlayFrames.push_back(engine::Time::frameCount());
    }
    wasPlaying = Playing();
    before = engine::HeapAllocationCount();
    return false;
  });

  ASSERT_TRUE(bot->Done()) << "the levels did not end";
  EXPECT_EQ(lines.errors, 0);
  EXPECT_EQ(lines.cooldownSet, 1) << "the remote cooldown was not applied";

  // The sandbox's record of the interstitials it was asked for and what became of each.
  int shows = 0, displayed = 0, hidden = 0;
  std::ifstream eventsFile(data.Path() / "sandbox-events.jsonl");
  for (std::string text; std::getline(eventsFile, text);) {
    const auto line = nlohmann::json::parse(text, nullptr, false);
    if (!line.is_object() || line.value("op", "") != "ShowInterstitial") continue;
    if (!line.contains("result")) {
      ++shows;
      continue;
    }
    const std::string event = line["result"].value("event", "");
    displayed += event == "Displayed";
    hidden += event == "Hidden";
  }
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(displayed, 1);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(lines.cooldownRefusals, 2);
  EXPECT_EQ(holds, 1) << "the game should stand still under the displayed interstitial";
  EXPECT_GE(heldFrames, 25);  // the ad's second on screen, at 30 frames a second
  EXPECT_TRUE(scalesWithoutAd.empty()) << "time scale " << scalesWithoutAd.front() << " with no ad open";
  EXPECT_FALSE(engine::Time::IsTimeScaleHeld());

  EXPECT_GT(playFrames, 4 * 1000);
  EXPECT_TRUE(allocatingPlayFrames.empty())
      << allocatingPlayFrames.size() << " of " << playFrames << " play frames allocate, the first "
      << allocatingPlayFrames.front();
}

}  // namespace
}  // namespace vowline::app
