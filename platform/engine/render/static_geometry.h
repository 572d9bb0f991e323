#pragma once
// The merged form of a world's static mesh renderers: renderers that stay where they are (a level's
// road surfaces, grass, fences and props, marked with Renderer::isStatic by whoever built them) are
// baked into world-space meshes, one per batch key (shader, texture, shadow casting and reception),
// so the render scene draws each key with one call instead of one per renderer.
//
// Each key's mesh is cut into chunks of neighbouring renderers (those whose bounds' centres share a
// 40-unit cube), each with its own bounds and index range, so the scene still culls by area and
// draws a run of visible chunks as one range; chunks come in the order the renderers first reach
// them, so along a level's road. What a
// renderer's instance would carry (its colour, its texture's scale and offset, its transform) is baked
// into the vertices, so the merged draw is exactly the sum of the single ones.
//
// Every frame the members are checked against what they were when baked (transform, mesh and its
// revision, materials and their versions, colour, shadow flags); a member that changed is handed
// back to ordinary drawing for good (its isStatic cleared), and so is one that is disabled. A member
// that leaves leaves a hole: its triangles are folded onto one vertex, so they cover no pixel, and
// nothing is baked again until a renderer joins (a new level), which bakes everything afresh.
// Leaving costs neither heap allocation nor a pass over the other members.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/bounds.h"
#include "platform/engine/render/material.h"

namespace vowline::engine {

struct Mesh;
struct Texture;
class MeshRenderer;
class Renderer;

class StaticGeometry {
 public:
  struct Chunk {
    Bounds bounds;
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
  };
  struct Group {
    ShaderKind shader = ShaderKind::Lit;
    std::shared_ptr<const Texture> texture;  // never null once baked
    bool castShadows = false;
    bool receiveShadows = true;
    std::shared_ptr<Material> material;  // one member's, for the draw's shader and texture
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<const Mesh> drawn;  // the same mesh, as draws hold it
    std::vector<Chunk> chunks;          // in the order their renderers first reach them
  };

  StaticGeometry();
  ~StaticGeometry();
  StaticGeometry(const StaticGeometry&) = delete;
  StaticGeometry& operator=(const StaticGeometry&) = delete;

  // Takes a renderer marked static into the merged meshes. False (and its mark cleared) for one
  // that cannot be merged: not a mesh renderer, or drawn with a transparent material.
  bool Take(Renderer& renderer);
  // Drops a member (it was disabled or destroyed) for good; nothing for one that is not a member.
  void Drop(Renderer& renderer);

  // Hands back members that changed since they were taken, before the frame's renderers are
  // gathered, so one that moved is drawn on its own in the same frame.
  void HandBackChanged();
  // Bakes again when renderers joined since the last bake.
  void BakeIfJoined() {
    if (_dirty) Bake();
  }

  // Off for a backend that only counts its draws: the groups then keep their chunks' index ranges
  // alone and their meshes stay empty, since nothing reads a vertex. On by default; a change bakes
  // the members again.
  void SetVerticesKept(bool kept) {
    if (kept == _verticesKept) return;
    _verticesKept = kept;
    if (!_members.empty()) _dirty = true;
  }
  bool VerticesKept() const { return _verticesKept; }

  const std::vector<Group>& Groups() const { return _groups; }
  std::size_t MemberCount() const { return _members.size(); }

 private:
  struct Member {
    MeshRenderer* renderer;
    glm::mat4 model;
    std::uint32_t worldRevision;  // the transform's when `model` was last read
    const Mesh* mesh;
    std::uint64_t meshRevision;
    std::uint64_t materials;  // the materials and their versions, folded
    glm::vec4 color;
    bool hasColor;
    bool castShadows;
    bool receiveShadows;
  };
  struct Entry {
    const MeshRenderer* renderer;  // null once it left
    std::uint32_t subMesh;
    std::uint32_t indexStart;  // its triangles in the group's mesh
    std::uint32_t indexCount;
    std::uint32_t cell;  // which chunk it is baked into, counted in the order chunks are first reached
  };
  static Member Snapshot(MeshRenderer& renderer);
  // Whether a member still looks as it did when it was taken; the world matrix is read only when the
  // transform says its pose may have changed.
  static bool Unchanged(Member& member);
  void Bake();
  void Hole(const MeshRenderer& renderer);

  std::vector<Member> _members;
  std::vector<Group> _groups;
  std::vector<std::vector<Entry>> _entries;  // per group, kept for their storage
  bool _dirty = false;                       // a renderer joined since the last bake
  bool _verticesKept = true;
};

}  // namespace vowline::engine
