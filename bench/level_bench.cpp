// Building a level from the shipped content: every one of the 20 levels in turn, as the level
// manager builds it between two gameplays, against a baseline of copying one road piece. A level
// is built while the menu shows, so its worst build must fit in a frame at 120 Hz (8.3 ms); the
// counters give the mean over all builds, the worst level's mean and which level that is, and the
// slowest single build.
//
// Reads the content folder ($VOWLINE_CONTENT, or `content` beside the executable).

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/composition.h"
#include "game/flow/catalogues.h"
#include "game/flow/level.h"
#include "game/flow/level_manager.h"
#include "platform/engine/alloc_stats.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/engine/world.h"

namespace engine = vowline::engine;
namespace game = vowline::game;

namespace {

void RegisterTypes() { vowline::app::RegisterAllTypes(); }

// The game scene, as the game runs it: the level system with the catalogues and managers its items
// and gates need.
game::LevelManager* LoadLevelSystem(engine::World& world, benchmark::State& state) {
  auto scene = engine::Resources::LoadTemplate("Scenes/Game");
  engine::Object* root = scene ? world.Instantiate(*scene) : nullptr;
  auto* manager = root ? root->GetComponentInChildren<game::LevelManager>(true) : nullptr;
  if (!manager || manager->levelData.empty()) {
    state.SkipWithError("no level system in the content folder (set VOWLINE_CONTENT)");
    return nullptr;
  }
  return manager;
}

void BM_Baseline_InstantiateRoadPiece(benchmark::State& state) {
  RegisterTypes();
  engine::World world;
  if (!LoadLevelSystem(world, state)) return;
  auto piece = game::StageSaveHandler::FindPart("MS30");
  if (!piece) {
    state.SkipWithError("no piece MS30 in the stage catalogue");
    return;
  }
  for (int i = 0; i < 10; ++i) world.DestroyImmediate(*world.Instantiate(*piece));
  const std::uint64_t before = engine::HeapAllocationCount();
  for (auto _ : state) {
    engine::Object* copy = world.Instantiate(*piece);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    world.DestroyImmediate(*copy);
    state.ResumeTiming();
  }
  state.counters["allocs_per_call"] =
      static_cast<double>(engine::HeapAllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Baseline_InstantiateRoadPiece)
    ->Name("Level/baseline:instantiate_road_piece")
    ->Unit(benchmark::kMicrosecond);

void BM_BuildEachLevel(benchmark::State& state) {
  RegisterTypes();
  engine::World world;
  game::LevelManager* manager = LoadLevelSystem(world, state);
  if (!manager) return;
  const int count = static_cast<int>(manager->levelData.size());
  // One round first, so every template and material is loaded as it is after the first level.
  for (int i = 0; i < count; ++i) {
    manager->currentLevelIndex = i;
    // As a rebuild in play: the old level is let go in the frame the next one is built and removed at
    // that frame's end, so what both use stays loaded.
    manager->DestroyLevel();
    manager->CreateLevelRuntime();
    world.Step(1.0 / 60.0);
  }
  std::vector<double> perLevel(static_cast<std::size_t>(count), 0.0);
  std::vector<int> perLevelBuilds(static_cast<std::size_t>(count), 0);
  double total = 0.0;
  double slowest = 0.0;
  std::int64_t builds = 0;
  std::uint64_t allocations = 0;
  int next = 0;
  for (auto _ : state) {
    manager->currentLevelIndex = next;
    manager->DestroyLevel();
    const std::uint64_t allocationsBefore = engine::HeapAllocationCount();
    const auto start = std::chrono::steady_clock::now();
    manager->CreateLevelRuntime();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    allocations += engine::HeapAllocationCount() - allocationsBefore;
    state.PauseTiming();
    if (!manager->activeLevel) {
      state.SkipWithError("a level did not build");
      break;
    }
    perLevel[static_cast<std::size_t>(next)] += ms;
    ++perLevelBuilds[static_cast<std::size_t>(next)];
    slowest = std::max(slowest, ms);
    total += ms;
    ++builds;
    world.Step(1.0 / 60.0);
    next = (next + 1) % count;
    // As in play, the next level's pieces are compiled on the end screens, before its build.
    manager->currentLevelIndex = next;
    manager->PrepareLevelTemplates();
    state.ResumeTiming();
  }
  if (builds == 0) return;
  // The worst level by its mean build, so one preempted build does not pass for a slow level.
  for (std::size_t i = 0; i < perLevel.size(); ++i) perLevel[i] /= std::max(perLevelBuilds[i], 1);
  const auto worstLevel = std::max_element(perLevel.begin(), perLevel.end());
  state.counters["mean_ms"] = total / static_cast<double>(builds);
  state.counters["worst_ms"] = *worstLevel;
  state.counters["worst_level"] = static_cast<double>(worstLevel - perLevel.begin() + 1);
  state.counters["slowest_single_ms"] = slowest;
  state.counters["allocs_per_call"] = static_cast<double>(allocations) / static_cast<double>(builds);
  // Each level's own mean, so a change can be judged level by level and not only by the worst one.
  for (std::size_t i = 0; i < perLevel.size(); ++i) {
    const std::string label = (i < 9 ? "L0" : "L") + std::to_string(i + 1) + "_ms";
    state.counters[label] = perLevel[i];
  }
}
BENCHMARK(BM_BuildEachLevel)->Name("Level/build_each_level")->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
