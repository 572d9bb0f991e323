/*
 * Bends source meshes and extruded sections along a path and gathers them into one mesh in the
 * object's local space, with one submesh per channel. Setters and path rebuilds only mark the mesh
 * dirty; LateUpdate, or the first request for the mesh, then runs Build. Build finds the path,
 * looks for an equal earlier build, and otherwise goes through LayChannel and LayCopies to lay the
 * vertices. The store of earlier builds is shared by the components and has no lock, so builds
 * belong on one thread.
 */
#include "platform/spline/spline_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace vowline::spline {

// Road pieces of one shape lay the same mesh, whatever their place in the level: the mesh is in
// its own object's local space and the path moves with it. A build is keyed by everything it reads
// (the path's points, how the mesh object sits below the path's, the shape of the path's world
// matrix up to a rotation, and the channels) and copied from an earlier build of the same key. Only
// builds that logged nothing are kept, so every warning is still given by a build.
struct SplineMeshBuildKey {
  std::vector<std::uint8_t> bytes;
  std::vector<std::weak_ptr<const engine::Mesh>> sources;  // checked on use: a freed source misses

  // Appends the value's raw bytes, so T must hold its whole state in itself: a vector or string
  // would add its pointers, not its contents. Values that are equal but differ in bytes, such as
  // 0.0 and -0.0, only cost a fresh build.
  template <typename T>
  void Add(const T& value) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
  }
};

namespace {

// Past this many copies of one definition the content is almost surely wrong (a source of near-zero
// length), and the mesh would take memory the phone does not have.
constexpr int kMaxCopies = 4096;

// Rebuilds normals for the vertices from firstVertex on, using the triangles from firstIndex on;
// those triangles must use no earlier vertex. The cross products are summed at full length, so
// larger triangles weigh more. Corners (0,0,0), (0,0,1), (1,0,0) give +Y.
void RecalculateNormalsFrom(engine::Mesh& mesh, std::size_t firstVertex, std::size_t firstIndex) {
  for (std::size_t v = firstVertex; v < mesh.positions.size(); ++v) mesh.normals[v] = glm::vec3(0.0f);
  for (std::size_t i = firstIndex; i + 2 < mesh.indices.size(); i += 3) {
    const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    const glm::vec3 n =
        glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    mesh.normals[a] += n;
    mesh.normals[b] += n;
    mesh.normals[c] += n;
  }
  for (std::size_t v = firstVertex; v < mesh.positions.size(); ++v) {
    const float len = glm::length(mesh.normals[v]);
    // A vertex with no triangle, or only degenerate ones, gets straight up instead of a division
    // by zero.
    mesh.normals[v] = len > 1e-12f ? mesh.normals[v] / len : glm::vec3(0, 1, 0);
  }
}

struct CachedBuild {
  std::vector<std::uint8_t> key;
  std::vector<std::weak_ptr<const engine::Mesh>> sources;
  engine::Mesh mesh;
};

// Bounded: a level uses a few dozen piece shapes; older shapes give way, oldest first.
constexpr std::size_t kMaxCachedBuilds = 96;

std::vector<CachedBuild>& CachedBuilds() {
  static std::vector<CachedBuild> builds;
  return builds;
}
// The slot to overwrite next, used only once the store is full: the 97th build replaces slot 0,
// the 98th slot 1, and so on around.
std::size_t& NextCachedSlot() {
  static std::size_t next = 0;
  return next;
}

// The key bytes hold source addresses, and a new mesh can take a freed one's address, so the
// owners are compared too. Without the !a test two freed sources would both lock to null and
// match.
bool SameSources(const CachedBuild& entry, const SplineMeshBuildKey& key) {
  if (entry.sources.size() != key.sources.size()) return false;
  for (std::size_t i = 0; i < entry.sources.size(); ++i) {
    const auto a = entry.sources[i].lock();
    if (!a || a != key.sources[i].lock()) return false;
  }
  return true;
}

// The result points into the store and is good only until the next StoreCachedBuild; Build copies
// from it at once.
const engine::Mesh* FindCachedBuild(const SplineMeshBuildKey& key) {
  for (const CachedBuild& entry : CachedBuilds()) {
    if (entry.key == key.bytes && SameSources(entry, key)) return &entry.mesh;
  }
  return nullptr;
}

void StoreCachedBuild(SplineMeshBuildKey&& key, const engine::Mesh& mesh) {
  auto& builds = CachedBuilds();
  CachedBuild entry{std::move(key.bytes), std::move(key.sources), mesh};
  if (builds.size() < kMaxCachedBuilds) {
    builds.push_back(std::move(entry));
    return;
  }
  std::size_t& next = NextCachedSlot();
  builds[next] = std::move(entry);
  next = (next + 1) % kMaxCachedBuilds;
}

// FNV-1a over the raw bytes. The byte count goes in first, so moving an element from the end of
// one array to the start of the next still changes the hash.
template <typename T>
void HashInto(std::uint64_t& hash, const std::vector<T>& values) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(values.data());
  const std::size_t n = values.size() * sizeof(T);
  hash = (hash ^ n) * 1099511628211ull;
  for (std::size_t i = 0; i < n; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
}

// Covers the five arrays LayCopies reads from a source.
std::uint64_t Fingerprint(const engine::Mesh& mesh) {
  std::uint64_t hash = 14695981039346656037ull;
  HashInto(hash, mesh.positions);
  HashInto(hash, mesh.normals);
  HashInto(hash, mesh.uvs);
  HashInto(hash, mesh.colors);
  HashInto(hash, mesh.indices);
  return hash;
}

// Copies a build's contents, keeping the target's storage and its own revision.
void CopyBuild(const engine::Mesh& from, engine::Mesh& to) {
  to.positions.assign(from.positions.begin(), from.positions.end());
  to.normals.assign(from.normals.begin(), from.normals.end());
  to.uvs.assign(from.uvs.begin(), from.uvs.end());
  to.colors.assign(from.colors.begin(), from.colors.end());
  to.indices.assign(from.indices.begin(), from.indices.end());
  to.subMeshes.assign(from.subMeshes.begin(), from.subMeshes.end());
}

}  // namespace

