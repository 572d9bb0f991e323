/*
 * Checks what a scene turns a world into: which renderers share a draw, which are culled, what
 * enters the shadow pass, and in what order a backend is called. Tests that look only at the
 * prepared frame call Frame(); those that read backend stats or recorded calls run Step() and then
 * read scene->Frame(). Several tests prepare more than one frame from the same scene, changing a
 * component in between, so they also cover what the scene keeps from frame to frame.
 */
#include <algorithm>
#include <array>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/application.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/render/texture.h"
#include "tests/platform/engine/render/render_fixture.h"

namespace vowline::engine {
namespace {

// ---- batching ----

class RenderSceneBatching : public RenderTest {};

TEST_F(RenderSceneBatching, RepeatedPropsOfMaterialsThatDifferInColourCostOneDrawAndOneShadowDraw) {
  Props(300, {red, blue});
  Step();
  const RenderFrame& frame = scene->Frame();
  ASSERT_EQ(frame.batches.size(), 1u);  // the colours travel with the instances
  EXPECT_EQ(frame.batches[0].instanceCount, 300u);
  const auto first = frame.instances.begin() + frame.batches[0].firstInstance;
  // Props hands out materials by index modulo two, so the 150 even props are red.
  const auto reds = std::count_if(first, first + 300,
                                  [](const RenderInstance& i) { return i.color == glm::vec4(1, 0, 0, 1); });
  EXPECT_EQ(reds, 150);
  ASSERT_EQ(frame.shadowBatches.size(), 1u);
  EXPECT_EQ(frame.shadowBatches[0].instanceCount, 300u);
  EXPECT_EQ(backend.Stats().drawCalls, 2u);
  // A box is 12 triangles, drawn once for the view and once for the shadow map: 2 * 300 * 12 =
  // 7200.
  EXPECT_EQ(backend.Stats().triangles, 2u * 300u * 12u);
}

TEST_F(RenderSceneBatching, InstancesCarryTheirOwnTransformAndColour) {
  MeshRenderer& a = Prop({1, 0, 10}, red);
  MeshRenderer& b = Prop({-1, 0, 10}, red);
  b.SetColorOverride({0, 1, 0, 1});
  const RenderFrame& frame = Frame();
  ASSERT_EQ(frame.batches.size(), 1u);  // an override does not split the batch
  ASSERT_EQ(frame.batches[0].instanceCount, 2u);
  std::vector<glm::vec4> colors;
  std::vector<float> xs;
  for (std::uint32_t i = 0; i < 2; ++i) {
    const RenderInstance& inst = frame.instances[frame.batches[0].firstInstance + i];
    colors.push_back(inst.color);
    xs.push_back(inst.model[3].x);
  }
  EXPECT_NE(std::find(colors.begin(), colors.end(), glm::vec4(1, 0, 0, 1)), colors.end());
  EXPECT_NE(std::find(colors.begin(), colors.end(), glm::vec4(0, 1, 0, 1)), colors.end());
  EXPECT_NE(std::find(xs.begin(), xs.end(), 1.0f), xs.end());
  EXPECT_NE(std::find(xs.begin(), xs.end(), -1.0f), xs.end());
  b.ClearColorOverride();
  // Both props hold the same red material and the override is gone, so recolouring it through one
  // renderer must show on both instances.
  a.GetMaterial()->SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
  const RenderFrame& again = Frame();
  for (std::uint32_t i = 0; i < 2; ++i) EXPECT_EQ(again.instances[i].color, glm::vec4(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(RenderSceneBatching, WhatSplitsABatch) {
  auto flat = std::make_shared<Material>(ShaderKind::Unlit, "Flat");
  auto checked = std::make_shared<Material>(ShaderKind::Lit, "Checked");
  checked->SetTexture("_MainTex", Texture::Solid(2, 2, 0xff808080u));
  Prop({0, 0, 20}, red);
  Prop({1, 0, 20}, red, Primitives::Sphere());   // another mesh
  Prop({2, 0, 20}, flat);                        // another shader
  Prop({3, 0, 20}, red).receiveShadows = false;  // another shadow reception
  Prop({4, 0, 20}, checked);                     // another texture
  Prop({5, 0, 20}, red);                         // joins the first
  Prop({6, 0, 20}, blue);                        // so does another material of the same shader
  const RenderFrame& frame = Frame();
  // The red boxes at x 0 and 5 and the blue one at 6 make one batch of three; the sphere, flat,
  // the box without shadow reception and checked stand alone: 5 batches, 3 + 4 = 7 instances.
  EXPECT_EQ(frame.batches.size(), 5u);
  EXPECT_EQ(InstanceTotal(frame.batches), 7u);
  // Shader, texture and shadow reception do not matter here: the six boxes share one shadow batch.
  EXPECT_EQ(frame.shadowBatches.size(), 2u);  // box and sphere
}

TEST_F(RenderSceneBatching, SubMeshesDrawWithTheirOwnMaterialsAndTheLastOneRepeats) {
  // A copy, because Primitives::Box() is shared and the sub-meshes must not reach its other users.
  auto mesh = std::make_shared<Mesh>(*Primitives::Box());
  // Three ranges for two materials: range 0 takes red, range 1 blue, and range 2, having no entry
  // of its own, repeats blue.
  mesh->subMeshes = {{0, 12}, {12, 12}, {24, 12}};
  MeshRenderer& r = Prop({0, 0, 10}, red, mesh);
  // With colour as the only difference, the ranges could be baked into one draw and the three
  // batches would not appear.
  blue->SetTexture("_MainTex", Texture::Solid(1, 1, 0xff0000ffu));  // more than a colour apart
  r.materials.push_back(blue);
  const RenderFrame& frame = Frame();
  ASSERT_EQ(frame.batches.size(), 3u);
  int redDraws = 0, blueDraws = 0;
  for (const RenderBatch& b : frame.batches) {
    EXPECT_EQ(b.indexCount, 12u);
    redDraws += b.material == red.get();
    blueDraws += b.material == blue.get();
  }
  EXPECT_EQ(redDraws, 1);
  EXPECT_EQ(blueDraws, 2);
}

TEST_F(RenderSceneBatching, TransparentDrawsGoLastFromBackToFront) {
  auto glass = std::make_shared<Material>(ShaderKind::Transparent, "Glass");
  auto smoke = std::make_shared<Material>(ShaderKind::Transparent, "Smoke");
  smoke->SetTexture("_MainTex", Texture::Solid(1, 1, 0x80ffffffu));  // so glass and smoke batch apart
  Prop({0, 0, 20}, glass);
  Prop({0, 0, 10}, smoke);
  Prop({0, 0, 30}, smoke);
  Prop({0, 0, 15}, red);
  const RenderFrame& frame = Frame();
  ASSERT_EQ(frame.batches.size(), 4u);  // the smoke on both sides of the glass cannot share a batch
  EXPECT_EQ(frame.batches[0].material, red.get());
  std::vector<float> depths;
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(frame.batches[i].queue, RenderQueue::Transparent);
    depths.push_back(frame.instances[frame.batches[i].firstInstance].model[3].z);
  }
  // Depths run 30, 20, 10: smoke, glass, smoke. The opaque red box at 15 comes before them all
  // despite lying between.
  EXPECT_EQ(depths, (std::vector<float>{30, 20, 10}));
  EXPECT_EQ(frame.shadowBatches.size(), 1u);  // transparent draws cast no shadow
}

TEST_F(RenderSceneBatching, BrokenMeshIsSkippedWithOneErrorLine) {
  auto broken = std::make_shared<Mesh>(*Primitives::Box());
  broken->indices.push_back(999);
  broken->indices.push_back(0);
  broken->indices.push_back(1);
  Prop({0, 0, 10}, red, broken);
  Prop({1, 0, 10}, red);
  EXPECT_EQ(Frame().batches.size(), 1u);
  // A second frame meets the same broken mesh; the error count of one below shows that it is
  // reported once, not on every frame.
  Frame();
  EXPECT_EQ(log.Count(LogSeverity::Error), 1u);
  EXPECT_TRUE(log.Contains("past the last vertex"));
}

// ---- culling ----

class RenderSceneCulling : public RenderTest {};

TEST_F(RenderSceneCulling, OnlyPropsInTheViewAreDrawn) {
  struct Case {
    glm::vec3 position;
    bool drawn;
  };
  // A box reaches 0.5 to each side, so the one at x 3.5 starts at 3.0, inside the edge at 3.25,
  // and the one at z 0.1 spans -0.4 to 0.6.
  const Case cases[] = {
      {{0, 0, 10}, true},     // ahead
      {{0, 0, -10}, false},   // behind
      {{40, 0, 10}, false},   // far to the right
      {{0, 40, 10}, false},   // far above
      {{0, 0, 250}, false},   // beyond the far plane
      {{0, 0, 0.1f}, true},   // touching the near plane
      {{3.5f, 0, 10}, true},  // straddling the right edge (3.25 at this depth)
  };
  for (const Case& c : cases) {
    Object& o = Prop(c.position, red).GetObject();
    EXPECT_EQ(Frame().batches.size(), c.drawn ? 1u : 0u)
        << c.position.x << "," << c.position.y << "," << c.position.z;
    // Removed at once, since no Step() runs between cases and a leftover box would be counted in
    // the next one.
    World().DestroyImmediate(o);
  }
}

TEST_F(RenderSceneCulling, BoundsFollowTheTransform) {
  MeshRenderer& r = Prop({0, 0, -10}, red);
  EXPECT_TRUE(Frame().batches.empty());
  r.GetTransform().SetPosition({0, 0, 10});
  r.GetTransform().SetLocalScale({4, 1, 1});
  EXPECT_EQ(Frame().batches.size(), 1u);
  const Bounds b = r.GetBounds();
  EXPECT_EQ(b.center, glm::vec3(0, 0, 10));
  EXPECT_EQ(b.extents, glm::vec3(2, 0.5f, 0.5f));
  // Kept bounds must follow a moved parent, another mesh and a mesh whose own bounds changed.
  Object& holder = World().CreateObject("holder");
  r.GetTransform().SetParent(&holder.GetTransform());
  // The holder was still at the origin when it became the parent, so moving it up 3 takes the
  // child from (0, 0, 10) to (0, 3, 10).
  holder.GetTransform().SetPosition({0, 3, 0});
  EXPECT_EQ(r.GetBounds().center, glm::vec3(0, 3, 10));
  auto mesh = std::make_shared<Mesh>(*Primitives::Box());
  r.mesh = mesh;
  EXPECT_EQ(r.GetBounds().extents, glm::vec3(2, 0.5f, 0.5f));
  // The mesh pointer stays the same here, so comparing pointers alone would miss the change;
  // extents of 1 under the scale give (4, 1, 1).
  mesh->bounds.extents = glm::vec3(1.0f);
  EXPECT_EQ(r.GetBounds().extents, glm::vec3(4, 1, 1));
  r.mesh = Primitives::Plane();
  EXPECT_EQ(r.GetBounds().extents, glm::vec3(4, 1, 1) * Primitives::Plane()->bounds.extents);
}

TEST_F(RenderSceneCulling, ACasterOutOfViewStillCastsIntoTheShadow) {
  light->GetTransform().SetEulerAngles({90, 0, 0});  // straight down
  MeshRenderer& above = Prop({0, 30, 10}, red);      // above the view, shading what is below
  const RenderFrame& frame = Frame();
  EXPECT_TRUE(frame.batches.empty());
  EXPECT_EQ(frame.shadowBatches.size(), 1u);
  above.castShadows = false;
  EXPECT_TRUE(Frame().shadowBatches.empty());
}

TEST_F(RenderSceneCulling, OnlyCastersWhoseShadowFallsIntoTheViewAreInTheShadowPass) {
  light->GetTransform().SetEulerAngles({90, 0, 0});  // straight down
  struct Case {
    glm::vec3 position;
    bool casts;
  };
  // With the light straight down a shadow keeps its caster's x and z. At depth 5 the view reaches
  // only about 1.6 sideways (3.25 at depth 10, halved), so the box at x 15 shades nothing visible.
  // The box at z 60 is past the 40 units that shadows cover.
  const Case cases[] = {
      {{0, 0, 10}, true},    // in view
      {{0, 20, 10}, true},   // above the view, its shadow falls into it
      {{15, 0, 5}, false},   // beside the view, in the shadow box, shading only what is beside it
      {{0, 0, -12}, false},  // behind the camera
      {{0, 0, 60}, false},   // in view, beyond the shadow distance
  };
  for (const Case& c : cases) {
    Object& o = Prop(c.position, red).GetObject();
    EXPECT_EQ(Frame().shadowBatches.size(), c.casts ? 1u : 0u)
        << c.position.x << "," << c.position.y << "," << c.position.z;
    World().DestroyImmediate(o);
  }
}

TEST_F(RenderSceneCulling, DisabledInactiveAndDestroyedRenderersAreNotDrawn) {
  MeshRenderer& a = Prop({0, 0, 10}, red);
  MeshRenderer& b = Prop({1, 0, 10}, red);
  Prop({2, 0, 10}, red);
  EXPECT_EQ(scene->RendererCount(), 3u);
  a.SetEnabled(false);
  b.GetObject().SetActive(false);
  EXPECT_EQ(InstanceTotal(Frame().batches), 1u);
  a.SetEnabled(true);
  EXPECT_EQ(InstanceTotal(Frame().batches), 2u);
  World().Destroy(a.GetObject());
  Step();
  // One, not two: a is destroyed, and b, whose object is still inactive, is not counted either.
  EXPECT_EQ(scene->RendererCount(), 1u);
}

TEST_F(RenderSceneCulling, RenderersMadeBeforeTheSceneAreFound) {
  Prop({0, 0, 10}, red);
  // Dropped first, because a plain assignment would build the new scene while the old one was
  // still alive. The new scene then starts on a world that already has a renderer, a camera and a
  // light.
  scene.reset();
  scene = std::make_unique<RenderScene>(World(), &backend);
  EXPECT_EQ(scene->RendererCount(), 1u);
  EXPECT_EQ(Frame().batches.size(), 1u);
}

// ---- camera ----

class RenderSceneCamera : public RenderTest {};

TEST_F(RenderSceneCamera, FirstEnabledCameraOrTheOneSetRendersAndGetsTheScreenAspect) {
  Object& other = World().CreateObject("Other");
  other.GetTransform().SetPosition({0, 0, 50});
  other.GetTransform().SetEulerAngles({0, 180, 0});
  Camera& second = other.AddComponent<Camera>();
  Prop({0, 0, 10}, red);
  EXPECT_EQ(scene->MainCamera(), camera);
  Frame();
  // Preparing the frame writes the aspect into the camera, width over height: 720 / 1280 = 0.5625.
  EXPECT_FLOAT_EQ(camera->aspect, 720.0f / 1280.0f);
  scene->SetCamera(&second);
  EXPECT_EQ(scene->MainCamera(), &second);
  EXPECT_EQ(Frame().cameraPosition, glm::vec3(0, 0, 50));
  // The choice made with SetCamera counts only while that camera is enabled; otherwise the first
  // enabled one takes over, and with none left there is no main camera.
  second.SetEnabled(false);
  EXPECT_EQ(scene->MainCamera(), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(scene->MainCamera(), nullptr);
  const RenderFrame& frame = Frame();
  EXPECT_FALSE(frame.hasCamera);
  EXPECT_TRUE(frame.batches.empty());
}

TEST_F(RenderSceneCamera, SettingsGiveTheBackgroundAndAmbient) {
  EXPECT_EQ(Frame().clearColor,
            glm::vec4(RenderSettings::kDefaultBackground.r, RenderSettings::kDefaultBackground.g,
                      RenderSettings::kDefaultBackground.b, 1.0f));
  auto& settings = World().CreateObject("Settings").AddComponent<RenderSettings>();
  settings.backgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
  settings.ambientColor = {0.5f, 0.5f, 0.5f, 1.0f};
  const RenderFrame& frame = Frame();
  EXPECT_EQ(frame.clearColor, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_EQ(frame.ambientColor, glm::vec3(0.5f));
}

// ---- shadows ----

class RenderSceneShadows : public RenderTest {};

TEST_F(RenderSceneShadows, QualityAndLightDecideTheShadowMap) {
  struct Case {
    ShadowQuality quality;
    bool lightShadows;
    bool enabled;
    bool soft;
  };
  // Quality and light must both allow shadows: the last row has full quality but a light that
  // casts none. Soft shadows need ShadowQuality::All as well.
  const Case cases[] = {
      {ShadowQuality::All, true, true, true},
      {ShadowQuality::HardOnly, true, true, false},
      {ShadowQuality::Disable, true, false, false},
      {ShadowQuality::All, false, false, false},
  };
  Props(40, {red});
  for (const Case& c : cases) {
    Application::SetShadowQuality(c.quality);
    light->shadows = c.lightShadows;
    Step();
    const RenderFrame& frame = scene->Frame();
    EXPECT_EQ(frame.shadow.enabled, c.enabled);
    EXPECT_EQ(frame.shadow.soft, c.soft);
    EXPECT_EQ(frame.shadowBatches.empty(), !c.enabled);
    EXPECT_EQ(backend.Stats().drawCalls, c.enabled ? 2u : 1u);
  }
}

TEST_F(RenderSceneShadows, NoLightMeansNoShadowAndNoLightColour) {
  Props(5, {red});
  light->SetEnabled(false);
  const RenderFrame& frame = Frame();
  EXPECT_FALSE(frame.hasLight);
  EXPECT_FALSE(frame.shadow.enabled);
  EXPECT_TRUE(frame.shadowBatches.empty());
}

TEST_F(RenderSceneShadows, TheShadowBoxCoversTheViewUpToTheShadowDistance) {
  const RenderFrame& frame = Frame();
  ASSERT_TRUE(frame.shadow.enabled);
  // Inside means each clip coordinate lies within plus or minus w, which spares the division by w.
  auto inMap = [&](const glm::vec3& p) {
    const glm::vec4 c = frame.shadow.lightViewProjection * glm::vec4(p, 1.0f);
    return std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && std::abs(c.z) <= c.w;
  };
  EXPECT_TRUE(inMap({0, 0, 1}));
  EXPECT_TRUE(inMap({0, 0, 35}));
  EXPECT_TRUE(inMap({10, -10, 30}));
  EXPECT_FALSE(inMap({0, 0, 150}));  // beyond the 40 units of shadow
  EXPECT_GT(frame.shadow.normalBias, 0.0f);
}

// ---- frame pass ----

class RenderSceneFramePass : public RenderTest {
 protected:
  // Replaces the null backend the base class passed in. The recorder is destroyed before the base
  // class's scene member, so it relies on TearDown having reset the scene first.
  RenderSceneFramePass() { scene->SetBackend(&recording); }
  // A list costs one draw whatever its size; the vertex count serves as its label in the recorded
  // calls. Pass at least 3, since the indices are 0, 1 and 2.
  UiDrawList List(int vertices) {
    UiDrawList l;
    l.vertices.resize(std::size_t(vertices));
    l.indices = {0, 1, 2};
    l.commands.push_back({nullptr, 0, 3, {0, 0, 1e9f, 1e9f}});
    return l;
  }
  RecordingBackend recording;
};

TEST_F(RenderSceneFramePass, InterfaceListsFollowTheSceneInSubmissionOrder) {
  const UiDrawList early = List(3), late = List(4), later = List(5);
  const World::HookToken hook = World().AddPhaseHook(FramePhase::Render, [&] {
    scene->SubmitUi(late);
    scene->SubmitUi(later);
  });
  scene->SubmitUi(early);  // before the frame: waits for the scene
  Step();
  EXPECT_EQ(recording.calls, (std::vector<std::string>{"begin", "scene", "ui:3", "ui:4", "ui:5"}));
  EXPECT_EQ(recording.Stats().drawCalls, 3u);
  scene->EndFrame();
  Step();
  // The hook submits again on the second step: begin, scene, ui:4 and ui:5 follow the explicit
  // end, 10 calls in all.
  EXPECT_EQ(recording.calls.size(), 5u + 1u + 4u);  // "end", then the next frame without `early`
  EXPECT_EQ(recording.calls[5], "end");
  // The hook refers to the local lists, so it must go before they do.
  World().RemovePhaseHook(hook);
}

// The line source is asked only while lines are shown and there is a camera; the lines cost one draw
// and keep their storage from frame to frame.
TEST_F(RenderSceneFramePass, DebugLinesComeFromTheSourceOnlyWhileShownWithACamera) {
  int asked = 0;
  scene->SetLineSource([&](std::vector<LineSegment>& out) {
    ++asked;
    EXPECT_TRUE(out.empty());
    out.push_back({{0, 0, 5}, {1, 0, 5}, {1, 0, 0, 1}});
    out.push_back({{0, 0, 5}, {0, 1, 5}, {0, 1, 0, 1}});
  });
  Step();
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(scene->Frame().lines.empty());
  const std::uint32_t sceneDraws = recording.Stats().drawCalls;

  scene->SetLinesShown(true);
  Step();
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(scene->Frame().lines.size(), 2u);
  EXPECT_EQ(scene->Frame().lines[1].end, glm::vec3(0, 1, 5));
  EXPECT_EQ(recording.Stats().drawCalls, sceneDraws + 1);
  EXPECT_EQ(recording.Stats().triangles, 0u);

  // Each step records three calls (end, begin, scene), so five steps add 15, within the 32
  // reserved. Otherwise the growth of this vector would be counted as the frame's allocation.
  recording.calls.reserve(recording.calls.size() + 32);  // the recorder's own list, not the frame's
  const std::uint64_t before = HeapAllocationCount();
  Step(5);
  EXPECT_EQ(HeapAllocationCount() - before, 0u);
  EXPECT_EQ(scene->Frame().lines.size(), 2u);  // this frame's, not piled up

  camera->SetEnabled(false);
  Step();
  // One step plus five asked so far; the step without a camera did not add a seventh.
  EXPECT_EQ(asked, 6);
  EXPECT_TRUE(scene->Frame().lines.empty());
  camera->SetEnabled(true);
  scene->SetLinesShown(false);
  Step();
  EXPECT_EQ(asked, 6);
  EXPECT_TRUE(scene->Frame().lines.empty());
}

// A backend that only counts is given the same batches (so the same draw calls and triangles) with
// no instance data: opaque, transparent, split and shadow batches alike.
TEST_F(RenderSceneFramePass, ABackendThatOnlyCountsGetsTheSameBatchesWithoutInstances) {
  scene->SetBackend(&backend);
  auto glass = std::make_shared<Material>(ShaderKind::Transparent, "Glass");
  Props(30, {red, blue, glass});
  Prop({0, 0, 20}, red, Primitives::Sphere());
  Prop({30, 0, 5}, blue);  // out of view, maybe casting
  const auto batches = [&](const std::vector<RenderBatch>& list) {
    std::vector<std::array<std::uint32_t, 4>> out;
    for (const RenderBatch& b : list)
      out.push_back({b.indexStart, b.indexCount, b.instanceCount, static_cast<std::uint32_t>(b.queue)});
    return out;
  };
  Step();
  const auto drawn = batches(scene->Frame().batches);
  const auto shadow = batches(scene->Frame().shadowBatches);
  const RenderStats drawnStats = backend.Stats();
  // Of the grid, 10 props each are red, blue and glass; the 20 opaque boxes share a batch.
  ASSERT_EQ(drawn.size(), 3u);  // the boxes of both colours, the sphere, the glass
  ASSERT_FALSE(shadow.empty());

  NullRenderBackend counting(true);
  scene->SetBackend(&counting);
  Step();
  EXPECT_EQ(batches(scene->Frame().batches), drawn);
  EXPECT_EQ(batches(scene->Frame().shadowBatches), shadow);
  EXPECT_EQ(counting.Stats(), drawnStats);
  EXPECT_TRUE(scene->Frame().instances.empty());
  EXPECT_TRUE(scene->Frame().shadowInstances.empty());
  // Back to the fixture's backend before the local one goes out of scope. Instances must then
  // return: 30 props and the sphere, without the box out of view.
  scene->SetBackend(&backend);
  Step();
  EXPECT_EQ(scene->Frame().instances.size(), 31u);
}

TEST_F(RenderSceneFramePass, AnOpenFrameEndsWhenTheNextOneStarts) {
  Step(2);
  // The last frame stays open, so there is no closing end.
  EXPECT_EQ(recording.calls, (std::vector<std::string>{"begin", "scene", "end", "begin", "scene"}));
}

}  // namespace
}  // namespace vowline::engine
