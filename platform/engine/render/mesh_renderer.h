#pragma once
// Draws a mesh with one material per sub-mesh. The mesh is set from code (a generator's output) or,
// in a template, by naming a primitive ("Box", "Sphere", "Cylinder", "Capsule", "Cone", "Plane",
// "Quad") or a mesh asset ("@Meshes/Rock"). A sub-mesh past the end of `materials` draws with the
// last one; with no materials at all the mesh draws white.
//
// The mesh is checked once per revision; a mesh whose arrays disagree is skipped with one error line.
//
// A mesh of several sub-meshes whose materials differ only in colour (same opaque shader, texture
// and texture scale and offset) draws as one range of a copy with those colours in its vertex
// colours: one draw instead of one per sub-mesh, and every renderer of the same mesh and colours
// shares the copy, so they draw as instances of one batch.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/field_codec.h"
#include "platform/engine/mesh.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"

namespace vowline::engine {

class MeshRenderer : public Renderer {
 public:
  std::shared_ptr<const Mesh> mesh;
  std::vector<std::shared_ptr<Material>> materials;

  // The first material, or null.
  Material* GetMaterial() const { return materials.empty() ? nullptr : materials.front().get(); }
  const std::shared_ptr<Material>& SharedMaterial() const;
  // Replaces the first material (adds one when there is none).
  void SetMaterial(std::shared_ptr<Material> material);

  Bounds GetBounds() const override;
  // Makes what drawing will need (the colour-baked copy) now, for a renderer that is hidden yet and
  // will be shown in play, where making it would cost a heap allocation.
  void PrepareToDraw() const {
    if (MeshUsable()) Baked();
  }

  // The material sub-mesh `i` draws with: its own, else the last one given, else the default.
  const std::shared_ptr<Material>& SubMeshMaterial(std::size_t i) const {
    const std::shared_ptr<Material>* m =
        materials.empty() ? nullptr : &materials[i < materials.size() ? i : materials.size() - 1];
    return m && *m ? *m : Material::Default();
  }

  BOOST_DESCRIBE_CLASS(MeshRenderer, (Renderer), (mesh, materials), (), ())

 protected:
  // Makes the colour-baked copy now, where the renderer appears, rather than in its first drawn frame.
  void OnEnable() override;

 private:
  friend class StaticGeometry;
  void Collect(RenderCollector& out) const override;
  bool MeshUsable() const;

  // The colour-baked copy (null when the materials differ in more than colour) and what it was
  // made from.
  const std::shared_ptr<const Mesh>* Baked() const;
  mutable std::shared_ptr<const Mesh> _baked;
  mutable std::uint64_t _bakedFrom = 0;
  mutable bool _bakeChecked = false;
  mutable std::uint8_t _bakes = 0;  // a renderer whose materials keep changing stops baking
  mutable const Mesh* _checkedMesh = nullptr;
  mutable std::uint64_t _checkedRevision = 0;
  mutable bool _meshUsable = false;
  // World bounds as last computed, with what they came from.
  mutable Bounds _worldBounds;
  mutable Bounds _worldBoundsOf;
  mutable const Mesh* _worldBoundsMesh = nullptr;
  mutable std::uint32_t _worldBoundsRevision = 0;
};

// A mesh asset read from content, its bounds (and, when it has none, its normals) worked out, and
// shared with every other holder while any holder remains. Null (logged) when it cannot be read.
std::shared_ptr<const Mesh> LoadMeshAsset(std::string_view name);

// Template fields: a primitive's name or "@Meshes/Name".
template <>
struct FieldCodec<std::shared_ptr<const Mesh>> {
  static bool Read(const Json& j, std::shared_ptr<const Mesh>& v, FieldContext& ctx, std::string& problem);
  static Json Write(const std::shared_ptr<const Mesh>& v);
};

// The box around `local` once moved by `m`.
Bounds TransformBounds(const Bounds& local, const glm::mat4& m);

}  // namespace vowline::engine