// Where one definition's copies go, shared by every vertex they lay.
struct SplineMesh::Placement {
  glm::mat4 toLocal{1.0f};
  glm::mat3 normalToLocal{1.0f};
  float pathLength = 0.0f;
  float start = 0.0f;   // where the channel's stretch begins, distance from the path's start
  float length = 0.0f;  // the stretch's length
};

void SplineMesh::Awake() { Watch(Path()); }

void SplineMesh::LateUpdate() {
  if (_dirty) Build();
}

void SplineMesh::OnDestroy() { Watch(nullptr); }

// An explicitly set spline wins over one found on this object or above it. Build asks again each
// time, so a changed parent is seen at the next build.
SplinePath* SplineMesh::Path() const {
  if (spline) return spline.Get();
  return GetObject().GetComponentInParent<SplinePath>();
}

// Moves the subscription from the old path to the new one. The callback captures this, which is
// why OnDestroy passes null to drop it. It only sets the flag, so several path rebuilds before
// LateUpdate cost one build.
void SplineMesh::Watch(SplinePath* path) {
  if (_watched.Get() == path) return;
  if (SplinePath* old = _watched.Get()) old->OnRebuilt.UnsubscribeOwner(this);
  _watched = path;
  if (path) path->OnRebuilt.Subscribe([this](SplinePath&) { _dirty = true; }, this);
  _dirty = true;
}

const engine::Mesh& SplineMesh::GetMesh() {
  if (_dirty) Build();
  return *_mesh;
}

// Shares the object that Build refills in place, so a holder sees later builds too; its revision
// tells them apart.
std::shared_ptr<const engine::Mesh> SplineMesh::SharedMesh() {
  if (_dirty) Build();
  return _mesh;
}

// Builds even when nothing is marked dirty, as after writing to the channels directly, which sets
// no flag.
void SplineMesh::Rebuild() { Build(); }

// Changes nothing when an index is out of range. Otherwise the new mesh shows at the next build;
// an empty one lets the definition's section be used instead.
bool SplineMesh::SetMesh(std::size_t channel, std::size_t definition, engine::Asset<engine::Mesh> mesh) {
  if (channel >= channels.size() || definition >= channels[channel].meshes.size()) {
    engine::Log::Warning("SplineMesh " + GetObject().Path() + ": no mesh definition " +
                         std::to_string(definition) + " in channel " + std::to_string(channel) +
                         " to set a mesh on");
    return false;
  }
  channels[channel].meshes[definition].mesh = std::move(mesh);
  _dirty = true;
  return true;
}

