#pragma once
// The triangles of one interface element in its own rectangle's space (canvas units, relative to the
// pivot), before they are placed on the screen. Graphics fill it in PopulateMesh and mesh modifiers
// (outlines, gradients) rework it; the canvas renderer then transforms it into the frame's draw list.
// The element's colour is already in the vertex colours; the transition tint and the canvas groups'
// alpha are multiplied in when it is drawn.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/color.h"
#include "platform/engine/render/ui_draw_list.h"

namespace vowline::engine {

struct Texture;

inline std::uint32_t ToPackedColor(const Color& c) { return PackColor(c.r, c.g, c.b, c.a); }

class UiMesh {
 public:
  // A run of indices drawn with one texture (null draws white).
  struct Part {
    const Texture* texture = nullptr;
    std::uint32_t indexOffset = 0;
    std::uint32_t indexCount = 0;
  };

  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;

  // Keeps the storage, so a mesh rebuilt now and then stops allocating once it reached its size.
  void Clear() {
    vertices.clear();
    indices.clear();
    _parts.clear();
    _texture = nullptr;
  }
  // Triangles added from here on sample `texture`.
  void SetTexture(const Texture* texture) { _texture = texture; }

  std::uint32_t AddVertex(glm::vec2 position, glm::vec2 uv, std::uint32_t color) {
    vertices.push_back({position, uv, color});
    return static_cast<std::uint32_t>(vertices.size() - 1);
  }
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    Touch();
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
    _parts.back().indexCount += 3;
  }
  // An axis-aligned quad from `min` to `max` showing the texture between `uvMin` and `uvMax`.
  void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, std::uint32_t color) {
    const std::uint32_t a = AddVertex(min, uvMin, color);
    const std::uint32_t b = AddVertex({min.x, max.y}, {uvMin.x, uvMax.y}, color);
    const std::uint32_t c = AddVertex(max, uvMax, color);
    const std::uint32_t d = AddVertex({max.x, min.y}, {uvMax.x, uvMin.y}, color);
    AddTriangle(a, b, c);
    AddTriangle(c, d, a);
  }

  // Texture runs in drawing order. A modifier that rewrites `indices` wholesale calls ResetParts so
  // the whole index list is one run with the current texture.
  const std::vector<Part>& Parts() const { return _parts; }
  void ResetParts() {
    _parts.clear();
    if (!indices.empty()) _parts.push_back({_texture, 0, static_cast<std::uint32_t>(indices.size())});
  }

 private:
  void Touch() {
    if (_parts.empty() || _parts.back().texture != _texture) {
      _parts.push_back({_texture, static_cast<std::uint32_t>(indices.size()), 0});
    }
  }

  std::vector<Part> _parts;
  const Texture* _texture = nullptr;
};

}  // namespace vowline::engine
