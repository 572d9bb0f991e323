// One frame of a level being played, both characters present and the first runner steering, against
// a baseline frame of the same scene waiting in the menu, and against the frame of an empty world with
// the same services (render scene on the null backend, interface, tweens): what the headless frame
// costs above the loop itself. Allocations per frame during play must be 0.

#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "app/composition.h"
#include "game/flow/game_manager.h"
#include "platform/engine/alloc_stats.h"
#include "platform/engine/input/input.h"
#include "platform/engine/preference_store.h"
#include "platform/engine/preferences.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/engine/world.h"

namespace engine = vowline::engine;

namespace {

struct PlayScene {
  std::unique_ptr<engine::PreferenceStore> preferences = engine::PreferenceStore::InMemory();
  vowline::options::OptionsPanel panel;
  engine::World world;
  vowline::app::WorldServices services{world, panel};

  PlayScene() {
    engine::Preferences::Install(preferences.get());
    vowline::app::RegisterAllTypes();
    if (auto scene = engine::Resources::LoadTemplate("Scenes/Game")) world.Instantiate(*scene);
  }
  ~PlayScene() { engine::Preferences::Install(nullptr); }

  vowline::game::GameState State() const {
    auto* game = vowline::game::GameManager::Instance();
    return game ? game->CurrentGameState() : vowline::game::GameState::None;
  }
  void Frame(float steer) {
    engine::Touch touch{0, {360.0f + steer, 400.0f}, {0, 0}, engine::TouchPhase::Moved};
    engine::Input::BeginFrame();
    engine::Input::SetTouches({&touch, 1});
    world.Step(1.0 / 60.0);
  }
  void StartPlaying() {
    for (int i = 0; i < 600 && State() != vowline::game::GameState::Menu; ++i) world.Step(1.0 / 60.0);
    // A tap on the menu's start area: down one frame, up the next, as the event system needs a click.
    for (engine::TouchPhase phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
      engine::Touch tap{0, {100.0f, 640.0f}, {0, 0}, phase};
      engine::Input::BeginFrame();
      engine::Input::SetTouches({&tap, 1});
      world.Step(1.0 / 60.0);
    }
    for (int i = 0; i < 120; ++i) Frame(0.0f);  // past the start-up of the run
  }
};

void BM_Baseline_EmptyWorldFrame(benchmark::State& state) {
  std::unique_ptr<engine::PreferenceStore> preferences = engine::PreferenceStore::InMemory();
  engine::Preferences::Install(preferences.get());
  {
    vowline::options::OptionsPanel panel;
    engine::World world;
    vowline::app::WorldServices services{world, panel};
    for (int i = 0; i < 60; ++i) world.Step(1.0 / 60.0);
    for (auto _ : state) world.Step(1.0 / 60.0);
  }
  engine::Preferences::Install(nullptr);
}
BENCHMARK(BM_Baseline_EmptyWorldFrame)->Name("Play/baseline:empty_world_frame");

void BM_Baseline_MenuFrame(benchmark::State& state) {
  PlayScene scene;
  for (int i = 0; i < 600 && scene.State() != vowline::game::GameState::Menu; ++i)
    scene.world.Step(1.0 / 60.0);
  for (auto _ : state) scene.world.Step(1.0 / 60.0);
}
BENCHMARK(BM_Baseline_MenuFrame)->Name("Play/baseline:menu_frame")->Iterations(600);

void BM_PlayFrame(benchmark::State& state) {
  PlayScene scene;
  scene.StartPlaying();
  const std::uint64_t before = engine::HeapAllocationCount();
  std::int64_t frames = 0;
  std::int64_t allocatingFrames = 0;
  for (auto _ : state) {
    const std::uint64_t frameStart = engine::HeapAllocationCount();
    scene.Frame(40.0f * std::sin(static_cast<float>(frames) * 0.05f));
    if (engine::HeapAllocationCount() != frameStart) ++allocatingFrames;
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(engine::HeapAllocationCount() - before) / static_cast<double>(frames);
  // Frames in which anything was allocated: the frames of a pick-up or a gate pass.
  state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
  state.counters["playing"] = scene.State() == vowline::game::GameState::Gameplay ? 1 : 0;
}
// A fixed count keeps the run inside the first level's own road.
BENCHMARK(BM_PlayFrame)->Name("Play/level_frame_both_characters")->Iterations(600);

}  // namespace