bool SplineMesh::SetUVOverride(std::size_t channel, UVOverride mode) {
  if (channel >= channels.size()) {
    engine::Log::Warning("SplineMesh " + GetObject().Path() + ": no channel " + std::to_string(channel) +
                         " to set the UV override of");
    return false;
  }
  channels[channel].uvOverride = mode;
  _dirty = true;
  return true;
}

// Returns false when the walk up the parents never meets the path's object; the half-filled key
// must then be dropped. List sizes go in before the elements, so that neighbouring lists cannot
// run into each other.
bool SplineMesh::KeyOf(const SplinePath& path, SplineMeshBuildKey& key) const {
  // The mesh object's place below the path's object, as authored; a path elsewhere is not keyed.
  const engine::Transform* pathTransform = &path.GetTransform();
  for (const engine::Transform* t = &GetTransform(); t != pathTransform; t = t->Parent()) {
    if (!t) return false;
    key.Add(t->LocalPosition());
    key.Add(t->LocalRotation());
    key.Add(t->LocalScale());
  }
  // The world frame enters only through lengths and angles, which a rotation keeps.
  const glm::mat3 m3(pathTransform->LocalToWorldMatrix());
  // For a matrix M this is MᵀM, in which a rotation cancels out: a turned piece still gives the
  // identity, while a uniform scale of 2 gives 4 on the diagonal. A mirrored matrix gives the same
  // product, so the determinant's sign is added.
  key.Add(glm::transpose(m3) * m3);
  key.Add(glm::determinant(m3) < 0.0f);
  key.Add(path.samplesPerSegment);
  key.Add(path.points.size());
  for (const SplinePoint& p : path.points) key.Add(p);
  key.Add(channels.size());
  for (const SplineMeshChannel& channel : channels) {
    key.Add(channel.count);
    key.Add(channel.spacing);
    key.Add(channel.clipFrom);
    key.Add(channel.clipTo);
    key.Add(channel.uvOverride);
    key.Add(channel.uvScale);
    key.Add(channel.uvOffset);
    key.Add(channel.meshes.size());
    for (const SplineMeshDefinition& d : channel.meshes) {
      key.Add(d.mesh.get());
      if (d.mesh) {
        // Sources are shared and could be edited in place; their contents are cheap to fingerprint
        // next to bending every vertex of every copy along the path.
        const engine::Mesh& source = *d.mesh;
        key.Add(source.revision);
        key.Add(Fingerprint(source));
        key.sources.push_back(d.mesh.value);
      }
      key.Add(d.section.size());
      for (const SectionPoint& point : d.section) key.Add(point);
      key.Add(d.sectionStep);
      key.Add(d.offset);
      key.Add(d.rotation);
      key.Add(d.scale);
    }
  }
  return true;
}

void SplineMesh::Build() {
  engine::Mesh& mesh = *_mesh;
  SplinePath* path = Path();
  Watch(path);
  _dirty = false;  // Watch marks a newly found path dirty; this build is its answer
  if (!path) {
    mesh.Clear();
    engine::Log::Warning("SplineMesh " + GetObject().Path() +
                         ": no SplinePath set, on this object or above it; the mesh is empty");
  } else {
    SplineMeshBuildKey key;
    const bool keyed = KeyOf(*path, key);
    if (const engine::Mesh* earlier = keyed ? FindCachedBuild(key) : nullptr) {
      CopyBuild(*earlier, mesh);
    } else {
      mesh.Clear();
      _warned = false;
      const glm::mat4 toLocal = glm::inverse(GetTransform().LocalToWorldMatrix());
      bool anyColors = false;
      for (std::size_t c = 0; c < channels.size(); ++c) {
        // A channel that lays nothing still gets its empty submesh, so submesh and channel indices
        // stay equal.
        const auto first = static_cast<std::uint32_t>(mesh.indices.size());
        LayChannel(*path, c, toLocal, anyColors);
        mesh.subMeshes.push_back({first, static_cast<std::uint32_t>(mesh.indices.size()) - first});
      }
      // LayCopies writes white for sources without colours to keep the arrays in step; if no
      // source had any, the array is dropped.
      if (!anyColors) mesh.colors.clear();
      if (keyed && !_warned) StoreCachedBuild(std::move(key), mesh);
    }
  }
  // Needed on all the paths above, as CopyBuild does not bring the bounds along.
  mesh.RecalculateBounds();
  ++mesh.revision;
  // Raised last, with the flag already clear, so a listener that calls GetMesh gets the finished
  // mesh and starts no second build.
  OnMeshBuilt.Raise(*this);
}

