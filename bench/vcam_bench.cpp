// A frame of a world with eight runners filmed by eight damped chase cameras, the brain always in a
// blend, against a baseline of the same world with the runners and a plain camera only. The ratio
// is the camera system's share of a frame; steady-state frames must allocate nothing.

#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/camera.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/vcam/camera_brain.h"
#include "platform/vcam/virtual_camera.h"

namespace engine = vowline::engine;
namespace vcam = vowline::vcam;

namespace {

constexpr int kRunners = 8;

class Runner : public engine::Component {
 protected:
  void Update() override {
    engine::Transform& t = GetTransform();
    t.Translate(t.Forward() * 0.1f);
    t.SetEulerAngles(t.EulerAngles() + glm::vec3(0.0f, 0.5f, 0.0f));
  }
};

struct Scene {
  engine::World world;
  std::vector<vcam::VirtualCamera*> cameras;
  std::int64_t frame = 0;

  explicit Scene(bool withCameras) {
    engine::Object& main = world.CreateObject("Main Camera");
    main.AddComponent<engine::Camera>();
    vcam::CameraBrain* brain = withCameras ? &main.AddComponent<vcam::CameraBrain>() : nullptr;
    if (brain) brain->defaultBlend = {vcam::BlendStyle::EaseInOut, 0.5f};
    for (int i = 0; i < kRunners; ++i) {
      engine::Object& r = world.CreateObject("Runner");
      r.GetTransform().SetPosition({static_cast<float>(i) * 4.0f, 0.0f, 0.0f});
      r.AddComponent<Runner>();
      if (!withCameras) continue;
      auto& v = world.CreateObject("Chase").AddComponent<vcam::VirtualCamera>();
      v.SetTargets(&r);
      v.positionDamping = {0.3f, 0.5f, 0.8f};
      v.rotationDamping = 0.2f;
      v.priority = i;
      cameras.push_back(&v);
    }
  }
  void Frame() {
    // A switch every 15 frames keeps the brain blending all the time.
    if (!cameras.empty() && frame % 15 == 0) {
      cameras[static_cast<std::size_t>(frame / 15) % cameras.size()]->SetPriority(100 +
                                                                                  static_cast<int>(frame));
    }
    world.Step(1.0 / 60.0);
    ++frame;
  }
};

void Run(benchmark::State& state, bool withCameras) {
  Scene scene(withCameras);
  for (int i = 0; i < 120; ++i) scene.Frame();  // settle: starts, first-frame growth
  const std::uint64_t before = engine::HeapAllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    scene.Frame();
    ++frames;
  }
  state.counters["allocs_per_call"] =
      static_cast<double>(engine::HeapAllocationCount() - before) / static_cast<double>(frames);
}

void BM_Baseline_StepRunnersOnly(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_Baseline_StepRunnersOnly)->Name("Vcam/baseline:step_8_runners_plain_camera");

void BM_Step_EightChaseCamerasBlending(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_Step_EightChaseCamerasBlending)->Name("Vcam/step_8_runners_8_chase_cameras_blending");

}  // namespace
