#pragma once
// A triangle mesh on the CPU: what generators produce, data assets hold and the renderer uploads.
//
// Per-vertex arrays are either empty or as long as `positions`. Indices come in threes; a triangle's
// front is the side that (b - a) x (c - a) points to, and RecalculateNormals follows the same rule.
// Sub-meshes are index ranges drawn with one material each; with none, the whole index list is one.
//
// A mesh is a described struct, so a JSON data asset ("@Meshes/RoadTile") reads straight into it.
// `bounds` is not part of that form: whoever fills or edits positions calls RecalculateBounds, and
// bumps `revision` so a renderer that keeps a copy on the GPU knows to upload again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/asset_text_reader.h"
#include "platform/engine/bounds.h"
#include "platform/engine/color.h"

namespace vowline::engine {

struct SubMesh {
  std::uint32_t indexStart = 0;
  std::uint32_t indexCount = 0;
  friend bool operator==(const SubMesh&, const SubMesh&) = default;
};
BOOST_DESCRIBE_STRUCT(SubMesh, (), (indexStart, indexCount))

struct Mesh {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<Color> colors;
  std::vector<std::uint32_t> indices;
  std::vector<SubMesh> subMeshes;
  Bounds bounds;  // local space
  std::uint64_t revision = 0;

  std::size_t VertexCount() const { return positions.size(); }
  std::size_t TriangleCount() const { return indices.size() / 3; }
  std::size_t SubMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
  SubMesh GetSubMesh(std::size_t index) const {
    if (subMeshes.empty())
      return index == 0 ? SubMesh{0, static_cast<std::uint32_t>(indices.size())} : SubMesh{};
    return index < subMeshes.size() ? subMeshes[index] : SubMesh{};
  }

  // Empties every array but keeps their storage, so a generator that refills the mesh each time
  // its input changes stops allocating once the mesh has reached its size.
  void Clear() {
    positions.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    subMeshes.clear();
    bounds = {};
  }

  void RecalculateBounds() {
    if (positions.empty()) {
      bounds = {};
      return;
    }
    glm::vec3 lo = positions.front();
    glm::vec3 hi = lo;
    for (const glm::vec3& p : positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    bounds = Bounds::FromMinMax(lo, hi);
  }

  // Area-weighted vertex normals from the triangles' front sides. Vertices no triangle uses get +Y.
  void RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
      const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
      if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
      const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
      normals[a] += n;
      normals[b] += n;
      normals[c] += n;
    }
    for (glm::vec3& n : normals) {
      const float len = glm::length(n);
      n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
  }

  // Empty when the arrays agree with each other; otherwise a short reason for a log line.
  std::string Problem() const {
    const std::size_t n = positions.size();
    if (!normals.empty() && normals.size() != n) return "normals and positions differ in count";
    if (!uvs.empty() && uvs.size() != n) return "uvs and positions differ in count";
    if (!colors.empty() && colors.size() != n) return "colors and positions differ in count";
    if (indices.size() % 3 != 0) return "index count is not a multiple of 3";
    for (std::uint32_t i : indices) {
      if (i >= n) return "index " + std::to_string(i) + " is past the last vertex";
    }
    for (const SubMesh& s : subMeshes) {
      if (std::uint64_t{s.indexStart} + s.indexCount > indices.size())
        return "a sub-mesh runs past the index list";
    }
    return {};
  }
};
BOOST_DESCRIBE_STRUCT(Mesh, (), (positions, normals, uvs, colors, indices, subMeshes))

// Mesh files are mostly long lists of numbers: they are read straight from their text into the
// arrays, with the same values the general reading gives.
template <>
struct AssetTextReader<Mesh> {
  static constexpr bool kAvailable = true;
  static bool Read(std::string_view text, Mesh& out);
};

}  // namespace vowline::engine