void SplineMesh::LayChannel(const SplinePath& path, std::size_t channelIndex, const glm::mat4& toLocal,
                            bool& anyColors) {
  const SplineMeshChannel& channel = channels[channelIndex];
  Placement placement;
  placement.toLocal = toLocal;
  // Normals need the inverse transpose to stay perpendicular to their surface under non-uniform
  // scale.
  placement.normalToLocal = glm::transpose(glm::inverse(glm::mat3(toLocal)));
  placement.pathLength = path.CalculateLength();
  // The clip ends may come in either order. From 0.75 to 0.25 on a path 200 long gives lo 0.25 and
  // hi 0.75, so start 50 and length 100.
  const double lo = std::clamp(std::min(channel.clipFrom, channel.clipTo), 0.0, 1.0);
  const double hi = std::clamp(std::max(channel.clipFrom, channel.clipTo), 0.0, 1.0);
  placement.start = static_cast<float>(lo * placement.pathLength);
  placement.length = static_cast<float>((hi - lo) * placement.pathLength);
  // Also keeps the later divisions by the stretch's and the path's length away from zero.
  if (placement.length <= 0.0f) return;

  for (std::size_t d = 0; d < channel.meshes.size(); ++d) {
    const SplineMeshDefinition& definition = channel.meshes[d];
    // Made only for a log line: a healthy rebuild allocates nothing once the mesh has its size.
    const auto where = [&] {
      return "SplineMesh " + GetObject().Path() + ": channel " + std::to_string(channelIndex) + " mesh " +
             std::to_string(d);
    };
    if (definition.mesh) {
      if (const std::string problem = definition.mesh->Problem(); !problem.empty()) {
        // Keeps this build out of the store, so that the next one warns again.
        _warned = true;
        engine::Log::Warning(where() + " (" + definition.mesh.path + ") is skipped: " + problem);
        continue;
      }
      LayCopies(path, channel, definition, *definition.mesh, placement, anyColors);
    } else if (!definition.section.empty()) {
      // The floor keeps a zero or negative step from breaking the division. A length of 10 with
      // step 3 gives ceil(3.33) = 4 rings.
      const float step = std::max(definition.sectionStep, 0.01f);
      const int rings = std::clamp(static_cast<int>(std::ceil(placement.length / step)), 1, kMaxCopies);
      ExtrudeSection(definition.section, placement.length, rings, _sweep);
      LayCopies(path, channel, definition, _sweep, placement, anyColors);
    } else {
      _warned = true;
      engine::Log::Warning(where() + " has neither a mesh nor a section; it lays nothing");
    }
  }
}

