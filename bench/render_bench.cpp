// Preparing a frame of 500 props (cull, batch, shadow set-up) with the null backend, against a
// baseline that only multiplies 500 model matrices by the view-projection: the least any renderer
// does per prop. The ratio is the cost of the render scene's bookkeeping. Heap allocations per
// frame in steady state must stay 0.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/camera.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/null_render_backend.h"
#include "platform/engine/render/primitives.h"
#include "platform/engine/render/render_scene.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace engine = vowline::engine;

namespace {

// Measures the render scene at two depths over the same props: Prepare called directly, and a
// whole world step. PropScene builds the world, camera, light and props; each of the two
// benchmarks makes its own, runs ten frames to settle it, then counts allocations over the timed
// loop. The matrix baseline uses the same positions but no world.
constexpr int kProps = 500;

// A grid of 25 columns and 20 rows, with depth cycling through 30 to 36. Prop 137 gives column 12,
// row 5 and 137 % 7 = 4, so (0, -5, 34).
glm::vec3 PropPosition(int i) {
  return {float(i % 25) - 12.0f, float(i / 25 % 20) - 10.0f, 30.0f + float(i % 7)};
}

void BM_Baseline_MultiplyMatrices(benchmark::State& state) {
  std::vector<glm::mat4> models;
  for (int i = 0; i < kProps; ++i) models.push_back(glm::translate(glm::mat4(1.0f), PropPosition(i)));
  const glm::mat4 viewProjection = glm::perspective(1.0f, 0.5625f, 0.3f, 1000.0f);
  std::vector<glm::mat4> out(models.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < models.size(); ++i) out[i] = viewProjection * models[i];
    // Together these two calls make the compiler treat the products as used; without them it could
    // drop the loop's writes.
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Baseline_MultiplyMatrices)->Name("Render/baseline:multiply_500_matrices");

struct PropScene {
  engine::World world;
  engine::NullRenderBackend backend;
  // Declared after world and backend because it is built from both, and members are initialised in
  // order of declaration.
  std::unique_ptr<engine::RenderScene> scene = std::make_unique<engine::RenderScene>(world, &backend);

  PropScene() {
    world.CreateObject("Main Camera").AddComponent<engine::Camera>();
    engine::Object& sun = world.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<engine::Light>();
    std::shared_ptr<engine::Material> materials[] = {std::make_shared<engine::Material>(),
                                                     std::make_shared<engine::Material>()};
    for (int i = 0; i < kProps; ++i) {
      engine::Object& o = world.CreateObject("Prop");
      o.GetTransform().SetPosition(PropPosition(i));
      auto& r = o.AddComponent<engine::MeshRenderer>();
      // The mesh repeats every three props and the material every two, so the four pairings recur
      // every six: prop 0 is a sphere with the first material, prop 3 a sphere with the second.
      r.mesh = i % 3 == 0 ? engine::Primitives::Sphere() : engine::Primitives::Box();
      r.SetMaterial(materials[i % 2]);
    }
  }
  ~PropScene() { scene.reset(); }
};

void BM_PrepareFrame_500Props(benchmark::State& state) {
  PropScene s;
  for (int i = 0; i < 10; ++i) s.scene->Prepare(720, 1280);  // warm: the frame lists reach their size
  const std::uint64_t before = engine::HeapAllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&s.scene->Prepare(720, 1280));
    ++frames;
  }
  state.counters["allocs_per_call"] =
      static_cast<double>(engine::HeapAllocationCount() - before) / static_cast<double>(frames);
  // Read once after the loop, so it describes a single frame and is not a sum over the run.
  state.counters["batches"] = static_cast<double>(s.scene->Frame().batches.size());
}
BENCHMARK(BM_PrepareFrame_500Props)->Name("Render/prepare_500_props");

void BM_WorldFrame_500Props(benchmark::State& state) {
  PropScene s;
  for (int i = 0; i < 10; ++i) s.world.Step(1.0 / 60.0);
  const std::uint64_t before = engine::HeapAllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    // No direct Prepare here, so the time covers everything the world does in a step.
    s.world.Step(1.0 / 60.0);
    ++frames;
  }
  state.counters["allocs_per_call"] =
      static_cast<double>(engine::HeapAllocationCount() - before) / static_cast<double>(frames);
  state.counters["draw_calls"] = static_cast<double>(s.backend.Stats().drawCalls);
}
BENCHMARK(BM_WorldFrame_500Props)->Name("Render/world_frame_500_props");

}  // namespace
