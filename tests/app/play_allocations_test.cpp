// A level of the whole game scene played by the bot: once the level is built, the game's own work in
// the frames in which a character picks an item up or walks through a gate, and in the frame after each
// (where the shown collect effect starts), allocates nothing. The render pass is left out: the interface
// grows its text layouts and meshes the first time a longer text shows, which is the renderer's to
// answer for. Both play, so the man's gates dress the wedding road with its props as well.
//
// The fixture has no log capture: a capture copies every line, which is the test's doing, not the
// game's. A counting sink reads the lines in place.

#include <cstdint>
#include <memory>
#include <set>
#include <string_view>

#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/composition.h"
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
    });
  }
  ~PlayAllocations() override {
    engine::Log::RemoveSink(_sink);
    bot.reset();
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
  bot = std::make_unique<Autoplay>(*world, *input, play);
  game::LevelSaveData::SetLevel(1);
  services->BeforeFirstSceneLoad();
  auto scene = engine::Resources::LoadTemplate("Scenes/Game");
  ASSERT_TRUE(scene);
  ASSERT_NE(world->Instantiate(*scene), nullptr);

  const auto playing = [] {
    const auto* game = game::GameManager::Instance();
    return game && game->CurrentGameState() == game::GameState::Gameplay;
  };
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
    if (wasPlaying && playing()) {
      const bool event = lines.pickUps != seen.pickUps || lines.gates != seen.gates;
      pickUps += lines.pickUps - seen.pickUps;
      gates += lines.gates - seen.gates;
      const std::uint64_t game = (renderStart - before) + (engine::HeapAllocationCount() - renderEnd);
      if ((event || lastHadEvent) && game != 0) allocatingEventFrames.insert(engine::Time::frameCount());
      lastHadEvent = event;
    } else {
      lastHadEvent = false;
    }
    wasPlaying = playing();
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

}  // namespace
}  // namespace vowline::app
