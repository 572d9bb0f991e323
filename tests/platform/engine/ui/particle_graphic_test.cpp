#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/render_scene.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/template.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/ui_particle_graphic.h"
#include "platform/engine/ui/ui_renderer.h"
#include "tests/platform/engine/ui/ui_fixture.h"

namespace vowline::engine {
namespace {

class UiParticleTest : public UiTest {
 protected:
  UiParticleTest() {
    SetScreen(1080, 1920);  // one canvas unit per pixel unless a test changes it
    canvas = &MakeCanvas();
    scene = std::make_unique<RenderScene>(World());
    ui = std::make_unique<UiRenderer>(World());
    // Faces the canvas from in front: its elements sit at their screen pixels in the world, so a
    // system under it that draws itself is in the 3D camera's view.
    Object& eye = World().CreateObject("Main Camera");
    eye.GetTransform().SetPosition({540, 960, -600});
    eye.AddComponent<Camera>().farClipPlane = 2000.0f;
    Step();  // the canvas lays itself out, so emitters know where they are
  }
  void TearDown() override {
    ui.reset();
    scene.reset();
    UiTest::TearDown();
  }

  // A still emitter on a rectangle under the canvas: no emission of its own, no speed, long lives.
  ParticleSystem& Emitter(glm::vec2 position, bool withGraphic = true) {
    Object& o = MakeRect(canvas->GetObject(), "Confetti", {100, 100}, position).GetObject();
    o.SetActive(false);
    auto& p = o.AddComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.emissionRate = 0.0f;
    p.startSpeed = 0.0f;
    p.shapeRadius = 0.0f;
    p.startLifetime = 10.0f;
    p.startSize = 20.0f;
    p.randomSeed = 11;
    if (withGraphic) o.AddComponent<UIParticleGraphic>();
    o.SetActive(true);
    Step();
    return p;
  }
  Image& Picture(const char* name, glm::vec2 position) {
    return MakeRect(canvas->GetObject(), name, {10, 10}, position).GetObject().AddComponent<Image>();
  }

  const UiDrawList& List() const { return ui->DrawList(); }
  std::size_t InstancesIn3D() const {
    std::size_t n = 0;
    for (const RenderBatch& b : scene->Frame().batches) n += b.instanceCount;
    return n;
  }
  // The screen rectangle holding the quad that starts at vertex `first`.
  Rect QuadAt(std::size_t first) const {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (std::size_t i = first; i < first + 4; ++i) {
      lo = glm::min(lo, List().vertices[i].position);
      hi = glm::max(hi, List().vertices[i].position);
    }
    return Rect::MinMax(lo, hi);
  }

