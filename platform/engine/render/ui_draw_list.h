#pragma once
// Two-dimensional draw data in screen pixels (origin bottom-left): indexed, textured, coloured
// triangles cut into commands by texture, clip rectangle and stencil state. The interface canvas and
// the debug overlay both produce it; renderer backends draw it after the 3D scene, in order.
//
// The stencil state is how interface masks cut their children: a mask's shape is drawn with an
// operation that sets its bit of the stencil (with alpha clipping, so only its opaque pixels count,
// and with colour writes off when the shape itself is hidden), the children then test for every bit
// of the masks above them, and the mask's shape is drawn once more afterwards to clear its bit. The
// numbers are the ones materials carry in "_StencilComp" and "_StencilOp". A backend without a
// stencil ignores it (the null backend); commands that leave the state at its default touch no
// stencil at all.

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

// Comparison of the stencil test (the command's reference masked by readMask against the stored
// value masked by readMask).
enum class UiStencilCompare : std::uint8_t {
  Disabled = 0,
  Never = 1,
  Less = 2,
  Equal = 3,
  LessEqual = 4,
  Greater = 5,
  NotEqual = 6,
  GreaterEqual = 7,
  Always = 8,
};
// What a drawn pixel that passes the test does to the stored value (bits outside writeMask stay).
enum class UiStencilOp : std::uint8_t { Keep = 0, Zero = 1, Replace = 2 };

struct UiStencilState {
  std::uint8_t reference = 0;
  std::uint8_t readMask = 0xff;
  std::uint8_t writeMask = 0;
  UiStencilCompare compare = UiStencilCompare::Always;
  UiStencilOp op = UiStencilOp::Keep;
  std::uint8_t colorMask = 15;  // RGBA bits (red 8, green 4, blue 2, alpha 1); 0 draws stencil only
  bool alphaClip = false;       // pixels of (almost) no alpha are not drawn at all

  // Whether the command reads or writes the stencil.
  bool UsesStencil() const {
    return (compare != UiStencilCompare::Always && compare != UiStencilCompare::Disabled) ||
           (writeMask != 0 && op != UiStencilOp::Keep);
  }
  bool operator==(const UiStencilState&) const = default;
};

struct UiDrawCommand {
  const Texture* texture = nullptr;  // null draws white
  std::uint32_t indexOffset = 0;
  std::uint32_t indexCount = 0;
  glm::vec4 clip{0.0f, 0.0f, 1e9f, 1e9f};  // x, y (bottom-left), width, height in pixels
  UiStencilState stencil{};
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
