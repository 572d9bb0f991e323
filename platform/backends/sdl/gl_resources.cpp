/*
 * Copies meshes into vertex arrays and textures into GL textures on demand, keyed by the engine
 * object's address. A lookup creates or refreshes the entry through the matching Upload, stamps it
 * with the caller's frame number and hands back a pointer or reference into the map. Trim compares
 * those stamps with the current frame to drop idle entries, so lookups and Trim have to count
 * frames on the same clock. Whatever a lookup returned stays valid until Trim or Clear erases the
 * entry, since unordered_map keeps elements in place when it grows. The GL context must be current
 * throughout, the destructor included, because it calls Clear.
 */
#include "platform/backends/sdl/gl_resources.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/backends/sdl/gl_shaders.h"
#include "platform/engine/mesh.h"
#include "platform/engine/render/texture.h"

namespace vowline::backends {

namespace {

// Compares control blocks rather than pointers, which works even after the held mesh has expired.
// The weak_ptr keeps the old control block allocated, so a new mesh at the same address cannot
// share it.
bool SameOwner(const std::weak_ptr<const engine::Mesh>& held,
               const std::shared_ptr<const engine::Mesh>& mesh) {
  return !held.owner_before(mesh) && !mesh.owner_before(held);
}

// The next mipmap level of a `width` x `height` image of `channels` bytes a texel: each texel the
// rounded mean of the 2x2 block above it, the last row or column standing in for a missing one on
// odd sizes.
void HalveImage(const std::uint8_t* source, int width, int height, int channels,
                std::vector<std::uint8_t>& out) {
  const auto n = std::size_t(channels);
  const int w = std::max(width / 2, 1);
  const int h = std::max(height / 2, 1);
  out.resize(std::size_t(w) * std::size_t(h) * n);
  const auto at = [&](int x, int y) {
    return source + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * n;
  };
  for (int y = 0; y < h; ++y) {
    // The clamps matter once a side is down to 1: halving 4x1 gives 2x1, and both row samples then
    // fall on row 0.
    const int y0 = std::min(2 * y, height - 1);
    const int y1 = std::min(2 * y + 1, height - 1);
    std::uint8_t* row = out.data() + std::size_t(y) * std::size_t(w) * n;
    for (int x = 0; x < w; ++x) {
      const int x0 = std::min(2 * x, width - 1);
      const int x1 = std::min(2 * x + 1, width - 1);
      const std::uint8_t* a = at(x0, y0);
      const std::uint8_t* b = at(x1, y0);
      const std::uint8_t* c = at(x0, y1);
      const std::uint8_t* d = at(x1, y1);
      // The sum is done in int, so four bytes cannot overflow, and the added 2 rounds to nearest:
      // 0, 0, 0, 2 gives 4 / 4 = 1, and four 255s give 1022 / 4 = 255.
      for (std::size_t k = 0; k < n; ++k)
        row[std::size_t(x) * n + k] = std::uint8_t((a[k] + b[k] + c[k] + d[k] + 2) / 4);
    }
  }
}

}  // namespace

// Looks the mesh up by address, then checks that the entry really belongs to this mesh before
// trusting its revision. A change that keeps the vertex count, such as new indices or moved
// positions, is noticed only if the mesh's revision changes.
const GlMesh* GlResources::Mesh(const std::shared_ptr<const engine::Mesh>& mesh, std::int64_t frame) {
  if (!mesh || mesh->positions.empty() || mesh->indices.empty()) return nullptr;
  auto [it, created] = _meshes.try_emplace(mesh.get());
  GlMesh& entry = it->second;
  if (!created && !SameOwner(entry.owner, mesh)) {
    // The old mesh is gone and a new one took its address.
    Free(entry);
    // Resetting the entry zeroes the GL names just deleted, so Upload generates new ones instead
    // of binding dead names.
    entry = GlMesh{};
    created = true;
  }
  if (created || entry.revision != mesh->revision || entry.vertexCount != mesh->positions.size()) {
    entry.owner = mesh;
    Upload(entry, *mesh);
  }
  entry.lastUsed = frame;
  return &entry;
}

// Lays the attributes out as consecutive blocks in one buffer: positions, then whichever of
// normals, uvs and colors the mesh has. Four vertices with normals and uvs take 48 + 48 + 32 = 128
// bytes, with the uvs starting at offset 96. A refresh reuses the same GL names and replaces their
// storage.
void GlResources::Upload(GlMesh& entry, const engine::Mesh& mesh) {
  const GlFunctions& gl = _gl;
  if (!entry.vao) {
    gl.GenVertexArrays(1, &entry.vao);
    gl.GenBuffers(1, &entry.vertices);
    gl.GenBuffers(1, &entry.indices);
  }
  const std::size_t n = mesh.positions.size();
  // An optional array counts only when it has exactly one element per vertex; any other length is
  // treated as absent, which keeps the copies below within the arrays.
  entry.hasNormals = mesh.normals.size() == n;
  entry.hasUvs = mesh.uvs.size() == n;
  entry.hasColors = mesh.colors.size() == n;
  const std::size_t positionBytes = n * sizeof(glm::vec3);
  const std::size_t normalBytes = entry.hasNormals ? n * sizeof(glm::vec3) : 0;
  const std::size_t uvBytes = entry.hasUvs ? n * sizeof(glm::vec2) : 0;
  const std::size_t colorBytes = entry.hasColors ? n * sizeof(engine::Color) : 0;
  static_assert(sizeof(engine::Color) == 4 * sizeof(float));

  gl.BindVertexArray(entry.vao);
  gl.BindBuffer(GL_ARRAY_BUFFER, entry.vertices);
  // Passing null only reserves the storage; each block is copied in afterwards at its own offset.
  gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(positionBytes + normalBytes + uvBytes + colorBytes), nullptr,
                GL_STATIC_DRAW);
  std::size_t at = 0;
  gl.BufferSubData(GL_ARRAY_BUFFER, GLintptr(at), GLsizeiptr(positionBytes), mesh.positions.data());
  gl.EnableVertexAttribArray(kAttribPosition);
  gl.VertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, 0, GlBufferOffset(at));
  at += positionBytes;
  auto block = [&](bool present, GLuint attribute, GLint size, std::size_t bytes, const void* data) {
    if (!present) {
      // On a refresh the mesh may have lost this array, and an attribute left enabled would still
      // point at the old offset. Disabled, it reads the context's constant value for that
      // attribute.
      gl.DisableVertexAttribArray(attribute);
      return;
    }
    gl.BufferSubData(GL_ARRAY_BUFFER, GLintptr(at), GLsizeiptr(bytes), data);
    gl.EnableVertexAttribArray(attribute);
    gl.VertexAttribPointer(attribute, size, GL_FLOAT, GL_FALSE, 0, GlBufferOffset(at));
    at += bytes;
  };
  block(entry.hasNormals, kAttribNormal, 3, normalBytes, mesh.normals.data());
  block(entry.hasUvs, kAttribUv, 2, uvBytes, mesh.uvs.data());
  block(entry.hasColors, kAttribColor, 4, colorBytes, mesh.colors.data());
  // A mat4 attribute occupies four locations, one per column. Only the enable state and the
  // per-instance step are recorded here; the pointers into instance data are not set by this
  // method.
  for (GLuint i = 0; i < 4; ++i) {
    gl.EnableVertexAttribArray(kAttribModel + i);
    gl.VertexAttribDivisor(kAttribModel + i, 1);
  }
  for (GLuint a : {GLuint(kAttribInstanceColor), GLuint(kAttribUvRect)}) {
    gl.EnableVertexAttribArray(a);
    gl.VertexAttribDivisor(a, 1);
  }
  // The element buffer binding is part of the vertex array's state, so this must happen while the
  // array is bound. Unbinding the array afterwards keeps later element buffer binds from altering
  // it.
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indices);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)),
                mesh.indices.data(), GL_STATIC_DRAW);
  gl.BindVertexArray(0);
  entry.revision = mesh.revision;
  entry.vertexCount = n;
}

