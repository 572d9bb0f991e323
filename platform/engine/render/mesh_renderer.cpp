/*
 * Turns a mesh and its materials into draw requests, and reads, shares and names mesh assets.
 * Collect is the drawing path: MeshUsable vets the mesh, Baked looks for a single tinted copy, and
 * without one each sub-mesh is requested separately. Results are cached in mutable members beside
 * the pointer, revision or fingerprint they came from, so a mesh edited in place needs a new
 * revision to be noticed. Two process-wide maps, of loaded assets and of baked copies, hold weak
 * pointers, so the renderers and other holders decide how long a mesh lives.
 */
#include "platform/engine/render/mesh_renderer.h"

#include <algorithm>
#include <map>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/render/primitives.h"
#include "platform/engine/render/render_collector.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"

namespace vowline::engine {

namespace {

// Keyed by asset path. The transparent std::less<> lets LoadMeshAsset search with a string_view
// without building a string first.
std::map<std::string, std::weak_ptr<const Mesh>, std::less<>>& LoadedMeshes() {
  static std::map<std::string, std::weak_ptr<const Mesh>, std::less<>> loaded;
  return loaded;
}

// What a colour-baked copy is made of; copies with equal keys are shared.
struct BakeKey {
  const Mesh* mesh;
  std::uint64_t revision;
  std::vector<glm::vec4> colors;
  // Orders by mesh address, then revision, then the colour lists, where the first differing
  // component decides. Equal keys need the same colours in the same sub-mesh order.
  friend bool operator<(const BakeKey& a, const BakeKey& b) {
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.revision != b.revision) return a.revision < b.revision;
    return std::lexicographical_compare(a.colors.begin(), a.colors.end(), b.colors.begin(), b.colors.end(),
                                        [](const glm::vec4& x, const glm::vec4& y) {
                                          for (int i = 0; i < 4; ++i) {
                                            if (x[i] != y[i]) return x[i] < y[i];
                                          }
                                          return false;
                                        });
  }
};

std::map<BakeKey, std::weak_ptr<const Mesh>>& BakedMeshes() {
  static std::map<BakeKey, std::weak_ptr<const Mesh>> baked;
  return baked;
}

// The running value is shifted and multiplied at each step, so order counts: the same materials in
// swapped slots give a different fingerprint.
std::uint64_t FoldBake(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDull;
}

}  // namespace

