/*
 * Builds a road profile as a left-to-right polyline and sweeps a profile along +Z into a mesh.
 * ExtrudeSection first writes two vertices per ring for each usable edge, then derives the indices
 * from that fixed layout, so the two loops must agree on it.
 */
#include "platform/spline/cross_section.h"

#include <algorithm>
#include <cstdint>

namespace vowline::spline {

std::vector<SectionPoint> MakeRoadSection(float width, float kerbWidth, float kerbHeight) {
  const float half = std::max(width, 0.0f) * 0.5f;
  const float kerb = std::max(kerbWidth, 0.0f);
  const float outer = half + kerb;
  // Width 4 with kerbs 1 wide gives outer = 3, so the road's edges at x = -2 and 2 get u = 1/6 and
  // 5/6.
  const auto u = [outer](float x) { return outer > 0.0f ? (x + outer) / (2.0f * outer) : 0.0f; };
  std::vector<SectionPoint> section;
  if (kerb > 0.0f && kerbHeight > 0.0f) {
    // Outer face, top and inner face of the left kerb, the road, then the right kerb mirrored.
    for (const glm::vec2 p :
         {glm::vec2(-outer, 0), glm::vec2(-outer, kerbHeight), glm::vec2(-half, kerbHeight),
          glm::vec2(-half, 0), glm::vec2(half, 0), glm::vec2(half, kerbHeight), glm::vec2(outer, kerbHeight),
          glm::vec2(outer, 0)}) {
      section.push_back({p, u(p.x)});
    }
  } else {
    // A kerb width without a height still widens this flat strip.
    section.push_back({{-outer, 0}, 0.0f});
    section.push_back({{outer, 0}, 1.0f});
  }
  return section;
}

void ExtrudeSection(std::span<const SectionPoint> section, float length, int segments, engine::Mesh& out) {
  out.Clear();
  segments = std::max(segments, 1);
  std::uint32_t edges = 0;
  for (std::size_t e = 0; e + 1 < section.size(); ++e) {
    const glm::vec2 a = section[e].position;
    const glm::vec2 b = section[e + 1].position;
    if (glm::length(b - a) < 1e-6f) continue;
    // Left of the edge's direction, so a left-to-right floor faces up.
    const glm::vec2 n2 = glm::normalize(glm::vec2(-(b.y - a.y), b.x - a.x));
    const glm::vec3 normal(n2.x, n2.y, 0.0f);
    for (int r = 0; r <= segments; ++r) {
      const float z = length * static_cast<float>(r) / static_cast<float>(segments);
      out.positions.emplace_back(a.x, a.y, z);
      out.positions.emplace_back(b.x, b.y, z);
      out.normals.push_back(normal);
      out.normals.push_back(normal);
      out.uvs.emplace_back(section[e].u, z);
      out.uvs.emplace_back(section[e + 1].u, z);
    }
    // Skipped edges write no vertices and must not be counted, or the indices would run past the
    // end.
    ++edges;
  }
  // With 2 segments an edge owns 6 vertices, so edge 1, ring 1 starts at vertex 8.
  const auto ringStride = static_cast<std::uint32_t>(segments + 1) * 2;
  for (std::uint32_t e = 0; e < edges; ++e) {
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(segments); ++r) {
      const std::uint32_t a0 = e * ringStride + r * 2;  // this ring: a0 left, a0 + 1 right
      const std::uint32_t a1 = a0 + 2;                  // the next ring
      // This winding makes the triangle's cross product point the same way as the stored normal.
      out.indices.insert(out.indices.end(), {a0, a1, a0 + 1, a0 + 1, a1, a1 + 1});
    }
  }
  out.RecalculateBounds();
}

}  // namespace vowline::spline
