// The per-frame cost of moving along a road: one travel plus one evaluate on a built path, against
// a baseline of one Catmull-Rom segment evaluated by hand (the least any curve lookup can cost).
// Projection and a road mesh rebuild are measured for scale. The ratios are what to watch;
// allocations per call after a warm-up must stay 0.

#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/world.h"
#include "platform/spline/spline.h"

namespace engine = vowline::engine;
namespace spline = vowline::spline;

namespace {

// A winding, climbing road of 12 points, about 120 units long.
spline::SplinePath& MakeRoad(engine::World& world) {
  spline::SplinePath& path = world.CreateObject("Road").AddComponent<spline::SplinePath>();
  for (int i = 0; i < 12; ++i) {
    const float z = 10.0f * static_cast<float>(i);
    path.points.push_back({{6.0f * std::sin(0.7f * static_cast<float>(i)), 0.3f * static_cast<float>(i), z}});
  }
  path.Rebuild();
  return path;
}

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
  const std::uint64_t allocations = engine::HeapAllocationCount() - before;
  state.counters["allocs_per_call"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

void BM_Baseline_CatmullRomSegment(benchmark::State& state) {
  const glm::vec3 p0(0, 0, 0), p1(1, 0, 3), p2(4, 1, 6), p3(4.5f, 1, 7);
  float u = 0.0f;
  for (auto _ : state) {
    u += 0.013f;
    if (u > 1.0f) u -= 1.0f;
    const float u2 = u * u, u3 = u2 * u;
    const glm::vec3 p = 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                                (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_Baseline_CatmullRomSegment)->Name("Spline/baseline:catmull_rom_segment");

void BM_TravelAndEvaluate(benchmark::State& state) {
  engine::World world;
  spline::SplinePath& path = MakeRoad(world);
  const float length = path.CalculateLength();
  float travelled = 0.0f;
  for (int i = 0; i < 100; ++i) benchmark::DoNotOptimize(path.Evaluate(path.Travel(0.0, 0.5f * i)));
  const std::uint64_t before = engine::HeapAllocationCount();
  for (auto _ : state) {
    travelled += 0.0667f;  // 4 units a second at 60 frames a second
    if (travelled > length) travelled = 0.0f;
    float moved = 0.0f;
    const spline::SplineSample s = path.Evaluate(path.Travel(0.0, travelled, moved));
    benchmark::DoNotOptimize(s);
    benchmark::DoNotOptimize(moved);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_TravelAndEvaluate)->Name("Spline/travel_and_evaluate");

void BM_Project(benchmark::State& state) {
  engine::World world;
  spline::SplinePath& path = MakeRoad(world);
  benchmark::DoNotOptimize(path.Project({0, 0, 0}));
  float z = 0.0f;
  const std::uint64_t before = engine::HeapAllocationCount();
  for (auto _ : state) {
    z = z > 110.0f ? 0.0f : z + 0.37f;
    benchmark::DoNotOptimize(path.Project({2.0f, 1.0f, z}));
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_Project)->Name("Spline/project");

void BM_RoadMeshRebuild(benchmark::State& state) {
  engine::World world;
  spline::SplinePath& path = MakeRoad(world);
  spline::SplineMesh& mesh = path.GetObject().AddComponent<spline::SplineMesh>();
  spline::SplineMeshChannel channel;
  channel.meshes.push_back({});
  channel.meshes[0].section = spline::MakeRoadSection(5.0f, 0.4f, 0.15f);
  channel.uvOverride = spline::UVOverride::TileV;
  mesh.channels.push_back(channel);
  for (int i = 0; i < 3; ++i) mesh.Rebuild();
  state.counters["vertices"] = static_cast<double>(mesh.GetMesh().VertexCount());
  const std::uint64_t before = engine::HeapAllocationCount();
  for (auto _ : state) {
    mesh.Rebuild();
    benchmark::DoNotOptimize(mesh.GetMesh().positions.data());
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_RoadMeshRebuild)->Name("Spline/road_mesh_rebuild")->Unit(benchmark::kMicrosecond);

}  // namespace