const GlTexture& GlResources::Texture(const engine::Texture* texture, std::int64_t frame) {
  if (!texture) texture = engine::Texture::White().get();
  auto [it, created] = _textures.try_emplace(texture);
  GlTexture& entry = it->second;
  // Format and filtering are not compared, so a change to either, or to the pixels, is picked up
  // only through the revision.
  if (created || entry.revision != texture->revision || entry.width != texture->width ||
      entry.height != texture->height) {
    Upload(entry, *texture);
  }
  entry.lastUsed = frame;
  return entry;
}

// Uploads level 0 and, for linearly filtered textures, the whole mipmap chain. Missing pixels, or
// a pixel count that doesn't match the size and format, give a single white RGBA texel instead.
void GlResources::Upload(GlTexture& entry, const engine::Texture& texture) {
  const GlFunctions& gl = _gl;
  if (!entry.id) gl.GenTextures(1, &entry.id);
  gl.BindTexture(GL_TEXTURE_2D, entry.id);
  // Rows are tightly packed. With GL's default alignment of 4, a one-channel image 3 texels wide
  // would be read as if each row took 4 bytes.
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const int channels = texture.BytesPerTexel();
  const bool usable = texture.width > 0 && texture.height > 0 &&
                      texture.pixels.size() ==
                          std::size_t(texture.width) * std::size_t(texture.height) * std::size_t(channels);
  static const std::uint8_t white[4] = {255, 255, 255, 255};
  const bool alpha = usable && texture.format == engine::TextureFormat::Alpha8;
  // A coverage texture is kept in one channel and read as white at that opacity.
  const GLenum internal = alpha ? GL_R8 : GL_RGBA8;
  const GLenum layout = alpha ? GL_RED : GL_RGBA;
  // Both cases set all four channels, so an entry that changes from coverage to colour doesn't
  // keep the old swizzle.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, alpha ? GL_ONE : GL_RED);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, alpha ? GL_ONE : GL_GREEN);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, alpha ? GL_ONE : GL_BLUE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, alpha ? GL_RED : GL_ALPHA);
  const int width = usable ? texture.width : 1;
  const int height = usable ? texture.height : 1;
  gl.TexImage2D(GL_TEXTURE_2D, 0, GLint(internal), width, height, 0, layout, GL_UNSIGNED_BYTE,
                usable ? texture.pixels.data() : white);
  entry.linear = texture.filterLinear;
  // The smaller levels are made here rather than by the driver: a software renderer draws them
  // with a blit whose shaders it compiles on first use, which costs more than a frame.
  int level = 0;
  if (entry.linear && usable) {
    const std::uint8_t* source = texture.pixels.data();
    // Runs until both sides are 1: an 8x2 image gets levels 4x1, 2x1 and 1x1, leaving level at 3.
    // The two buffers alternate because each level is read from the one before, which must not be
    // overwritten meanwhile.
    for (int w = width, h = height; w > 1 || h > 1; w = std::max(w / 2, 1), h = std::max(h / 2, 1)) {
      std::vector<std::uint8_t>& next = _mipmaps[level % 2];
      HalveImage(source, w, h, channels, next);
      source = next.data();
      gl.TexImage2D(GL_TEXTURE_2D, ++level, GLint(internal), std::max(w / 2, 1), std::max(h / 2, 1), 0,
                    layout, GL_UNSIGNED_BYTE, source);
    }
  }
  // GL otherwise expects a chain down to 1x1 and treats a texture without one as incomplete under
  // a mipmapping filter. Here the limit is the last level uploaded, 0 when there is no chain.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
  gl.BindTexture(GL_TEXTURE_2D, 0);
  entry.revision = texture.revision;
  // Records the engine texture's own size, even when the white texel was uploaded, so the next
  // lookup finds a match and doesn't upload again.
  entry.width = texture.width;
  entry.height = texture.height;
}