// Shapes the source by the definition's scale, rotation and offset, measures its extent in z,
// divides the stretch into equal slots with gaps between, and bends one copy into each. x and y
// become the offset from the path, z the distance along it.
void SplineMesh::LayCopies(const SplinePath& path, const SplineMeshChannel& channel,
                           const SplineMeshDefinition& definition, const engine::Mesh& source,
                           const Placement& placement, bool& anyColors) {
  // An empty source would leave the z extent below infinite.
  if (source.positions.empty()) return;
  // A swept section already spans the whole stretch, so it is laid once and the channel's count
  // and spacing do not apply.
  const bool swept = !definition.mesh;
  const glm::quat turn = engine::EulerToQuat(definition.rotation);
  const glm::vec3 scale = definition.scale;
  const glm::vec3 offset(definition.offset, 0.0f);
  const auto shape = [&](const glm::vec3& p) { return turn * (p * scale) + offset; };

  float zMin = INFINITY, zMax = -INFINITY;
  for (const glm::vec3& p : source.positions) {
    const float z = shape(p).z;
    zMin = std::min(zMin, z);
    zMax = std::max(zMax, z);
  }
  const float natural = zMax - zMin;
  const float spacing = swept ? 0.0f : std::max(channel.spacing, 0.0f);
  int copies = 1;
  if (!swept) {
    if (channel.count > 0) {
      copies = channel.count;
    } else if (natural + spacing > 0.0f) {
      // The nearest whole number of copies; the slots then stretch or squeeze to fit exactly.
      // Length 10, natural 3 and spacing 0.5 give 10.5 / 3.5 = 3 copies, each with a slot of (10 -
      // 1) / 3 = 3. A result of 0 becomes 1 below.
      copies = static_cast<int>(std::lround((placement.length + spacing) / (natural + spacing)));
    }
    if (copies > kMaxCopies) {
      _warned = true;
      engine::Log::Warning("SplineMesh " + GetObject().Path() + ": " + std::to_string(copies) +
                           " copies of " +
                           (definition.mesh.path.empty() ? std::string("a mesh") : definition.mesh.path) +
                           " asked for; laying " + std::to_string(kMaxCopies));
    }
    copies = std::clamp(copies, 1, kMaxCopies);
  }
  // Floored at zero because gaps longer than the stretch would give a negative slot and lay the
  // copies back to front.
  const float slot = std::max(
      0.0f, (placement.length - spacing * static_cast<float>(copies - 1)) / static_cast<float>(copies));
  // Non-uniform scale bends normals by its inverse; a mirroring scale turns faces inside out.
  const glm::vec3 normalScale(scale.x != 0 ? 1 / scale.x : 0, scale.y != 0 ? 1 / scale.y : 0,
                              scale.z != 0 ? 1 / scale.z : 0);
  // Only an odd number of negative axes mirrors: (-1, 1, 1) does, (-1, -1, 1) is a half turn.
  const bool mirrored = scale.x * scale.y * scale.z < 0.0f;
  const bool hasNormals = !source.normals.empty();
  const bool hasUVs = !source.uvs.empty();
  const bool hasColors = !source.colors.empty();
  anyColors = anyColors || hasColors;

  engine::Mesh& mesh = *_mesh;
  for (int k = 0; k < copies; ++k) {
    const float slotStart = placement.start + static_cast<float>(k) * (slot + spacing);
    // Source indices count from 0, so each copy's are shifted by the vertices laid before it.
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    const std::size_t firstIndex = mesh.indices.size();
    for (std::size_t v = 0; v < source.positions.size(); ++v) {
      const glm::vec3 p = shape(source.positions[v]);
      // With z from -1 to 1 and a slot of 3, a vertex at z = 0 lies 1.5 into its slot. A source
      // with no depth sits in the middle.
      const float along = slotStart + (natural > 0.0f ? (p.z - zMin) / natural * slot : slot * 0.5f);
      const SplineSample s =
          path.Evaluate(static_cast<double>(along) / static_cast<double>(placement.pathLength));
      const glm::vec3 world = s.position + (s.right * p.x + s.up * p.y) * s.size;
      mesh.positions.emplace_back(placement.toLocal * glm::vec4(world, 1.0f));
      // Only holds the place when the source has no normals; they are worked out after the copy's
      // triangles are in.
      glm::vec3 normal(0, 1, 0);
      if (hasNormals) {
        const glm::vec3 n = turn * (source.normals[v] * normalScale);
        normal = glm::normalize(placement.normalToLocal * (s.right * n.x + s.up * n.y + s.forward * n.z));
      }
      mesh.normals.push_back(normal);

      glm::vec2 uv = hasUVs ? source.uvs[v] : glm::vec2(0.0f);
      // Measured from the start of the stretch, not of the copy, so textures run on across copies.
      // At 25 of 100, the Stretch modes give 0.25 and the Tile modes 25; uvScale and uvOffset
      // apply afterwards, so a scale of 0.1 turns 25 into 2.5.
      const float distance = along - placement.start;
      switch (channel.uvOverride) {
        case UVOverride::None:
          break;
        case UVOverride::StretchU:
          uv.x = distance / placement.length;
          break;
        case UVOverride::StretchV:
          uv.y = distance / placement.length;
          break;
        case UVOverride::TileU:
          uv.x = distance;
          break;
        case UVOverride::TileV:
          uv.y = distance;
          break;
      }
      mesh.uvs.push_back(uv * channel.uvScale + channel.uvOffset);
      mesh.colors.push_back(hasColors ? source.colors[v] : engine::Color::White());
    }
    for (std::size_t i = 0; i + 2 < source.indices.size(); i += 3) {
      const std::uint32_t a = base + source.indices[i];
      const std::uint32_t b = base + source.indices[i + 1];
      const std::uint32_t c = base + source.indices[i + 2];
      if (mirrored) {
        // Swapping two corners turns the face back outwards after a mirroring scale.
        mesh.indices.insert(mesh.indices.end(), {a, c, b});
      } else {
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
      }
    }
    // Limited to this copy, so normals already laid by earlier copies and definitions stay as they
    // are.
    if (!hasNormals) RecalculateNormalsFrom(mesh, base, firstIndex);
  }
}

}  // namespace vowline::spline
