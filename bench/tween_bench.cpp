// Advances 1,000 running tweens per frame and compares the cost with a baseline: the same 1,000
// eased, looping lerps written by hand in a plain loop onto the same kind of transforms. The ratio
// is the price of the runner's bookkeeping (pool, handles, target checks); absolute times depend on
// the machine. Heap allocations per frame once warm must stay 0.

#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/tween/tween_runner.h"
#include "platform/tween/tweens.h"

namespace engine = vowline::engine;
namespace tween = vowline::tween;

namespace {

constexpr int kTweens = 1000;
constexpr double kFrame = 1.0 / 60.0;

float DurationOf(int i) { return 0.5f + 0.001f * static_cast<float>(i); }
glm::vec3 EndOf(int i) { return {1.0f, 2.0f, static_cast<float>(i)}; }

void BM_Baseline_HandLerps(benchmark::State& state) {
  struct Lerp {
    engine::Transform* transform;
    glm::vec3 from;
    glm::vec3 to;
    float duration;
    double elapsed;
  };
  engine::World world;
  std::vector<Lerp> lerps;
  for (int i = 0; i < kTweens; ++i) {
    lerps.push_back(
        {&world.CreateObject("item").GetTransform(), glm::vec3(0.0f), EndOf(i), DurationOf(i), 0.0});
  }
  const auto dt = static_cast<float>(kFrame);
  for (auto _ : state) {
    for (Lerp& l : lerps) {
      // Endless there-and-back with the out-quadratic ease, as the tweens below do.
      l.elapsed += dt;
      const double loop = std::floor(l.elapsed / l.duration);
      float f = static_cast<float>((l.elapsed - loop * l.duration) / l.duration);
      if (std::fmod(loop, 2.0) != 0.0) f = 1.0f - f;
      const float e = f * (2.0f - f);
      l.transform->SetLocalPosition(glm::mix(l.from, l.to, e));
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Baseline_HandLerps)->Name("Tween/baseline:hand_lerps_1000");

void Warm(engine::World& world) {
  for (int i = 0; i < 120; ++i) world.Step(kFrame);  // first steps capture the start values
}

void ReportAllocations(benchmark::State& state, std::uint64_t before, std::int64_t calls) {
  const std::uint64_t allocations = engine::HeapAllocationCount() - before;
  state.counters["allocs_per_call"] = static_cast<double>(allocations) / static_cast<double>(calls);
}

void BM_RunnerUpdate_1000Tweens(benchmark::State& state) {
  engine::World world;
  tween::TweenRunner runner(world);
  for (int i = 0; i < kTweens; ++i) {
    tween::MoveLocal(world.CreateObject("item").GetTransform(), EndOf(i), DurationOf(i))
        .SetLoops(-1, tween::LoopType::Yoyo);
  }
  Warm(world);
  const std::uint64_t before = engine::HeapAllocationCount();
  std::int64_t calls = 0;
  for (auto _ : state) {
    runner.Update();  // advances by the last frame's delta, like every frame does
    ++calls;
  }
  ReportAllocations(state, before, calls);
}
BENCHMARK(BM_RunnerUpdate_1000Tweens)->Name("Tween/update_1000_tweens");

void BM_RunnerUpdate_250SequencesOf4(benchmark::State& state) {
  engine::World world;
  tween::TweenRunner runner(world);
  for (int i = 0; i < kTweens / 4; ++i) {
    engine::Transform& t = world.CreateObject("item").GetTransform();
    tween::CreateSequence(world)
        .Append(tween::MoveLocalY(t, 100.0f, 0.5f))
        .Append(tween::PunchRotation(t, {0, 0, 30}, 1.0f, 7, 1.0f))
        .Join(tween::Scale(t, 1.3f, 0.5f))
        .Append(tween::MoveLocalY(t, 0.0f, 0.5f))
        .SetLoops(-1);
  }
  Warm(world);
  const std::uint64_t before = engine::HeapAllocationCount();
  std::int64_t calls = 0;
  for (auto _ : state) {
    runner.Update();
    ++calls;
  }
  ReportAllocations(state, before, calls);
}
BENCHMARK(BM_RunnerUpdate_250SequencesOf4)->Name("Tween/update_250_sequences_of_4");

void BM_WorldStep_1000Tweens(benchmark::State& state) {
  engine::World world;
  tween::TweenRunner runner(world);
  for (int i = 0; i < kTweens; ++i) {
    tween::MoveLocal(world.CreateObject("item").GetTransform(), EndOf(i), DurationOf(i))
        .SetLoops(-1, tween::LoopType::Yoyo);
  }
  Warm(world);
  const std::uint64_t before = engine::HeapAllocationCount();
  std::int64_t calls = 0;
  for (auto _ : state) {
    world.Step(kFrame);
    ++calls;
  }
  ReportAllocations(state, before, calls);
}
BENCHMARK(BM_WorldStep_1000Tweens)->Name("Tween/world_step_1000_tweens");

}  // namespace