// Taking absolute values of the matrix columns gives the half-size of the enclosing axis-aligned
// box without moving eight corners. For a quarter turn about Z, extents (2, 1, 1) become (1, 2,
// 1). Only the centre takes the translation.
Bounds TransformBounds(const Bounds& local, const glm::mat4& m) {
  const glm::vec3 center(m * glm::vec4(local.center, 1.0f));
  const glm::mat3 a(m);
  const glm::vec3 e =
      glm::abs(a[0]) * local.extents.x + glm::abs(a[1]) * local.extents.y + glm::abs(a[2]) * local.extents.z;
  return {center, e};
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const {
  // A static null pointer, because the method returns a reference and needs something that
  // outlives the call.
  static const std::shared_ptr<Material> none;
  return materials.empty() ? none : materials.front();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
  if (materials.empty()) {
    materials.push_back(std::move(material));
  } else {
    materials.front() = std::move(material);
  }
}

// Without a mesh this is a box of no size at the object's position. Otherwise the box is
// recomputed only when the mesh, the transform's revision or the mesh's own bounds differ from the
// last call; the bounds are compared by value, so changing them alone is enough.
Bounds MeshRenderer::GetBounds() const {
  const Transform& t = GetTransform();
  if (!mesh) return {t.Position(), glm::vec3(0.0f)};
  const glm::mat4& model = t.LocalToWorldMatrix();
  if (mesh.get() != _worldBoundsMesh || t.WorldRevision() != _worldBoundsRevision ||
      mesh->bounds.center != _worldBoundsOf.center || mesh->bounds.extents != _worldBoundsOf.extents) {
    _worldBounds = TransformBounds(mesh->bounds, model);
    _worldBoundsOf = mesh->bounds;
    _worldBoundsMesh = mesh.get();
    _worldBoundsRevision = t.WorldRevision();
  }
  return _worldBounds;
}

bool MeshRenderer::MeshUsable() const {
  if (!mesh) return false;
  if (mesh.get() != _checkedMesh || mesh->revision != _checkedRevision) {
    // Recorded before the verdict is known, so a bad mesh is remembered too and its error is not
    // logged again on each frame.
    _checkedMesh = mesh.get();
    _checkedRevision = mesh->revision;
    const std::string problem = mesh->Problem();
    _meshUsable = problem.empty();
    if (!_meshUsable) Log::Error("MeshRenderer on " + GetObject().Path() + ": mesh not drawn: " + problem);
  }
  return _meshUsable;
}

// Dereferences mesh without a check, so MeshUsable must have returned true first. Null means the
// caller draws sub-mesh by sub-mesh. The result points at the member _baked, which a later call
// may replace or reset.
const std::shared_ptr<const Mesh>* MeshRenderer::Baked() const {
  const std::size_t count = mesh->SubMeshCount();
  if (count < 2 || materials.size() < 2 || HasColorOverride()) return nullptr;
  // Fingerprint of everything the decision depends on: mesh, revision, and each material's address
  // and version. While it stays the same, the previous answer stands, including the answer that no
  // copy is possible.
  std::uint64_t from = FoldBake(reinterpret_cast<std::uintptr_t>(mesh.get()), mesh->revision);
  for (const auto& m : materials) {
    from = FoldBake(from, reinterpret_cast<std::uintptr_t>(m.get()));
    from = FoldBake(from, m ? m->Version() : 0);
  }
  if (_bakeChecked && from == _bakedFrom) return _baked ? &_baked : nullptr;
  constexpr std::uint8_t kMostBakes = 3;
  // Counts each new fingerprint examined, even one that ends without a copy or finds a shared one.
  // The fourth drops the copy, and from then on this renderer draws its sub-meshes separately.
  if (_bakes >= kMostBakes) {
    _baked.reset();
    return nullptr;
  }
  ++_bakes;
  _bakeChecked = true;
  _bakedFrom = from;
  _baked.reset();
  const Material& first = *SubMeshMaterial(0);
  static BakeKey key;  // reused, so a lookup that finds its copy allocates nothing
  key.mesh = mesh.get();
  key.revision = mesh->revision;
  key.colors.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const Material& m = *SubMeshMaterial(i);
    // Compared with sub-mesh 0, since one draw can have only one shader, texture and texture
    // placement. Returning here leaves _baked null with the fingerprint stored, so the refusal is
    // remembered.
    if (m.Shader() == ShaderKind::Transparent || m.Shader() != first.Shader() ||
        m.MainTexture() != first.MainTexture() ||
        m.MainTextureScaleOffset() != first.MainTextureScaleOffset())
      return nullptr;
    key.colors.push_back(m.MainColor());
  }
  auto& cache = BakedMeshes();
  if (auto it = cache.find(key); it != cache.end()) {
    // An expired entry locks to null and falls through to building the copy again.
    if ((_baked = it->second.lock())) return &_baked;
  }
  // Each sub-mesh gets its own copy of the vertices it uses, tinted with its colour.
  auto copy = std::make_shared<Mesh>();
  for (std::size_t i = 0; i < count; ++i) {
    const SubMesh range = mesh->GetSubMesh(i);
    if (range.indexCount == 0) continue;
    // Finds the span of vertices the range refers to. The whole span from lo to hi is copied,
    // including vertices in between that the range skips, which keeps the index shift below a
    // plain subtraction.
    std::uint32_t lo = ~0u, hi = 0;
    for (std::uint32_t k = 0; k < range.indexCount; ++k) {
      lo = std::min(lo, mesh->indices[range.indexStart + k]);
      hi = std::max(hi, mesh->indices[range.indexStart + k]);
    }
    const glm::vec4& tint = key.colors[i];
    const auto base = static_cast<std::uint32_t>(copy->positions.size());
    for (std::uint32_t v = lo; v <= hi; ++v) {
      copy->positions.push_back(mesh->positions[v]);
      if (!mesh->normals.empty()) copy->normals.push_back(mesh->normals[v]);
      if (!mesh->uvs.empty()) copy->uvs.push_back(mesh->uvs[v]);
      const Color c = mesh->colors.empty() ? Color::White() : mesh->colors[v];
      copy->colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
    }
    // Indices move from the old span to the new one: with lo 10 and base 24, old index 12 becomes
    // 24 + 12 - 10 = 26.
    for (std::uint32_t k = 0; k < range.indexCount; ++k)
      copy->indices.push_back(base + mesh->indices[range.indexStart + k] - lo);
  }
  // Positions are copied unmoved, so the original bounds still enclose them.
  copy->bounds = mesh->bounds;
  copy->revision = 1;
  // Dead entries are swept only when a new copy is added, which keeps the map from collecting keys
  // of copies nobody holds.
  std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
  _baked = copy;
  cache[key] = _baked;
  return &_baked;
}

void MeshRenderer::OnEnable() {
  Renderer::OnEnable();
  if (MeshUsable()) Baked();
}

