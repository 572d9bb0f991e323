// An overlap query among 500 colliders, against a baseline of the same number of plain
// sphere-distance checks over a packed array.

#include <array>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/physics.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"

namespace engine = vowline::engine;

namespace {

// Lays colliders out in a fixed grid and looks for those near one point, once through the physics
// world and once in a bare loop. Place and the probe are the same for both, but only the engine
// query filters by layer.
constexpr int kColliders = 500;

// Item 252 gives 252 % 5 = 2 and 252 / 5 = 50, so (0, 0, 100), exactly the probe's centre.
glm::vec3 Place(int i) {
  return {static_cast<float>(i % 5) * 2.0f - 4.0f, 0.0f, static_cast<float>(i / 5) * 2.0f};
}

void BM_Baseline_SphereDistanceLoop(benchmark::State& state) {
  std::vector<glm::vec4> spheres;
  for (int i = 0; i < kColliders; ++i) spheres.emplace_back(Place(i), 0.5f);
  const glm::vec3 probe{0.0f, 0.0f, 100.0f};
  for (auto _ : state) {
    int hits = 0;
    for (const glm::vec4& s : spheres) {
      const glm::vec3 d = glm::vec3(s) - probe;
      const float r = s.w + 1.5f;
      // Touching counts: the radii add up to 2, so item 252 and its four neighbours at distance 2
      // make 5 hits.
      hits += glm::dot(d, d) <= r * r ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_Baseline_SphereDistanceLoop)->Name("Physics/baseline:sphere_distance_loop");

void BM_OverlapSphere_500Colliders(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < kColliders; ++i) {
    engine::Object& o = world.CreateObject("item");
    // Layers 7, 8 and 9 take turns, so the timed query's mask admits 167 of the 500 colliders.
    o.SetLayer(7 + i % 3);
    o.GetTransform().SetPosition(Place(i));
    if (i % 2 == 0) {
      o.AddComponent<engine::SphereCollider>().isTrigger = true;
    } else {
      o.AddComponent<engine::BoxCollider>().isTrigger = true;
    }
  }
  std::array<engine::Collider*, 32> buffer{};
  world.Physics().OverlapSphere({0.0f, 0.0f, 100.0f}, 1.5f, buffer);  // warm up
  const std::uint64_t before = engine::HeapAllocationCount();
  std::int64_t calls = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        world.Physics().OverlapSphere({0.0f, 0.0f, 100.0f}, 1.5f, buffer, engine::LayerBit(7)));
    ++calls;
  }
  state.counters["allocs_per_call"] =
      static_cast<double>(engine::HeapAllocationCount() - before) / static_cast<double>(calls);
}
BENCHMARK(BM_OverlapSphere_500Colliders)->Name("Physics/overlap_sphere_500_colliders");

}  // namespace
