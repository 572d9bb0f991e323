#include "platform/engine/render/static_geometry.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/mesh.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/transform.h"

namespace vowline::engine {

namespace {

// The edge of the cubes that chunks gather in: small enough that culling by chunk still drops what
// is behind the camera, large enough that a level's road makes a few dozen chunks rather than
// hundreds.
constexpr float kStaticChunkSize = 40.0f;

std::uint64_t FoldStatic(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDull;
}

// The renderer's materials and their versions, folded into one value.
std::uint64_t MaterialsSeen(const MeshRenderer& r) {
  std::uint64_t h = r.materials.size();
  for (const auto& material : r.materials) {
    h = FoldStatic(h, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(material.get())));
    h = FoldStatic(h, material ? material->Version() : 0);
  }
  return h;
}

}  // namespace

StaticGeometry::StaticGeometry() = default;
StaticGeometry::~StaticGeometry() {
  for (const Member& m : _members) m.renderer->_merged = false;
}

StaticGeometry::Member StaticGeometry::Snapshot(MeshRenderer& r) {
  Member m{};
  m.renderer = &r;
  m.model = r.GetTransform().LocalToWorldMatrix();
  m.worldRevision = r.GetTransform().WorldRevision();
  m.mesh = r.mesh.get();
  m.meshRevision = r.mesh ? r.mesh->revision : 0;
  m.materials = MaterialsSeen(r);
  m.hasColor = r.HasColorOverride();
  const Color& c = r.ColorOverride();
  m.color = m.hasColor ? glm::vec4(c.r, c.g, c.b, c.a) : glm::vec4(0.0f);
  m.castShadows = r.castShadows;
  m.receiveShadows = r.receiveShadows;
  return m;
}

bool StaticGeometry::Unchanged(Member& m) {
  const MeshRenderer& r = *m.renderer;
  const Transform& t = r.GetTransform();
  if (t.WorldRevision() != m.worldRevision) {
    const glm::mat4 model = t.LocalToWorldMatrix();
    if (std::memcmp(&model, &m.model, sizeof model) != 0) return false;
    m.worldRevision = t.WorldRevision();
  }
  if (m.mesh != r.mesh.get() || m.meshRevision != (r.mesh ? r.mesh->revision : 0)) return false;
  if (MaterialsSeen(r) != m.materials || m.hasColor != r.HasColorOverride()) return false;
  const Color& c = r.ColorOverride();
  if (m.hasColor && m.color != glm::vec4(c.r, c.g, c.b, c.a)) return false;
  return m.castShadows == r.castShadows && m.receiveShadows == r.receiveShadows;
}

bool StaticGeometry::Take(Renderer& renderer) {
  auto* r = dynamic_cast<MeshRenderer*>(&renderer);
  bool mergeable =
      r && r->MeshUsable() && glm::determinant(glm::mat3(r->GetTransform().LocalToWorldMatrix())) != 0.0f;
  if (mergeable) {
    for (std::size_t i = 0; i < r->mesh->SubMeshCount(); ++i) {
      if (r->SubMeshMaterial(i)->Shader() == ShaderKind::Transparent) mergeable = false;
    }
  }
  if (!mergeable) {
    renderer.isStatic = false;
    return false;
  }
  _members.push_back(Snapshot(*r));
  r->_merged = true;
  _dirty = true;
  return true;
}

void StaticGeometry::Drop(Renderer& renderer) {
  if (!renderer._merged) return;
  renderer._merged = false;
  // Shown again it draws on its own: taking it back would bake everything again mid-play.
  renderer.isStatic = false;
  std::erase_if(_members, [&](const Member& m) { return m.renderer == &renderer; });
  Hole(static_cast<const MeshRenderer&>(renderer));
}

void StaticGeometry::Hole(const MeshRenderer& renderer) {
  if (_dirty) return;  // not baked yet: the next bake leaves it out anyway
  for (std::size_t gi = 0; gi < _groups.size(); ++gi) {
    bool changed = false;
    for (Entry& e : _entries[gi]) {
      if (e.renderer != &renderer) continue;
      e.renderer = nullptr;
      if (e.indexCount == 0 || !_verticesKept) continue;
      auto& indices = _groups[gi].mesh->indices;
      const auto from = indices.begin() + e.indexStart;
      std::fill(from, from + e.indexCount, *from);
      changed = true;
    }
    if (changed) ++_groups[gi].mesh->revision;
  }
}

void StaticGeometry::HandBackChanged() {
  for (std::size_t i = 0; i < _members.size();) {
    Member& m = _members[i];
    if (Unchanged(m) && m.renderer->MeshUsable()) {
      ++i;
      continue;
    }
    // It moved or changed after all: it draws on its own from now on.
    MeshRenderer& gone = *m.renderer;
    gone._merged = false;
    gone.isStatic = false;
    _members.erase(_members.begin() + static_cast<std::ptrdiff_t>(i));
    Hole(gone);
  }
}