void MeshRenderer::Collect(RenderCollector& out) const {
  if (!MeshUsable()) return;
  const glm::mat4& model = GetTransform().LocalToWorldMatrix();
  // One instance of a range of `drawn` in `shown`, tinted by `color`.
  const auto add = [&](const std::shared_ptr<const Mesh>* drawn, std::uint32_t start, std::uint32_t count,
                       const Material& shown, const glm::vec4& color) {
    DrawRequest request;
    // The request carries the address of a shared_ptr, and both callers pass a member (mesh or
    // _baked), so it still points at something after Collect returns.
    request.mesh = drawn;
    request.indexStart = start;
    request.indexCount = count;
    request.material = &shown;
    request.castShadows = castShadows;
    request.receiveShadows = receiveShadows;
    const auto instances = out.Add(request, 1);
    if (instances.empty()) return;
    RenderInstance& instance = instances.front();
    instance.model = model;
    instance.color = color;
    const glm::vec4& st = shown.MainTextureScaleOffset();
    // The two pairs trade places: a scale and offset of (2, 3, 0.5, 0.25) becomes the rectangle
    // (0.5, 0.25, 2, 3).
    instance.uvRect = {st.z, st.w, st.x, st.y};
  };
  if (const std::shared_ptr<const Mesh>* baked = Baked()) {
    // The colours are in the baked copy's vertices.
    const Material& shown = *SubMeshMaterial(0);
    // White, because passing the material's colour as well would tint the vertices twice. A colour
    // override cannot get here, as Baked returns null while one is set.
    add(baked, 0, static_cast<std::uint32_t>((*baked)->indices.size()), shown, glm::vec4(1.0f));
    return;
  }
  const std::size_t count = mesh->SubMeshCount();
  for (std::size_t i = 0; i < count; ++i) {
    const SubMesh range = mesh->GetSubMesh(i);
    const Material& shown = *SubMeshMaterial(i);
    const Color& c = ColorOverride();
    // An override replaces the material's colour on every sub-mesh; it is not multiplied with it.
    add(&mesh, range.indexStart, range.indexCount, shown,
        HasColorOverride() ? glm::vec4(c.r, c.g, c.b, c.a) : shown.MainColor());
  }
}

// Failures are not remembered, so a later call for the same name reads the file again.
std::shared_ptr<const Mesh> LoadMeshAsset(std::string_view name) {
  auto& loaded = LoadedMeshes();
  if (auto it = loaded.find(name); it != loaded.end()) {
    if (auto live = it->second.lock()) return live;
  }
  // Read afresh rather than through the asset cache: the live mesh below is the only copy kept.
  std::shared_ptr<Mesh> mesh = Resources::Read<Mesh>(name);
  if (!mesh) return nullptr;
  // The arrays are vetted before bounds and normals are worked out from them, and all changes are
  // made before the mesh is shared as const.
  if (const std::string problem = mesh->Problem(); !problem.empty()) {
    Log::Error("Mesh " + std::string(name) + ": " + problem);
    return nullptr;
  }
  mesh->RecalculateBounds();
  if (mesh->normals.empty()) mesh->RecalculateNormals();
  mesh->revision = 1;
  loaded[std::string(name)] = mesh;
  return mesh;
}

bool FieldCodec<std::shared_ptr<const Mesh>>::Read(const Json& j, std::shared_ptr<const Mesh>& v,
                                                   FieldContext&, std::string& problem) {
  // Null and an empty string both mean no mesh and count as success. This also guarantees the
  // first character that text.front() reads below.
  if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
    v.reset();
    return true;
  }
  if (!j.is_string()) {
    problem = std::string("expected a primitive name or \"@path\", found ") + std::string(JsonTypeName(j));
    return false;
  }
  const std::string& text = j.get_ref<const std::string&>();
  if (text.front() != '@') {
    v = Primitives::FromName(text);
    if (!v) problem = "unknown primitive \"" + text + "\"";
    return v != nullptr;
  }
  const std::string path = text.substr(1);
  // Checked separately so that a wrong path and a file that fails to load give different messages.
  if (!Resources::Exists(path)) {
    problem = "mesh @" + path + " not found under the content root";
    return false;
  }
  v = LoadMeshAsset(path);
  if (!v) {
    problem = "mesh @" + path + " could not be loaded";
    return false;
  }
  return true;
}

// The reverse of Read. Loaded assets are found by comparing pointers through the whole registry,
// so a mesh built in code, which has no name there, is written as null.
Json FieldCodec<std::shared_ptr<const Mesh>>::Write(const std::shared_ptr<const Mesh>& v) {
  if (!v) return nullptr;
  if (const auto type = Primitives::TypeOf(v.get())) return std::string(EnumName(*type));
  for (const auto& [name, weak] : LoadedMeshes()) {
    if (weak.lock() == v) return "@" + name;
  }
  return nullptr;
}

}  // namespace vowline::engine
