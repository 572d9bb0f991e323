/*
 * Gives the render tests a small world to prepare frames from: a camera, a light, two materials
 * that differ in colour, and a scene built on that world. A test places props and then either
 * calls Frame() to prepare one directly or steps the world, after which the scene's frame and the
 * backend's stats can be read. A second backend logs its calls for tests that check their order.
 */
#pragma once
// A world with a render scene on the null backend, a camera at the origin looking down +Z, a light
// from above, and helpers to place props.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/camera.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/null_render_backend.h"
#include "platform/engine/render/primitives.h"
#include "platform/engine/render/render_scene.h"
#include "platform/engine/transform.h"
#include "tests/support/test_world.h"

namespace vowline::engine {

// Remembers the order of the calls a frame makes.
class RecordingBackend final : public RenderBackend {
 public:
  bool Init() override { return true; }
  void Shutdown() override {}
  void BeginFrame(int, int) override {
    calls.push_back("begin");
    // Stats start over with each frame, while calls keeps growing across frames.
    _stats = {};
  }
  void DrawScene(const RenderFrame& frame) override {
    calls.push_back("scene");
    AddSceneStats(frame, _stats);
  }
  void DrawUi(const UiDrawList& list) override {
    // The vertex count tells lists apart in the log: three vertices give ui:3.
    calls.push_back("ui:" + std::to_string(list.vertices.size()));
    AddUiStats(list, _stats);
  }
  void EndFrame() override { calls.push_back("end"); }
  bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
  const RenderStats& Stats() const override { return _stats; }

  std::vector<std::string> calls;

 private:
  RenderStats _stats;
};

class RenderTest : public testing::WorldTest {
 protected:
  RenderTest() {
    scene = std::make_unique<RenderScene>(World(), &backend);
    Object& eye = World().CreateObject("Main Camera");
    camera = &eye.AddComponent<Camera>();
    camera->farClipPlane = 200.0f;
    Object& sun = World().CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({60.0f, 20.0f, 0.0f});
    light = &sun.AddComponent<Light>();
    red = std::make_shared<Material>(ShaderKind::Lit, "Red");
    red->SetColor("_Color", {1, 0, 0, 1});
    blue = std::make_shared<Material>(ShaderKind::Lit, "Blue");
    blue->SetColor("_Color", {0, 0, 1, 1});
  }
  void TearDown() override {
    // The scene was built on the world, so it goes before the base class tears that down.
    scene.reset();
    WorldTest::TearDown();
  }

  MeshRenderer& Prop(const glm::vec3& position, std::shared_ptr<Material> material,
                     const std::shared_ptr<const Mesh>& mesh = Primitives::Box()) {
    Object& o = World().CreateObject("Prop");
    o.GetTransform().SetPosition(position);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.SetMaterial(std::move(material));
    return r;
  }
  // A grid of props in front of the camera, all in view.
  void Props(int count, const std::vector<std::shared_ptr<Material>>& materials) {
    for (int i = 0; i < count; ++i) {
      // Twenty to a row and fifteen rows: prop 0 is at (-10, -7), prop 299 at (9, 7), and prop 300
      // lands on prop 0 again.
      const glm::vec3 at{float(i % 20) - 10.0f, float(i / 20 % 15) - 7.0f, 40.0f};
      Prop(at, materials[std::size_t(i) % materials.size()]);
    }
  }
  const RenderFrame& Frame() { return scene->Prepare(720, 1280); }

  // Declared before scene so that it is destroyed after it; the scene was given its address.
  NullRenderBackend backend;
  std::unique_ptr<RenderScene> scene;
  Camera* camera = nullptr;
  Light* light = nullptr;
  std::shared_ptr<Material> red;
  std::shared_ptr<Material> blue;
};

// How many instances a frame's batches draw in all.
inline std::uint32_t InstanceTotal(const std::vector<RenderBatch>& batches) {
  std::uint32_t n = 0;
  for (const RenderBatch& b : batches) n += b.instanceCount;
  return n;
}

}  // namespace vowline::engine