void StaticGeometry::Bake() {
  _dirty = false;
  for (auto& entries : _entries) entries.clear();
  for (Group& g : _groups) g.material.reset();
  // Sort every sub-mesh of every member into its group, in the members' order.
  for (std::uint32_t mi = 0; mi < _members.size(); ++mi) {
    const MeshRenderer& r = *_members[mi].renderer;
    for (std::uint32_t s = 0; s < r.mesh->SubMeshCount(); ++s) {
      const Material& material = *r.SubMeshMaterial(s);
      const Texture* texture = material.MainTexture().get();
      std::size_t gi = 0;
      while (gi < _groups.size() &&
             !(_groups[gi].shader == material.Shader() && _groups[gi].texture.get() == texture &&
               _groups[gi].castShadows == r.castShadows && _groups[gi].receiveShadows == r.receiveShadows)) {
        ++gi;
      }
      if (gi == _groups.size()) {
        Group& g = _groups.emplace_back();
        g.shader = material.Shader();
        g.texture = material.MainTexture();
        g.castShadows = r.castShadows;
        g.receiveShadows = r.receiveShadows;
        g.mesh = std::make_shared<Mesh>();
        g.drawn = g.mesh;
        _entries.emplace_back();
      }
      if (!_groups[gi].material) _groups[gi].material = r.SubMeshMaterial(s);
      _entries[gi].push_back({&r, s, 0, 0, 0});
    }
  }
  // Each group's sub-meshes gather by the cell their bounds' centre falls in. Members register along
  // the level (its road pieces, then what stands on them), and a cell first reached comes right after
  // the nearest cell already known, so the chunks follow the road, with what stands beside it next to
  // the road's own: what the camera sees is a run of neighbouring chunks, drawn as one range.
  std::vector<glm::ivec3> cells;
  std::vector<glm::ivec3> entryCells;
  for (auto& entries : _entries) {
    cells.clear();
    entryCells.clear();
    for (const Entry& e : entries) {
      const Bounds bounds =
          TransformBounds(e.renderer->mesh->bounds, e.renderer->GetTransform().LocalToWorldMatrix());
      const glm::ivec3 cell(glm::floor(bounds.center / kStaticChunkSize));
      entryCells.push_back(cell);
      if (std::find(cells.begin(), cells.end(), cell) != cells.end()) continue;
      std::size_t after = cells.size();
      int nearest = 0;
      for (std::size_t c = cells.size(); c-- > 0;) {
        const glm::ivec3 d = glm::abs(cells[c] - cell);
        const int distance = std::max({d.x, d.y, d.z});
        if (after == cells.size() || distance < nearest) {
          after = c;
          nearest = distance;
        }
      }
      const auto at =
          after == cells.size() ? cells.end() : cells.begin() + static_cast<std::ptrdiff_t>(after) + 1;
      cells.insert(at, cell);
    }
    for (std::size_t ei = 0; ei < entries.size(); ++ei) {
      const auto found = std::find(cells.begin(), cells.end(), entryCells[ei]);
      entries[ei].cell = static_cast<std::uint32_t>(found - cells.begin());
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.cell < b.cell; });
  }

  for (std::size_t gi = 0; gi < _groups.size(); ++gi) {
    Group& g = _groups[gi];
    Mesh& out = *g.mesh;
    out.Clear();
    g.chunks.clear();
    Chunk* chunk = nullptr;
    std::uint32_t indexTotal = 0;  // indices baked so far, kept or not
    for (std::size_t ei = 0; ei < _entries[gi].size(); ++ei) {
      Entry& e = _entries[gi][ei];
      const MeshRenderer& r = *e.renderer;
      const Mesh& source = *r.mesh;
      const glm::mat4 model = r.GetTransform().LocalToWorldMatrix();
      const Bounds bounds = TransformBounds(source.bounds, model);
      if (chunk && ei > 0 && _entries[gi][ei - 1].cell == e.cell) {
        chunk->bounds.Encapsulate(bounds);
      } else {
        chunk = &g.chunks.emplace_back();
        chunk->bounds = bounds;
        chunk->indexStart = indexTotal;
      }
      const SubMesh range = source.GetSubMesh(e.subMesh);
      if (range.indexCount == 0) continue;
      e.indexStart = indexTotal;
      e.indexCount = range.indexCount;
      indexTotal += range.indexCount;
      chunk->indexCount = indexTotal - chunk->indexStart;
      if (!_verticesKept) continue;

      const Material& material = *r.SubMeshMaterial(e.subMesh);
      const Color& c = r.ColorOverride();
      const glm::vec4 tint = r.HasColorOverride() ? glm::vec4(c.r, c.g, c.b, c.a) : material.MainColor();
      const glm::vec4& st = material.MainTextureScaleOffset();
      const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
      // Only the vertices this sub-mesh uses, renumbered, so a mesh of many sub-meshes is not
      // copied once per material.
      std::uint32_t lo = ~0u, hi = 0;
      for (std::uint32_t k = 0; k < range.indexCount; ++k) {
        const std::uint32_t v = source.indices[range.indexStart + k];
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
      const auto base = static_cast<std::uint32_t>(out.positions.size());
      for (std::uint32_t v = lo; v <= hi; ++v) {
        out.positions.push_back(glm::vec3(model * glm::vec4(source.positions[v], 1.0f)));
        const glm::vec3 n = source.normals.empty() ? glm::vec3(0.0f, 1.0f, 0.0f) : source.normals[v];
        out.normals.push_back(glm::normalize(normalMatrix * n));
        const glm::vec2 uv = source.uvs.empty() ? glm::vec2(0.0f) : source.uvs[v];
        out.uvs.push_back(glm::vec2(st.z, st.w) + uv * glm::vec2(st.x, st.y));
        const Color vc = source.colors.empty() ? Color::White() : source.colors[v];
        out.colors.push_back({vc.r * tint.r, vc.g * tint.g, vc.b * tint.b, vc.a * tint.a});
      }
      for (std::uint32_t k = 0; k < range.indexCount; ++k) {
        out.indices.push_back(base + source.indices[range.indexStart + k] - lo);
      }
    }
    out.RecalculateBounds();
    ++out.revision;
  }
}

}  // namespace vowline::engine
