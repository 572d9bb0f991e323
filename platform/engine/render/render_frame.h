#pragma once
// One prepared frame of the 3D scene, as the render scene hands it to a backend: the camera, the
// light and its shadow map, and draw batches that each draw one mesh range with one material for a
// run of instances. Batches are in draw order (opaque, then transparent back to front). The storage
// is reused from frame to frame, so a warm scene prepares its frames without touching the heap.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/render/material.h"

namespace vowline::engine {

struct Mesh;
struct Texture;

// What differs between the copies of one batch.
struct RenderInstance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};                     // multiplies the texture and the vertex colours
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // uv = uvRect.xy + meshUv * uvRect.zw
};

enum class RenderQueue : std::uint8_t { Opaque, Transparent };

struct RenderBatch {
  std::shared_ptr<const Mesh> mesh;  // held, so a backend may key its GPU copy by this pointer
  std::uint32_t indexStart = 0;
  std::uint32_t indexCount = 0;
  // The first draw's material; never null; only valid while the frame is being drawn. Draws of other
  // materials with the same shader and texture may share the batch, their colours in the instances.
  const Material* material = nullptr;
  ShaderKind shader = ShaderKind::Lit;
  RenderQueue queue = RenderQueue::Opaque;
  std::shared_ptr<const Texture> texture;  // never null
  bool receiveShadows = true;
  std::uint32_t firstInstance = 0;  // into RenderFrame::instances (shadowInstances for shadow batches)
  std::uint32_t instanceCount = 0;
};

// A straight debug line in world space, drawn over the scene (render_scene.h, SetLineSource).
struct LineSegment {
  glm::vec3 start{0.0f};
  glm::vec3 end{0.0f};
  glm::vec4 color{1.0f};
};

struct ShadowSetup {
  bool enabled = false;
  bool soft = false;                    // filtered over several taps of the map
  glm::mat4 lightViewProjection{1.0f};  // world to the shadow map's clip space
  int mapSize = 2048;
  float strength = 1.0f;    // 0: no darkening, 1: full
  float normalBias = 0.0f;  // world units the receiver's lookup moves along its normal
};

struct RenderFrame {
  int width = 0;
  int height = 0;
  bool hasCamera = false;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProjection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};

  bool hasLight = false;
  glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the light travels, unit length
  glm::vec3 lightColor{0.0f};                   // colour times intensity
  glm::vec3 ambientColor{0.0f};
  ShadowSetup shadow;

  std::vector<RenderInstance> instances;
  std::vector<RenderBatch> batches;
  std::vector<RenderInstance> shadowInstances;
  std::vector<RenderBatch> shadowBatches;  // casters for the shadow map; empty when shadows are off
  std::vector<LineSegment> lines;          // debug lines, over everything else; empty unless shown

  // Keeps the storage of every list.
  void Clear() {
    hasCamera = false;
    hasLight = false;
    shadow = {};
    instances.clear();
    batches.clear();
    shadowInstances.clear();
    shadowBatches.clear();
    lines.clear();
  }
};

}  // namespace vowline::engine