// Leaves the deleted names in the entry, so the caller has to erase or reset it straight
// afterwards.
void GlResources::Free(GlMesh& entry) {
  if (!entry.vao) return;
  _gl.DeleteVertexArrays(1, &entry.vao);
  _gl.DeleteBuffers(1, &entry.vertices);
  _gl.DeleteBuffers(1, &entry.indices);
}

// An entry is freed when its age exceeds idleFrames: with a limit of 60, one last used in frame 10
// survives frame 70 and goes in frame 71. Textures have no owner to check, so age alone decides
// for them.
void GlResources::Trim(std::int64_t frame, std::int64_t idleFrames) {
  for (auto it = _meshes.begin(); it != _meshes.end();) {
    if (it->second.owner.expired() || frame - it->second.lastUsed > idleFrames) {
      Free(it->second);
      it = _meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = _textures.begin(); it != _textures.end();) {
    if (frame - it->second.lastUsed > idleFrames) {
      _gl.DeleteTextures(1, &it->second.id);
      it = _textures.erase(it);
    } else {
      ++it;
    }
  }
}

void GlResources::Clear() {
  for (auto& [mesh, entry] : _meshes) Free(entry);
  for (auto& [texture, entry] : _textures) _gl.DeleteTextures(1, &entry.id);
  _meshes.clear();
  _textures.clear();
}

}  // namespace vowline::backends
