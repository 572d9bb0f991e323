// One animator frame on a seven-limb rig (three layers, the arm layers half faded in), steady and
// while cross-fading, against a baseline that writes the same limbs with one slerp each.

#include <array>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace engine = vowline::engine;

namespace {

// Times an animator on a rig whose objects carry the limb names the clips address, stepped at a
// fixed 60 Hz. Swing makes the base layer's two clips, Rig wires them and two arm layers into a
// controller, and Run warms the rig, then times Evaluate and counts its allocations. The steady
// and cross-fading benchmarks differ only in how often Run fires the trigger; the baseline shares
// the limb list but uses no animator.
constexpr std::array<const char*, 7> kLimbs{"Hips", "Spine", "Head", "ArmL", "ArmR", "LegL", "LegR"};
const int kSwap = engine::Animator::StringToHash("Swap");

// The key at 0.8 repeats the one at 0, so the pose at the clip's end equals the pose at its start.
engine::ProceduralClip Swing(const char* name, float amplitude) {
  engine::ProceduralClip c(name, 0.8f, true);
  for (const char* limb : kLimbs) {
    c.Rotation(limb, {{0.0f, {amplitude, 0, 0}}, {0.4f, {-amplitude, 0, 5}}, {0.8f, {amplitude, 0, 0}}});
  }
  c.Position("Hips", {{0.0f, {0, 0, 0}}, {0.4f, {0, 0.05f, 0}}, {0.8f, {0, 0, 0}}});
  return c;
}

struct Rig {
  engine::World world;
  engine::Animator* animator = nullptr;

  Rig() {
    engine::Object& root = world.CreateObject("Rig");
    for (const char* limb : kLimbs) world.CreateObject(limb).GetTransform().SetParent(&root.GetTransform());
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddParameter("Swap", engine::AnimatorParameterType::Trigger);
    const int base = c->AddLayer("Base", 1.0f);
    const int a = c->AddState(base, "A", c->AddClip(Swing("A", 25.0f)));
    const int b = c->AddState(base, "B", c->AddClip(Swing("B", -40.0f)));
    // One trigger serves both directions, so a firing in A leads to B and the next one back to A.
    // kSwap must stay the hash of the name given to AddParameter.
    c->AddTransition(base, a, b, 0.3f).conditions.push_back({kSwap, engine::AnimatorConditionMode::If, 0});
    c->AddTransition(base, b, a, 0.3f).conditions.push_back({kSwap, engine::AnimatorConditionMode::If, 0});
    for (const char* name : {"ArmsA", "ArmsB"}) {
      const int layer = c->AddLayer(name, 0.5f);
      engine::ProceduralClip arms(name, 1.0f, true);
      // Equal keys hold the arms still. Both arm layers address the same two limbs, so only the
      // arms are blended from three layers.
      arms.Rotation("ArmL", {{0.0f, {-30, 0, -40}}, {1.0f, {-30, 0, -40}}});
      arms.Rotation("ArmR", {{0.0f, {-50, 0, 55}}, {1.0f, {-50, 0, 55}}});
      c->AddState(layer, name, c->AddClip(std::move(arms)));
    }
    animator = &root.AddComponent<engine::Animator>();
    animator->SetController(std::move(c));
  }
};

void BM_Baseline_SlerpLimbs(benchmark::State& state) {
  engine::World world;
  std::array<engine::Transform*, kLimbs.size()> limbs{};
  for (std::size_t i = 0; i < kLimbs.size(); ++i) limbs[i] = &world.CreateObject(kLimbs[i]).GetTransform();
  const glm::quat from = engine::EulerToQuat({25, 0, 0});
  const glm::quat to = engine::EulerToQuat({-25, 0, 5});
  float t = 0.0f;
  for (auto _ : state) {
    t = t >= 1.0f ? 0.0f : t + 1.0f / 60.0f;
    for (engine::Transform* limb : limbs) limb->SetLocalRotation(glm::slerp(from, to, t));
    benchmark::DoNotOptimize(limbs[0]->LocalRotation());
  }
}
BENCHMARK(BM_Baseline_SlerpLimbs)->Name("Animator/baseline:slerp_7_limbs");

void Run(benchmark::State& state, int swapEveryFrames) {
  Rig rig;
  // Ten frames first, so that what the animator allocates once stays out of the count.
  for (int i = 0; i < 10; ++i) rig.animator->Evaluate(1.0f / 60.0f);
  const auto before = engine::HeapAllocationCount();
  int frame = 0;
  for (auto _ : state) {
    // The interval is tested first, so 0 never reaches the modulo. With 12, frames 12, 24 and 36
    // fire the trigger, each just before its Evaluate.
    if (swapEveryFrames > 0 && ++frame % swapEveryFrames == 0) rig.animator->SetTrigger(kSwap);
    rig.animator->Evaluate(1.0f / 60.0f);
  }
  state.counters["allocs_per_call"] = static_cast<double>(engine::HeapAllocationCount() - before) /
                                      static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
}

void BM_Animator_Steady(benchmark::State& state) { Run(state, 0); }
BENCHMARK(BM_Animator_Steady)->Name("Animator/evaluate_3_layers_7_limbs");

void BM_Animator_CrossFading(benchmark::State& state) { Run(state, 12); }
BENCHMARK(BM_Animator_CrossFading)->Name("Animator/evaluate_while_cross_fading");

}  // namespace
