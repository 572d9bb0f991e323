/*
 * Rebuilds an interface mesh so that its part above a horizontal line in texture space takes the
 * locked colour. The material's progress and sprite rectangle set the line; each triangle is cut
 * there into a lower and an upper polygon, and both go as triangle fans into scratch buffers that
 * are finally swapped into the mesh. Registration hands this callback to the engine under the
 * shader's name.
 */
#include "widgets/progress/unlock_fill_shader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/engine/render/material.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/ui_shader.h"

namespace vowline::widgets {

namespace {

using engine::UiMesh;
using engine::UiVertex;

glm::vec4 Unpack(std::uint32_t c) {
  return {static_cast<float>(c & 0xffu), static_cast<float>((c >> 8) & 0xffu),
          static_cast<float>((c >> 16) & 0xffu), static_cast<float>((c >> 24) & 0xffu)};
}

// Clamping before adding 0.5 rounds to nearest without leaving a byte: 300 becomes 255.5 and is
// cut to 255, so no channel spills into its neighbour.
std::uint32_t Pack(const glm::vec4& c) {
  const auto b = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); };
  return b(c.x) | (b(c.y) << 8) | (b(c.z) << 16) | (b(c.w) << 24);
}

UiVertex Lerp(const UiVertex& a, const UiVertex& b, float t) {
  UiVertex v;
  v.position = a.position + (b.position - a.position) * t;
  v.uv = a.uv + (b.uv - a.uv) * t;
  v.color = Pack(Unpack(a.color) + (Unpack(b.color) - Unpack(a.color)) * t);
  return v;
}

// The part of a triangle on one side of the line uv.y = cut (below when `below`): at most four points.
std::size_t Clip(const std::array<UiVertex, 3>& tri, float cut, bool below, std::array<UiVertex, 4>& out) {
  // Walks the edges in order, keeping inside corners and adding a point where an edge crosses the
  // line, so the winding survives. One or two inside corners give three or four points. The
  // division is never by zero, since ends on different sides differ in uv.y.
  std::size_t count = 0;
  // A point on the line belongs to the part below, so nothing on the line is drawn twice.
  const auto inside = [&](const UiVertex& v) { return below ? v.uv.y <= cut : v.uv.y > cut; };
  for (std::size_t i = 0; i < 3; ++i) {
    const UiVertex& a = tri[i];
    const UiVertex& b = tri[(i + 1) % 3];
    const bool ia = inside(a);
    const bool ib = inside(b);
    if (ia) out[count++] = a;
    if (ia != ib) out[count++] = Lerp(a, b, (cut - a.uv.y) / (b.uv.y - a.uv.y));
  }
  return count;
}

// Scratch kept across rebuilds: a fill that moves every frame rebuilds every frame.
struct Scratch {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
};

void UnlockFill(const engine::Material& material, const engine::Graphic&, UiMesh& mesh, const engine::Rect&) {
  const float progress = std::clamp(material.GetFloat("_Progress"), 0.0f, 1.0f);
  glm::vec4 sprite = material.GetVector("_SpriteRect");
  if (!(sprite.w > sprite.y)) sprite = {0.0f, 0.0f, 1.0f, 1.0f};
  // A sprite spanning 0.5 to 1.0 at progress 0.25 is cut at 0.625.
  const float cut = sprite.y + (sprite.w - sprite.y) * progress;

  static Scratch scratch;
  scratch.vertices.clear();
  scratch.indices.clear();
  const auto emit = [&](const std::array<UiVertex, 4>& poly, std::size_t count, bool locked) {
    if (count < 3) return;
    // Shoelace sum, signed by the winding, hence the absolute value in the test below.
    float twiceArea = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
      const glm::vec2 a = poly[i].position;
      const glm::vec2 b = poly[(i + 1) % count].position;
      twiceArea += a.x * b.y - b.x * a.y;
    }
    if (std::fabs(twiceArea) < 1e-6f) return;  // a sliver along the line: nothing to see
    const auto first = static_cast<std::uint32_t>(scratch.vertices.size());
    for (std::size_t i = 0; i < count; ++i) {
      UiVertex v = poly[i];
      if (locked) v.color = UnlockFillLockedColor(v.color);
      scratch.vertices.push_back(v);
    }
    // Fan around the first point: four points give (0, 1, 2) and (0, 2, 3).
    for (std::uint32_t i = 1; i + 1 < count; ++i) {
      scratch.indices.push_back(first);
      scratch.indices.push_back(first + i);
      scratch.indices.push_back(first + i + 1);
    }
  };
  std::array<UiVertex, 4> poly{};
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::array<UiVertex, 3> tri = {mesh.vertices[mesh.indices[i]], mesh.vertices[mesh.indices[i + 1]],
                                         mesh.vertices[mesh.indices[i + 2]]};
    // Clip has filled poly by the time emit's body reads it, because arguments are evaluated
    // first.
    emit(poly, Clip(tri, cut, true, poly), false);
    emit(poly, Clip(tri, cut, false, poly), true);
  }
  // The mesh's old buffers become the scratch of the next call, which clears them before use.
  mesh.vertices.swap(scratch.vertices);
  mesh.indices.swap(scratch.indices);
  mesh.ResetParts();
}

}  // namespace

std::uint32_t UnlockFillLockedColor(std::uint32_t packed) {
  const glm::vec4 c = Unpack(packed);
  // White gives 255 x 0.45 = 114.75, packed as 115.
  const float grey = (0.299f * c.x + 0.587f * c.y + 0.114f * c.z) * kUnlockFillLockedBrightness;
  return Pack({grey, grey, grey, c.w});
}

void RegisterUnlockFillShader() { engine::UiShaders::Register(kUnlockFillShader, &UnlockFill); }

}  // namespace vowline::widgets
