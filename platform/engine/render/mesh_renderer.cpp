#include "platform/engine/render/mesh_renderer.h"

#include <map>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/render/primitives.h"
#include "platform/engine/render/render_collector.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"

namespace vowline::engine {

namespace {

std::map<std::string, std::weak_ptr<const Mesh>, std::less<>>& LoadedMeshes() {
  static std::map<std::string, std::weak_ptr<const Mesh>, std::less<>> loaded;
  return loaded;
}

}  // namespace

Bounds TransformBounds(const Bounds& local, const glm::mat4& m) {
  const glm::vec3 center(m * glm::vec4(local.center, 1.0f));
  const glm::mat3 a(m);
  const glm::vec3 e =
      glm::abs(a[0]) * local.extents.x + glm::abs(a[1]) * local.extents.y + glm::abs(a[2]) * local.extents.z;
  return {center, e};
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const {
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

Bounds MeshRenderer::GetBounds() const {
  const Transform& t = GetTransform();
  if (!mesh) return {t.Position(), glm::vec3(0.0f)};
  return TransformBounds(mesh->bounds, t.LocalToWorldMatrix());
}

bool MeshRenderer::MeshUsable() const {
  if (!mesh) return false;
  if (mesh.get() != _checkedMesh || mesh->revision != _checkedRevision) {
    _checkedMesh = mesh.get();
    _checkedRevision = mesh->revision;
    const std::string problem = mesh->Problem();
    _meshUsable = problem.empty();
    if (!_meshUsable) Log::Error("MeshRenderer on " + GetObject().Path() + ": mesh not drawn: " + problem);
  }
  return _meshUsable;
}

void MeshRenderer::Collect(RenderCollector& out) const {
  if (!MeshUsable()) return;
  const glm::mat4& model = GetTransform().LocalToWorldMatrix();
  const std::size_t count = mesh->SubMeshCount();
  for (std::size_t i = 0; i < count; ++i) {
    const SubMesh range = mesh->GetSubMesh(i);
    const Material* material =
        materials.empty() ? nullptr : materials[i < materials.size() ? i : materials.size() - 1].get();
    const Material& shown = material ? *material : *Material::Default();
    DrawRequest request;
    request.mesh = &mesh;
    request.indexStart = range.indexStart;
    request.indexCount = range.indexCount;
    request.material = &shown;
    request.castShadows = castShadows;
    request.receiveShadows = receiveShadows;
    const auto instances = out.Add(request, 1);
    if (instances.empty()) continue;
    RenderInstance& instance = instances.front();
    instance.model = model;
    const Color& c = ColorOverride();
    instance.color = HasColorOverride() ? glm::vec4(c.r, c.g, c.b, c.a) : shown.MainColor();
    const glm::vec4& st = shown.MainTextureScaleOffset();
    instance.uvRect = {st.z, st.w, st.x, st.y};
  }
}

std::shared_ptr<const Mesh> LoadMeshAsset(std::string_view name) {
  auto& loaded = LoadedMeshes();
  if (auto it = loaded.find(name); it != loaded.end()) {
    if (auto live = it->second.lock()) return live;
  }
  // Read afresh rather than through the asset cache: the live mesh below is the only copy kept.
  std::shared_ptr<Mesh> mesh = Resources::Read<Mesh>(name);
  if (!mesh) return nullptr;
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

Json FieldCodec<std::shared_ptr<const Mesh>>::Write(const std::shared_ptr<const Mesh>& v) {
  if (!v) return nullptr;
  if (const auto type = Primitives::TypeOf(v.get())) return std::string(EnumName(*type));
  for (const auto& [name, weak] : LoadedMeshes()) {
    if (weak.lock() == v) return "@" + name;
  }
  return nullptr;
}

}  // namespace vowline::engine
