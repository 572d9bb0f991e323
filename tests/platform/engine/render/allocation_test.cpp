// Once a scene has been drawn a few times, drawing it again touches the heap not at all: the frame,
// the batches, the instance lists and the interface copies all keep their storage.

#include "platform/engine/alloc_stats.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/render/text_label.h"
#include "tests/platform/engine/render/render_fixture.h"

namespace vowline::engine {
namespace {

class RenderAllocationTest : public RenderTest {};

TEST_F(RenderAllocationTest, AWarmSceneRendersWithoutHeapAllocation) {
  Props(300, {red, blue});
  for (int i = 0; i < 5; ++i)
    Prop({float(i), -2, 12}, red, Primitives::Sphere()).SetColorOverride({0, 1, 0, 1});
  auto& sparks = World().CreateObject("Sparks").AddComponent<ParticleSystem>();
  sparks.GetTransform().SetPosition({0, 0, 15});
  sparks.emissionRate = 200.0f;
  sparks.startLifetime = 0.5f;
  sparks.bursts = {{0.1f, 20}};
  sparks.duration = 0.5f;
  World().CreateObject("Circle").AddComponent<SpriteRenderer>().GetTransform().SetPosition({2, 2, 10});
  auto& label = World().CreateObject("Label").AddComponent<TextLabel>();
  label.text = "Level 3";
  label.GetTransform().SetPosition({0, 3, 10});
  UiDrawList overlay;
  overlay.vertices.resize(4);
  overlay.indices = {0, 1, 2, 0, 2, 3};
  overlay.commands.push_back({nullptr, 0, 6, {0, 0, 100, 100}});
  const World::HookToken hook = World().AddPhaseHook(FramePhase::Render, [&] { scene->SubmitUi(overlay); });
  scene->SubmitUi(overlay);  // one that waits for the scene, too

  Step(120);  // the particle pool fills and the frame lists reach their size
  const std::uint64_t before = HeapAllocationCount();
  for (int i = 0; i < 60; ++i) {
    scene->SubmitUi(overlay);
    Step();
  }
  EXPECT_EQ(HeapAllocationCount() - before, 0u);
  EXPECT_GT(backend.Stats().drawCalls, 4u);
  EXPECT_GT(sparks.ParticleCount(), 0u);
  World().RemovePhaseHook(hook);
}

}  // namespace
}  // namespace vowline::engine
