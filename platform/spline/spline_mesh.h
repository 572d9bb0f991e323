#pragma once
// A mesh laid along a path: road surfaces, kerbs, rails, rows of props.
//
// The mesh is made of channels. Each channel covers a stretch of the path (clipFrom to clipTo) and
// lays every one of its mesh definitions along that stretch:
//   - a definition with a source mesh repeats it `count` times (0: as many as fit at the mesh's own
//     length), `spacing` apart. The repetitions are stretched evenly so that together they fill the
//     stretch exactly, and every vertex is bent onto the path: the source's +Z runs along the path,
//     +X to its right and +Y up, and x and y are scaled by the path's point size there;
//   - a definition without a mesh sweeps its cross-section once over the whole stretch, with rings
//     `sectionStep` apart.
// Each channel becomes one sub-mesh (index range), in channel order, so each can have a material.
//
// Sizes are world units along and across the path. The mesh is in the local space of this
// component's object, so it stays right while that object and the path move together (the usual
// case: the path on the same object or a parent). After moving one relative to the other, call
// Rebuild.
//
// The mesh is rebuilt when the path raises OnRebuilt and after MarkDirty, at the latest before the
// frame renders (LateUpdate) or at the next GetMesh, whichever comes first; Rebuild does it at once.
// Rebuilding keeps the mesh's storage, so a mesh of unchanged size rebuilds without allocating.

#include <cstddef>
#include <memory>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/mesh.h"
#include "platform/engine/resources.h"
#include "platform/spline/cross_section.h"
#include "platform/spline/spline_path.h"

namespace vowline::spline {

// How texture coordinates are written. "Along" is the distance along the channel's stretch.
enum class UVOverride {
  None,      // the source's own UVs (a swept section's own v is the distance along, in world units)
  StretchU,  // u = along / stretch length: the texture spans the stretch once; v from the source
  StretchV,  // v = along / stretch length; u from the source
  TileU,     // u = along in world units, so the texture repeats evenly whatever the path's curves
  TileV,     // v = along in world units
};
BOOST_DESCRIBE_ENUM(UVOverride, None, StretchU, StretchV, TileU, TileV)

struct SplineMeshDefinition {
  engine::Asset<engine::Mesh> mesh;
  std::vector<SectionPoint> section;  // swept when no mesh is set
  float sectionStep = 0.5f;           // world units between a sweep's rings
  glm::vec2 offset{0.0f};             // right and up from the path, before the point size scales it
  glm::vec3 rotation{0.0f};           // Euler degrees, turns the source before it is bent
  glm::vec3 scale{1.0f};              // scales the source before it is bent; a mirror flips its faces back
};
BOOST_DESCRIBE_STRUCT(SplineMeshDefinition, (), (mesh, section, sectionStep, offset, rotation, scale))

struct SplineMeshChannel {
  std::vector<SplineMeshDefinition> meshes;
  int count = 0;
  float spacing = 0.0f;
  double clipFrom = 0.0;
  double clipTo = 1.0;
  UVOverride uvOverride = UVOverride::None;
  glm::vec2 uvScale{1.0f};  // applied after the override: uv * uvScale + uvOffset
  glm::vec2 uvOffset{0.0f};
};
BOOST_DESCRIBE_STRUCT(SplineMeshChannel, (),
                      (meshes, count, spacing, clipFrom, clipTo, uvOverride, uvScale, uvOffset))

struct SplineMeshBuildKey;

class SplineMesh : public engine::Component {
 public:
  // Editor fields. With no `spline`, the path on this object or its nearest parent is used.
  engine::Ref<SplinePath> spline;
  std::vector<SplineMeshChannel> channels;
  BOOST_DESCRIBE_CLASS(SplineMesh, (engine::Component), (spline, channels), (), ())

  // Raised after every build, with this component.
  engine::Event<SplineMesh&> OnMeshBuilt;

  // The current mesh, built first if anything changed. The shared form stays the same object for
  // the component's life; its contents and `revision` change with each build.
  const engine::Mesh& GetMesh();
  std::shared_ptr<const engine::Mesh> SharedMesh();

  void Rebuild();
  void MarkDirty() { _dirty = true; }
  bool IsDirty() const { return _dirty; }

  // Replace one definition's source mesh / one channel's UV mode and mark the mesh dirty. An index
  // out of range changes nothing, logs a warning and returns false.
  bool SetMesh(std::size_t channel, std::size_t definition, engine::Asset<engine::Mesh> mesh);
  bool SetUVOverride(std::size_t channel, UVOverride mode);

  // The path the mesh follows: `spline` when set, else the one found on this object or above.
  SplinePath* Path() const;

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct Placement;
  // Writes everything a build reads into `key`; false when the path is not on this object or above.
  bool KeyOf(const SplinePath& path, SplineMeshBuildKey& key) const;
  void Watch(SplinePath* path);
  void Build();
  void LayChannel(const SplinePath& path, std::size_t channelIndex, const glm::mat4& toLocal,
                  bool& anyColors);
  void LayCopies(const SplinePath& path, const SplineMeshChannel& channel,
                 const SplineMeshDefinition& definition, const engine::Mesh& source,
                 const Placement& placement, bool& anyColors);

  std::shared_ptr<engine::Mesh> _mesh = std::make_shared<engine::Mesh>();
  engine::Mesh _sweep;  // a swept section's straight form, kept to reuse its storage
  engine::Ref<SplinePath> _watched;
  bool _dirty = true;
  bool _warned = false;  // the build under way logged a warning, so it is not kept for reuse
};

}  // namespace vowline::spline
