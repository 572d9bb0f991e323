#pragma once
// Two-dimensional draw data in screen pixels (origin bottom-left): indexed, textured, coloured
// triangles cut into commands by texture and clip rectangle. The interface canvas and the debug
// overlay both produce it; renderer backends draw it after the 3D scene, in order.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace vowline::engine {

struct Texture;

struct UiVertex {
  glm::vec2 position{0.0f};
  glm::vec2 uv{0.0f};
  std::uint32_t color = 0xffffffffu;  // RGBA8, red in the lowest byte
};

struct UiDrawCommand {
  const Texture* texture = nullptr;  // null draws white
  std::uint32_t indexOffset = 0;
  std::uint32_t indexCount = 0;
  glm::vec4 clip{0.0f, 0.0f, 1e9f, 1e9f};  // x, y (bottom-left), width, height in pixels
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiDrawCommand> commands;

  // Keeps the storage, so a list refilled every frame stops allocating once it reached its size.
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

inline std::uint32_t PackColor(float r, float g, float b, float a) {
  auto c = [](float v) { return static_cast<std::uint32_t>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f + 0.5f); };
  return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
}

}  // namespace vowline::engine
