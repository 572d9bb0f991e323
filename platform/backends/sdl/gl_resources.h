#pragma once
// GPU copies of meshes and textures, made on first use and again when their revision moves on.
// Meshes are held weakly, so a mesh freed and another made at the same address is never mistaken
// for the old one; copies nobody drew for a while are freed. Private to the GL backend.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/backends/sdl/gl_functions.h"

namespace vowline::engine {
struct Mesh;
struct Texture;
}  // namespace vowline::engine

namespace vowline::backends {

// A byte offset into the bound buffer, in the pointer form the vertex attribute calls take.
inline const void* GlBufferOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

struct GlMesh {
  GLuint vao = 0;
  GLuint vertices = 0;
  GLuint indices = 0;
  bool hasNormals = false;
  bool hasUvs = false;
  bool hasColors = false;
  std::uint64_t revision = 0;
  std::size_t vertexCount = 0;
  std::weak_ptr<const engine::Mesh> owner;
  std::int64_t lastUsed = 0;
};

struct GlTexture {
  GLuint id = 0;
  bool linear = true;
  std::uint64_t revision = 0;
  int width = 0;
  int height = 0;
  std::int64_t lastUsed = 0;
};

class GlResources {
 public:
  explicit GlResources(const GlFunctions& gl) : _gl(gl) {}
  ~GlResources() { Clear(); }
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;

  // The mesh's vertex array, its index buffer bound; null when the mesh has nothing to draw.
  const GlMesh* Mesh(const std::shared_ptr<const engine::Mesh>& mesh, std::int64_t frame);
  // The texture's GL name; a texture with no usable pixels draws white.
  const GlTexture& Texture(const engine::Texture* texture, std::int64_t frame);
  // Frees copies unused for `idleFrames` frames and those whose mesh is gone.
  void Trim(std::int64_t frame, std::int64_t idleFrames);
  void Clear();

 private:
  void Upload(GlMesh& entry, const engine::Mesh& mesh);
  void Upload(GlTexture& entry, const engine::Texture& texture);
  void Free(GlMesh& entry);

  const GlFunctions& _gl;
  std::unordered_map<const engine::Mesh*, GlMesh> _meshes;
  std::unordered_map<const engine::Texture*, GlTexture> _textures;
  std::vector<std::uint8_t> _mipmaps[2];  // mipmap levels on their way up, kept for the next upload
};

}  // namespace vowline::backends