  Canvas* canvas = nullptr;
  std::unique_ptr<RenderScene> scene;
  std::unique_ptr<UiRenderer> ui;
};

TEST_F(UiParticleTest, ParticlesAreQuadsInCanvasOrderAndLeaveThe3DPass) {
  for (const bool withGraphic : {true, false}) {
    SCOPED_TRACE(withGraphic ? "with the graphic" : "drawing itself");
    Image& below = Picture("Below", {-300, 0});
    ParticleSystem& p = Emitter({100, 200}, withGraphic);
    Image& above = Picture("Above", {300, 0});
    p.shape = ParticleShape::Sphere;
    p.shapeRadius = 80.0f;
    p.Emit(5);
    Step();

    ASSERT_EQ(p.ParticleCount(), 5u);
    if (!withGraphic) {
      EXPECT_EQ(List().vertices.size(), 8u) << "only the two pictures";
      EXPECT_EQ(InstancesIn3D(), 5u);
    } else {
      EXPECT_EQ(InstancesIn3D(), 0u);
      ASSERT_EQ(List().vertices.size(), 4u + 5u * 4u + 4u);
      EXPECT_EQ(QuadAt(0).center(), glm::vec2(240, 960)) << "the earlier sibling is drawn first";
      const glm::vec2 pivot(640, 1160);
      for (std::size_t i = 0; i < 5; ++i) {
        const ParticleSystem::Particle& particle = p.Particles()[i];
        const Rect quad = QuadAt(4 + i * 4);
        EXPECT_TRUE(Near(quad.center(), pivot + glm::vec2(particle.position), 1e-2f)) << i;
        EXPECT_NEAR(quad.width, 20.0f, 1e-3f);
        EXPECT_NEAR(quad.height, 20.0f, 1e-3f);
      }
      EXPECT_EQ(QuadAt(24).center(), glm::vec2(840, 960)) << "the later sibling is drawn on top";
      EXPECT_FALSE(p.GetObject().GetComponent<UIParticleGraphic>()->raycastTarget);
    }
    for (Graphic* g : {static_cast<Graphic*>(&below), static_cast<Graphic*>(&above)}) {
      World().DestroyImmediate(g->GetObject());
    }
    World().DestroyImmediate(p.GetObject());
  }
}

TEST_F(UiParticleTest, ColourTextureTurnAndGroupAlphaApply) {
  ParticleSystem& p = Emitter({0, 0});
  auto& graphic = *p.GetObject().GetComponent<UIParticleGraphic>();
  p.GetObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  graphic.color = {1, 1, 1, 0.5f};
  p.startColor = {1, 0.5f, 0, 1};
  p.startRotation = {45, 45};
  const auto dots = Texture::Solid(2, 2, 0xff0000ffu);
  p.material = std::make_shared<Material>(ShaderKind::Transparent, "Dots");
  p.material->SetTexture("_MainTex", dots);
  p.Emit(1);
  Step();

  ASSERT_EQ(List().vertices.size(), 4u);
  ASSERT_EQ(List().commands.size(), 1u);
  EXPECT_EQ(List().commands[0].texture, dots.get()) << "the system's picture";
  EXPECT_EQ(List().vertices[0].color, PackColor(1, 0.5f, 0, 0.25f));
  // Turned by 45 degrees the square's corners reach half its diagonal out along the axes.
  const Rect quad = QuadAt(0);
  EXPECT_NEAR(quad.width, 20.0f * std::sqrt(2.0f), 1e-2f);
  EXPECT_TRUE(Near(quad.center(), {540, 960}, 1e-2f));

  const auto own = Texture::Solid(2, 2, 0xffffffffu);
  graphic.material = std::make_shared<Material>(ShaderKind::Transparent, "Own");
  graphic.material->SetTexture("_MainTex", own);
  Step();
  EXPECT_EQ(List().commands[0].texture, own.get()) << "the graphic's own material comes first";
  p.material.reset();
  graphic.material.reset();
  Step();
  EXPECT_EQ(List().commands[0].texture, Texture::White().get());

  // Spinning keeps the quad turning with the particle's clock.
  p.Clear();
  p.startRotation = {0, 0};
  p.rotationSpeed = {90, 90};
  p.Emit(1);
  Step(30);  // half a second: 45 degrees
  EXPECT_NEAR(QuadAt(0).width, 20.0f * std::sqrt(2.0f), 0.5f);
}

TEST_F(UiParticleTest, TheMeshEmptiesWhenTheLastParticleDies) {
  ParticleSystem& p = Emitter({0, 0});
  p.startLifetime = 0.5f;
  p.Emit(3);
  Step();
  EXPECT_EQ(List().vertices.size(), 12u);
  Step(40);
  EXPECT_EQ(p.ParticleCount(), 0u);
  EXPECT_TRUE(List().vertices.empty());
  p.Emit(2);
  Step();
  EXPECT_EQ(List().vertices.size(), 8u);
}

// On a half-size screen (a canvas scale of 0.5) settings read in canvas units: 100 units a second
// up the rectangle is 50 pixels a second on the screen, whether the particles live in the
// rectangle's space or in the canvas's, and through the rectangle's own turn. Moving the emitter
// carries local particles along and leaves the others where they are.
TEST_F(UiParticleTest, SimulationSpacesMoveInCanvasUnits) {
  SetScreen(540, 960);
  Step();
  struct Case {
    ParticleSimulationSpace space;
    float turn;           // degrees about the rectangle's z
    glm::vec2 screenDir;  // where the rectangle's +Y points on the screen
  };
  const Case cases[] = {{ParticleSimulationSpace::Local, 0, {0, 1}},
                        {ParticleSimulationSpace::World, 0, {0, 1}},
                        {ParticleSimulationSpace::Local, 90, {-1, 0}},
                        {ParticleSimulationSpace::World, 90, {-1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.space) << " turned " << c.turn);
    ParticleSystem& p = Emitter({100, 0});
    p.GetTransform().SetLocalEulerAngles({0, 0, c.turn});
    p.simulationSpace = c.space;
    p.shapeAngle = 0.0f;  // straight along the cone's axis
    p.startSpeed = 100.0f;
    Step();
    p.Emit(1);
    Step(60);
    const glm::vec2 pivot(270 + 50, 480);
    const Rect quad = QuadAt(0);
    EXPECT_TRUE(Near(quad.center(), pivot + c.screenDir * 50.0f, 0.5f));
    EXPECT_NEAR(quad.width, 10.0f, 1e-3f) << "20 units across";

    p.GetObject().GetComponent<RectTransform>()->SetAnchoredPosition({300, 0});  // 100 pixels right
    Step();
    const glm::vec2 drift = c.screenDir * (50.0f / 60.0f);
    const glm::vec2 carried = c.space == ParticleSimulationSpace::Local ? glm::vec2(100, 0) : glm::vec2(0);
    EXPECT_TRUE(Near(QuadAt(0).center(), quad.center() + drift + carried, 0.5f));
    World().DestroyImmediate(p.GetObject());
  }
}

// A looping effect that turns, spins and fades on a screen that keeps drawing: once the particle
// count has settled, no frame allocates.
TEST_F(UiParticleTest, ASteadyEffectDrawsWithoutAllocating) {
  ParticleSystem& p = Emitter({0, 0});
  p.shape = ParticleShape::Sphere;
  p.shapeRadius = 30.0f;
  p.startSpeed = 200.0f;
  p.gravityModifier = 50.0f;
  p.emissionRate = 120.0f;
  p.startLifetime = 1.0f;
  p.startRotation = {0, 360};
  p.rotationSpeed = {-180, 180};
  p.simulationSpace = ParticleSimulationSpace::World;
  p.Play();
  Picture("Cover", {0, 0});
  const std::uint64_t start = HeapAllocationCount();
  Step(180);
  ASSERT_GT(HeapAllocationCount(), start);  // the counter counts: getting warm does allocate
  ASSERT_GT(List().vertices.size(), 400u);

  const std::uint64_t before = HeapAllocationCount();
  Step(120);
  EXPECT_EQ(HeapAllocationCount() - before, 0u);
}

// The finish screen's confetti as content writes it: a burst from a template under the canvas.
// Taking the graphic away hands the system back to the 3D pass.
TEST_F(UiParticleTest, ATemplateNamesTheGraphicAndRemovingItRestoresThe3DPass) {
  RegisterEngineTypes();
  auto parsed = Template::Parse(R"({"name": "Confetti", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [0, 300], "sizeDelta": [200, 200]}},
      {"type": "ParticleSystem", "fields": {"looping": false, "duration": 1, "emissionRate": 0,
        "bursts": [{"time": 0, "count": 8}], "startLifetime": 3, "startSpeed": 0, "startSize": 30,
        "shape": "Sphere", "shapeRadius": 50, "startRotation": [0, 360], "simulationSpace": "World"}},
      {"type": "UIParticleGraphic", "fields": {"color": "#FFFFFF"}}]})",
                                "Confetti");
  ASSERT_NE(parsed, nullptr);
  Object* confetti = World().Instantiate(*parsed, &canvas->GetObject());
  ASSERT_NE(confetti, nullptr);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().message;
  Step(2);
  auto* system = confetti->GetComponent<ParticleSystem>();
  ASSERT_EQ(system->ParticleCount(), 8u);
  EXPECT_EQ(List().vertices.size(), 32u);
  EXPECT_EQ(InstancesIn3D(), 0u);

  World().DestroyImmediate(*confetti->GetComponent<UIParticleGraphic>());
  Step();
  EXPECT_FALSE(system->IsInterfaceDrawn());
  EXPECT_TRUE(List().vertices.empty());
  EXPECT_EQ(InstancesIn3D(), 8u);
}

}  // namespace
}  // namespace vowline::engine
