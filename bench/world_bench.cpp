// Steps a world of 1,000 objects that each carry a per-frame component, and compares the cost with a
// baseline: the same 1,000 virtual Update calls from a plain vector. The ratio is what to watch;
// absolute times depend on the machine. Heap allocations per frame in steady state must stay 0.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace engine = vowline::engine;

namespace {

constexpr int kObjects = 1000;

class Spinner : public engine::Component {
 public:
  float angle = 0.0f;
  void Tick() { angle += 0.5f; }

 protected:
  void Update() override {
    Tick();
    GetTransform().SetLocalEulerAngles({0.0f, angle, 0.0f});
  }
};

class PlainSpinner {
 public:
  virtual ~PlainSpinner() = default;
  virtual void Update() {
    angle += 0.5f;
    rotation = engine::EulerToQuat({0.0f, angle, 0.0f});
  }
  float angle = 0.0f;
  glm::quat rotation{1, 0, 0, 0};
};

void BM_Baseline_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainSpinner>> spinners;
  for (int i = 0; i < kObjects; ++i) spinners.push_back(std::make_unique<PlainSpinner>());
  for (auto _ : state) {
    for (auto& s : spinners) s->Update();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Baseline_PlainVirtualLoop)->Name("World/baseline:plain_virtual_loop");

void BM_WorldStep_1000Objects(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < kObjects; ++i) world.CreateObject("spinner").AddComponent<Spinner>();
  for (int i = 0; i < 120; ++i) world.Step(1.0 / 60.0);  // settle: starts, first-frame growth
  const std::uint64_t before = engine::HeapAllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    world.Step(1.0 / 60.0);
    ++frames;
  }
  const std::uint64_t allocations = engine::HeapAllocationCount() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_WorldStep_1000Objects)->Name("World/step_1000_objects");

}  // namespace
