/*
 * Draws a frame's scene and interface lists with OpenGL 3.3, keeping its GL objects in one State
 * that exists only after a successful Init. A frame runs BeginFrame, then DrawScene, then DrawUi,
 * then EndFrame; the first of these to draw clears the window, so the scene has to come before the
 * interface for its clear colour to count. DrawScene renders the shadow map, uploads the
 * instances, then draws opaque batches, transparent batches and debug lines. GL state persists
 * between calls, so each pass sets what it needs and puts back what the next one relies on.
 * Without a State the drawing calls do nothing.
 */
#include "platform/backends/sdl/gl_render_backend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <tuple>

#include <glm/gtc/type_ptr.hpp>

#include "platform/backends/sdl/gl_functions.h"
#include "platform/backends/sdl/gl_resources.h"
#include "platform/backends/sdl/gl_shaders.h"
#include "platform/backends/sdl/system_allocations.h"
#include "platform/engine/log.h"
#include "platform/engine/mesh.h"
#include "platform/engine/render/texture.h"

namespace vowline::backends {

using engine::RenderBatch;
using engine::RenderFrame;
using engine::RenderInstance;

namespace {

// These sizes catch a changed struct at compile time, because the attribute pointers below
// describe the same bytes by hand. An instance is a 64-byte matrix plus two 16-byte vectors, a
// line is two 12-byte points plus a 16-byte colour, and an interface vertex is 8 bytes of
// position, 8 of texture coordinates and 4 of colour.
static_assert(sizeof(RenderInstance) == 96, "instance layout is shared with the vertex attributes");
static_assert(sizeof(engine::LineSegment) == 40, "line layout is shared with the vertex attributes");
static_assert(sizeof(engine::UiVertex) == 20, "interface vertex layout is shared with the vertex attributes");

// Both are counted in frames, not seconds: EndFrame calls Trim on frames 120, 240 and so on, and
// passes 300 as the idle limit.
constexpr std::int64_t kTrimEveryFrames = 120;
constexpr std::int64_t kIdleFramesBeforeFree = 300;

// Picks the cheapest program that fits the batch. The shadow variants are used only when the batch
// receives shadows and this frame really has a shadow map, so turning shadows off falls back to
// plain Lit without touching the batches.
GlSceneVariant SceneVariant(const RenderBatch& b, const RenderFrame& frame, bool shadowOn) {
  if (b.shader != engine::ShaderKind::Lit) return GlSceneVariant::Unlit;
  if (!b.receiveShadows || !shadowOn) return GlSceneVariant::Lit;
  return frame.shadow.soft ? GlSceneVariant::SoftShadow : GlSceneVariant::HardShadow;
}

}  // namespace

// Everything that lives as long as the GL objects do. Members are initialised in declaration
// order, so gl must stay ahead of resources, which is constructed from it.
struct GlRenderBackend::State {
  GlFunctions gl;
  GlResources resources{gl};
  GlSceneProgram scene[kSceneVariantCount];
  GlShadowProgram shadow;
  GlLineProgram lines;
  GlUiProgram ui;
  GLuint instances = 0;
  GLuint shadowInstances = 0;
  GLuint lineVao = 0;
  GLuint lineBuffer = 0;
  std::size_t lineCapacity = 0;  // segments the line buffer holds; it only grows
  GLuint uiVao = 0;
  GLuint uiVertices = 0;
  GLuint uiIndices = 0;
  GLuint shadowFramebuffer = 0;
  GLuint shadowMap = 0;
  // Side length of the current map in texels; 0 means none has been made yet.
  int shadowSize = 0;
  GLuint samplers[2][2] = {};  // [linear][repeat]
  int width = 0;
  int height = 0;
  // Whether the window has been cleared this frame; BeginFrame resets it and ClearIfNeeded sets
  // it.
  bool cleared = false;
  std::int64_t frame = 0;
  bool reportedError = false;

  bool EnsureShadowMap(int size);
  void BindInstances(GLuint buffer, std::uint32_t first) const;
  void BindTexture(GLuint unit, const engine::Texture* texture, bool repeat);
  void ClearIfNeeded(const glm::vec4& color);
  // Kept between frames so that its storage is reused.
  std::vector<std::uint64_t> order;  // this frame's batches in drawing order: key high, index low
  void OrderNearFirst(const RenderFrame& frame);
  void DrawBatches(const std::vector<RenderBatch>& batches, GLuint buffer, bool shadowPass, bool shadowOn,
                   const RenderFrame& frame, engine::RenderStats& stats);
  void DrawLines(const RenderFrame& frame, engine::RenderStats& stats);
};

// Makes the square depth map and its framebuffer, or resizes them. The same texture and
// framebuffer names are kept: TexImage2D replaces the storage, so a new size needs no deletion. An
// unchanged size returns at once, which makes the call cheap enough for every frame. When it does
// work, it leaves the window's framebuffer bound.
bool GlRenderBackend::State::EnsureShadowMap(int size) {
  if (size == shadowSize) return true;
  if (!shadowMap) gl.GenTextures(1, &shadowMap);
  gl.BindTexture(GL_TEXTURE_2D, shadowMap);
  // Sixteen bits hold the light's depth range over a level's length well enough, at half the memory
  // of a 24-bit map (which is stored in 32); the polygon offset's units scale with the format.
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                nullptr);
  // Linear filtering of a compared depth texture gives a 2x2 percentage-closer filter for free.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a lookup returns how far the reference depth passes against the stored
  // one, not the depth itself: 1 where the reference is less than or equal, 0 where it is greater,
  // and values between where linear filtering mixes neighbours.
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl.BindTexture(GL_TEXTURE_2D, 0);
  if (!shadowFramebuffer) gl.GenFramebuffers(1, &shadowFramebuffer);
  gl.BindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
  // The framebuffer has depth but no colour attachment, so colour drawing and reading are switched
  // off; otherwise GL 3.3 may call it incomplete. This setting belongs to the framebuffer and does
  // not affect the window.
  gl.DrawBuffer(GL_NONE);
  gl.ReadBuffer(GL_NONE);
  const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  shadowSize = size;
  if (!complete) engine::Log::Error("OpenGL: the shadow map framebuffer is incomplete; shadows are off");
  return complete;
}

// Points the instance attributes at the batch's first instance. GL 3.3 draws have no base-instance
// argument, so the start is folded into the byte offsets instead. With first = 3, base is 3 * 96 =
// 288: the matrix columns sit at 288, 304, 320 and 336, the colour at 352 and the texture
// rectangle at 368. The pointers are recorded in the bound vertex array, so the mesh's array must
// be bound before this call.
void GlRenderBackend::State::BindInstances(GLuint buffer, std::uint32_t first) const {
  gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
  const std::size_t base = std::size_t{first} * sizeof(RenderInstance);
  constexpr GLsizei stride = sizeof(RenderInstance);
  // A mat4 attribute takes four consecutive locations, one per column.
  for (GLuint i = 0; i < 4; ++i) {
    gl.VertexAttribPointer(kAttribModel + i, 4, GL_FLOAT, GL_FALSE, stride,
                           GlBufferOffset(base + i * sizeof(glm::vec4)));
  }
  gl.VertexAttribPointer(kAttribInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                         GlBufferOffset(base + sizeof(glm::mat4)));
  gl.VertexAttribPointer(kAttribUvRect, 4, GL_FLOAT, GL_FALSE, stride,
                         GlBufferOffset(base + sizeof(glm::mat4) + sizeof(glm::vec4)));
}

void GlRenderBackend::State::BindTexture(GLuint unit, const engine::Texture* texture, bool repeat) {
  const GlTexture& t = resources.Texture(texture, frame);
  gl.ActiveTexture(GL_TEXTURE0 + unit);
  gl.BindTexture(GL_TEXTURE_2D, t.id);
  // A bound sampler object overrides the texture's own filter and wrap settings, so one texture
  // can repeat in the scene and clamp in the interface.
  gl.BindSampler(unit, samplers[t.linear ? 1 : 0][repeat ? 1 : 0]);
}

// Clears the window once per frame, with the colour of whichever caller gets here first; later
// calls return at once. It also sets the full-window viewport, which is why DrawScene has to
// restore that itself after its shadow pass.
void GlRenderBackend::State::ClearIfNeeded(const glm::vec4& color) {
  if (cleared) return;
  cleared = true;
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl.Viewport(0, 0, width, height);
  // glClear obeys the scissor box and the colour, depth and stencil write masks, so all of them
  // are opened first. A mask left over from an earlier pass would leave part of the old image or
  // depth standing.
  gl.Disable(GL_SCISSOR_TEST);
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl.DepthMask(GL_TRUE);
  gl.ClearColor(color.r, color.g, color.b, color.a);
  gl.ClearDepth(1.0);
  gl.StencilMask(0xff);
  gl.ClearStencil(0);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Opaque batches are drawn nearest first, so the depth test turns away the pixels of what lies
// behind before they are shaded, which is most of a software renderer's frame. Each batch counts as
// near as its nearest instance's mesh centre. Transparent batches keep the collector's order, after
// all the opaque ones.
void GlRenderBackend::State::OrderNearFirst(const RenderFrame& frame) {
  order.clear();
  const std::vector<RenderBatch>& batches = frame.batches;
  std::uint32_t firstTransparent = 0;
  // Relies on the opaque batches coming first in the list: the loop stops at the first transparent
  // one, and everything from there on keeps its place.
  for (; firstTransparent < batches.size(); ++firstTransparent) {
    const RenderBatch& b = batches[firstTransparent];
    if (b.queue == engine::RenderQueue::Transparent) break;
    // A batch without a mesh or instances keeps this largest value and sorts last among the opaque
    // ones.
    float nearest = std::numeric_limits<float>::max();
    if (b.mesh) {
      const glm::vec4 centre(b.mesh->bounds.center, 1.0f);
      for (std::uint32_t k = 0; k < b.instanceCount; ++k) {
        const glm::mat4& model = frame.instances[b.firstInstance + k].model;
        // Under a perspective projection, clip-space w grows with the distance in front of the
        // camera, so it serves as the depth without a divide. Under an orthographic one it is the
        // same for all, and the index in the low bits then keeps the list's order.
        nearest = std::min(nearest, (frame.viewProjection * (model * centre)).w);
      }
    }
    // A float's bits order like unsigned integers once the sign bit is folded in.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &nearest, sizeof bits);
    // Positive floats get the top bit set and negative ones have all their bits flipped. So 1.0
    // (0x3F800000) becomes 0xBF800000, 2.0 (0x40000000) becomes 0xC0000000 and -1.0 (0xBF800000)
    // becomes 0x407FFFFF, which sorts as -1, 1, 2.
    bits = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
    order.push_back((std::uint64_t{bits} << 32) | firstTransparent);
  }
  std::sort(order.begin(), order.end());
  // Added after the sort with no depth in the high half, so these entries must not be sorted
  // again; DrawBatches reads only the low 32 bits.
  for (std::uint32_t i = firstTransparent; i < batches.size(); ++i) order.push_back(i);
}

// Draws one instanced call per batch, for both the shadow pass and the scene pass. The shadow pass
// takes the batches in list order with the program the caller bound, and sets neither textures nor
// blending. The scene pass follows `order`, so OrderNearFirst must have run on the same frame. The
// caller must start it with blending off, depth writes on and culling on, since only changes from
// that state are sent to GL.
void GlRenderBackend::State::DrawBatches(const std::vector<RenderBatch>& batches, GLuint buffer,
                                         bool shadowPass, bool shadowOn, const RenderFrame& frame,
                                         engine::RenderStats& stats) {
  bool blending = false;
  int bound = -1;  // the scene variant in use
  const std::size_t count = shadowPass ? batches.size() : order.size();
  for (std::size_t i = 0; i < count; ++i) {
    const RenderBatch& b = batches[shadowPass ? i : std::size_t(order[i] & 0xffffffffu)];
    // this->frame is the State's frame counter; the plain name is the RenderFrame parameter, which
    // hides it.
    const GlMesh* mesh = resources.Mesh(b.mesh, this->frame);
    if (!mesh || b.instanceCount == 0) continue;
    gl.BindVertexArray(mesh->vao);
    BindInstances(buffer, b.firstInstance);
    // An attribute whose array is disabled reads a constant held by the context, not by the vertex
    // array. It is therefore set for each mesh that lacks the data: normal straight up, texture
    // coordinates zero, colour white.
    if (!mesh->hasNormals) gl.VertexAttrib3f(kAttribNormal, 0.0f, 1.0f, 0.0f);
    if (!mesh->hasUvs) gl.VertexAttrib2f(kAttribUv, 0.0f, 0.0f);
    if (!mesh->hasColors) gl.VertexAttrib4f(kAttribColor, 1.0f, 1.0f, 1.0f, 1.0f);
    if (!shadowPass) {
      const bool transparent = b.queue == engine::RenderQueue::Transparent;
      if (transparent != blending) {
        blending = transparent;
        if (transparent) {
          gl.Enable(GL_BLEND);
          // Transparent surfaces are still tested against the opaque depth but do not write their
          // own, so one does not hide another drawn after it. Culling goes off too, which shows
          // both of their sides.
          gl.DepthMask(GL_FALSE);
          gl.Disable(GL_CULL_FACE);
        } else {
          gl.Disable(GL_BLEND);
          gl.DepthMask(GL_TRUE);
          gl.Enable(GL_CULL_FACE);
        }
      }
      const int variant = int(SceneVariant(b, frame, shadowOn));
      // Near-first order can alternate between variants, so the program is switched only when it
      // differs from the last one; -1 matches no variant and forces the first switch.
      if (variant != bound) {
        bound = variant;
        gl.UseProgram(scene[variant].program);
      }
      BindTexture(0, b.texture.get(), true);
    }
    // GL wants a byte offset here: with 32-bit indices, indexStart 36 becomes 144.
    const auto offset = GlBufferOffset(std::size_t{b.indexStart} * sizeof(std::uint32_t));
    gl.DrawElementsInstanced(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT, offset,
                             GLsizei(b.instanceCount));
    ++stats.drawCalls;
    // Widened to 64 bits before the multiplication, so many instances of a large mesh cannot
    // overflow. A batch of 36 indices and 10 instances adds 12 * 10 = 120.
    stats.triangles += std::uint64_t{b.indexCount / 3} * b.instanceCount;
  }
  // Depth writes must be back on before the next depth clear, which would otherwise do nothing.
  if (blending) {
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
  }
  gl.BindVertexArray(0);
}

// Draws each segment as one instance of a two-vertex line, all in a single call. It leaves the
// depth test, culling and blending off.
void GlRenderBackend::State::DrawLines(const RenderFrame& frame, engine::RenderStats& stats) {
  if (frame.lines.empty()) return;
  gl.BindBuffer(GL_ARRAY_BUFFER, lineBuffer);
  const std::size_t count = frame.lines.size();
  // Grown, never shrunk, so a steady set of lines reuses the same storage every frame.
  if (count > lineCapacity) {
    // At least doubling keeps a slowly growing set from reallocating every frame: from a capacity
    // of 10, 12 lines make it 20, and 50 lines then make it 50.
    lineCapacity = std::max(count, lineCapacity * 2);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(lineCapacity * sizeof(engine::LineSegment)), nullptr,
                  GL_STREAM_DRAW);
  }
  gl.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(count * sizeof(engine::LineSegment)), frame.lines.data());
  // Over the scene, so a line inside a wall or under the road still shows.
  gl.Disable(GL_DEPTH_TEST);
  gl.Disable(GL_CULL_FACE);
  gl.Enable(GL_BLEND);
  gl.UseProgram(lines.program);
  gl.UniformMatrix4fv(lines.viewProjection, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
  gl.BindVertexArray(lineVao);
  gl.DrawArraysInstanced(GL_LINES, 0, 2, GLsizei(count));
  gl.BindVertexArray(0);
  gl.Disable(GL_BLEND);
  ++stats.drawCalls;
}

GlRenderBackend::GlRenderBackend(Loader loader) : _loader(loader) {}

GlRenderBackend::~GlRenderBackend() { Shutdown(); }

// Builds all the GL objects in a local State and hands it to _state only at the end, so after a
// failure _state is null and the drawing calls return early. It needs a current GL context.
// Calling it again first deletes the previous objects.
bool GlRenderBackend::Init() {
  Shutdown();
  auto state = std::make_unique<State>();
  GlFunctions& gl = state->gl;
  std::string missing;
  if (!_loader || !gl.Load(_loader, missing)) {
    engine::Log::Error("OpenGL: the driver lacks " + (missing.empty() ? std::string("a loader") : missing) +
                       "; OpenGL 3.3 core is needed");
    return false;
  }
  // Starting at 0 matters: a context too old to know these queries leaves the values alone and so
  // fails the check. Version 3.3 gives 33 and 4.0 gives 40.
  GLint major = 0, minor = 0;
  gl.GetIntegerv(GL_MAJOR_VERSION, &major);
  gl.GetIntegerv(GL_MINOR_VERSION, &minor);
  if (major * 10 + minor < 33) {
    engine::Log::Error("OpenGL: version " + std::to_string(major) + "." + std::to_string(minor) +
                       " found, 3.3 core is needed");
    return false;
  }
  std::string error;
  bool built = true;
  // Stops at the first variant that fails, so `error` holds the message of that one.
  for (int v = 0; v < kSceneVariantCount && built; ++v)
    built = BuildSceneProgram(gl, GlSceneVariant(v), state->scene[v], error);
  if (!built || !BuildShadowProgram(gl, state->shadow, error) || !BuildLineProgram(gl, state->lines, error) ||
      !BuildUiProgram(gl, state->ui, error)) {
    engine::Log::Error("OpenGL: a shader did not build: " + error);
    return false;
  }
  state->order.reserve(256);  // room for a busy frame, so play does not grow it
  gl.GenBuffers(1, &state->instances);
  gl.GenBuffers(1, &state->shadowInstances);
  gl.GenVertexArrays(1, &state->lineVao);
  gl.GenBuffers(1, &state->lineBuffer);
  gl.BindVertexArray(state->lineVao);
  gl.BindBuffer(GL_ARRAY_BUFFER, state->lineBuffer);
  constexpr GLsizei lineStride = sizeof(engine::LineSegment);
  // The segment's end travels in the normal's slot. A divisor of 1 advances the attributes once
  // per instance, so both vertices of a line see the same start, end and colour.
  for (const auto& [attribute, size, offset] :
       {std::tuple{kAttribPosition, 3, offsetof(engine::LineSegment, start)},
        std::tuple{kAttribNormal, 3, offsetof(engine::LineSegment, end)},
        std::tuple{kAttribColor, 4, offsetof(engine::LineSegment, color)}}) {
    gl.EnableVertexAttribArray(attribute);
    gl.VertexAttribPointer(attribute, size, GL_FLOAT, GL_FALSE, lineStride, GlBufferOffset(offset));
    gl.VertexAttribDivisor(attribute, 1);
  }
  gl.GenVertexArrays(1, &state->uiVao);
  gl.GenBuffers(1, &state->uiVertices);
  gl.GenBuffers(1, &state->uiIndices);
  gl.BindVertexArray(state->uiVao);
  gl.BindBuffer(GL_ARRAY_BUFFER, state->uiVertices);
  // The element buffer binding is stored in the vertex array, unlike the GL_ARRAY_BUFFER binding.
  // DrawUi therefore gets its index buffer just by binding uiVao.
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, state->uiIndices);
  constexpr GLsizei uiStride = sizeof(engine::UiVertex);
  gl.EnableVertexAttribArray(kAttribPosition);
  gl.VertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, uiStride, GlBufferOffset(0));
  gl.EnableVertexAttribArray(kAttribUv);
  gl.VertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, uiStride, GlBufferOffset(8));
  gl.EnableVertexAttribArray(kAttribColor);
  // Four bytes normalised to the range 0 to 1, so 255 arrives in the shader as 1.0.
  gl.VertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, uiStride, GlBufferOffset(16));
  gl.BindVertexArray(0);
  for (int linear = 0; linear < 2; ++linear) {
    for (int repeat = 0; repeat < 2; ++repeat) {
      GLuint& s = state->samplers[linear][repeat];
      gl.GenSamplers(1, &s);
      // Linear samplers blend between mipmap levels when a texture is shrunk; nearest ones read
      // only the base level.
      gl.SamplerParameteri(s, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
      gl.SamplerParameteri(s, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
      gl.SamplerParameteri(s, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
      gl.SamplerParameteri(s, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    }
  }
  // A depth texture is always bound to the shadow sampler, even in frames without a shadow.
  state->EnsureShadowMap(1);
  // Sampler uniforms are stored in the program, so setting them once is enough: unit 0 holds the
  // batch's texture and unit 1 the shadow map.
  for (const GlSceneProgram& p : state->scene) {
    gl.UseProgram(p.program);
    gl.Uniform1i(p.mainTexture, 0);
    gl.Uniform1i(p.shadowMap, 1);
  }
  gl.UseProgram(state->ui.program);
  gl.Uniform1i(state->ui.texture, 0);
  gl.UseProgram(0);
  // The depth function, winding, culled face and blend function are set here once; the passes
  // below only switch the tests on and off.
  gl.DepthFunc(GL_LEQUAL);
  gl.FrontFace(GL_CW);  // a triangle's front is clockwise on screen in this engine's left-handed space
  gl.CullFace(GL_BACK);
  // Alpha has its own factors so that coverage accumulates: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
  // 0.5 = 0.75, where the colour's factors would give 0.5.
  gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (const auto* name = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER))) _rendererName = name;
  if (const GLenum e = gl.GetError(); e != GL_NO_ERROR) {
    char line[64];
    std::snprintf(line, sizeof line, "OpenGL: error 0x%04X while setting up", e);
    engine::Log::Error(line);
    return false;
  }
  _state = std::move(state);
  return true;
}

// Deletes the GL objects through the State's own function table, so the context must still be
// current and the State is released last. A second call finds no State and returns.
void GlRenderBackend::Shutdown() {
  if (!_state) return;
  State& s = *_state;
  const GlFunctions& gl = s.gl;
  s.resources.Clear();
  for (const GlSceneProgram& p : s.scene) gl.DeleteProgram(p.program);
  for (GLuint program : {s.shadow.program, s.lines.program, s.ui.program}) gl.DeleteProgram(program);
  for (GLuint buffer : {s.instances, s.shadowInstances, s.lineBuffer, s.uiVertices, s.uiIndices})
    gl.DeleteBuffers(1, &buffer);
  for (GLuint vao : {s.lineVao, s.uiVao}) gl.DeleteVertexArrays(1, &vao);
  gl.DeleteFramebuffers(1, &s.shadowFramebuffer);
  gl.DeleteTextures(1, &s.shadowMap);
  for (auto& row : s.samplers) gl.DeleteSamplers(2, row);
  _state.reset();
}

// Sizes are raised to at least 1, so a minimised window reporting 0 still gives a usable viewport.
// The counter goes up here, so the first frame is number 1.
void GlRenderBackend::BeginFrame(int width, int height) {
  _stats = {};
  if (!_state) return;
  _state->width = std::max(width, 1);
  _state->height = std::max(height, 1);
  _state->cleared = false;
  ++_state->frame;
}

void GlRenderBackend::DrawScene(const RenderFrame& frame) {
  if (!_state) return;
  [[maybe_unused]] const SystemAllocations driverAllocations;
  State& s = *_state;
  const GlFunctions& gl = s.gl;
  s.ClearIfNeeded(frame.clearColor);
  // Without a camera the window is still cleared to the scene's colour, but nothing is drawn.
  if (!frame.hasCamera) return;

  // Respecifying the whole buffer lets the driver hand out new storage instead of waiting for
  // draws that still read last frame's data.
  auto upload = [&](GLuint buffer, const std::vector<RenderInstance>& instances) {
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(RenderInstance)), instances.data(),
                  GL_STREAM_DRAW);
  };
  gl.Enable(GL_DEPTH_TEST);
  // The map is resized only when the frame wants shadows; if it cannot be made, the frame goes on
  // unshadowed.
  const bool shadowOn = frame.shadow.enabled && s.EnsureShadowMap(frame.shadow.mapSize);
  if (shadowOn) {
    upload(s.shadowInstances, frame.shadowInstances);
    gl.BindFramebuffer(GL_FRAMEBUFFER, s.shadowFramebuffer);
    gl.Viewport(0, 0, s.shadowSize, s.shadowSize);
    gl.Clear(GL_DEPTH_BUFFER_BIT);
    gl.Disable(GL_CULL_FACE);  // open meshes (planes, road strips) cast from either side
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on steep slopes, so that a lit surface
    // does not shadow itself through rounding.
    gl.PolygonOffset(2.0f, 4.0f);
    gl.UseProgram(s.shadow.program);
    gl.UniformMatrix4fv(s.shadow.lightViewProjection, 1, GL_FALSE,
                        glm::value_ptr(frame.shadow.lightViewProjection));
    s.DrawBatches(frame.shadowBatches, s.shadowInstances, true, true, frame, _stats);
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // ClearIfNeeded has already run this frame and will not set the window's viewport again.
    gl.Viewport(0, 0, s.width, s.height);
  }

  upload(s.instances, frame.instances);
  const glm::vec3 light = frame.hasLight ? frame.lightColor : glm::vec3(0.0f);
  // The width of one shadow texel in texture coordinates, 1/1024 for a map of 1024; the max avoids
  // dividing by zero.
  const float texel = 1.0f / float(std::max(s.shadowSize, 1));
  // Uniforms missing from a variant have location -1, which GL ignores.
  for (const GlSceneProgram& p : s.scene) {
    gl.UseProgram(p.program);
    gl.UniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
    gl.UniformMatrix4fv(p.lightViewProjection, 1, GL_FALSE, glm::value_ptr(frame.shadow.lightViewProjection));
    gl.Uniform1f(p.normalBias, shadowOn ? frame.shadow.normalBias : 0.0f);
    gl.Uniform3f(p.lightDirection, frame.lightDirection.x, frame.lightDirection.y, frame.lightDirection.z);
    gl.Uniform3f(p.lightColor, light.r, light.g, light.b);
    gl.Uniform3f(p.ambient, frame.ambientColor.r, frame.ambientColor.g, frame.ambientColor.b);
    gl.Uniform1f(p.shadowStrength, frame.shadow.strength);
    gl.Uniform2f(p.shadowTexel, texel, texel);
  }
  gl.ActiveTexture(GL_TEXTURE1);
  gl.BindTexture(GL_TEXTURE_2D, s.shadowMap);
  // No sampler object on this unit, so the depth comparison set on the shadow texture itself
  // applies.
  gl.BindSampler(1, 0);
  gl.Enable(GL_CULL_FACE);
  gl.DepthMask(GL_TRUE);
  s.OrderNearFirst(frame);
  s.DrawBatches(frame.batches, s.instances, false, shadowOn, frame, _stats);
  gl.Disable(GL_CULL_FACE);
  gl.Disable(GL_DEPTH_TEST);
  s.DrawLines(frame, _stats);
  gl.UseProgram(0);
}

namespace {

// Disabled and Always both fall out of the switch to GL_ALWAYS, which passes every pixel.
GLenum GlCompare(engine::UiStencilCompare compare) {
  switch (compare) {
    case engine::UiStencilCompare::Never:
      return GL_NEVER;
    case engine::UiStencilCompare::Less:
      return GL_LESS;
    case engine::UiStencilCompare::Equal:
      return GL_EQUAL;
    case engine::UiStencilCompare::LessEqual:
      return GL_LEQUAL;
    case engine::UiStencilCompare::Greater:
      return GL_GREATER;
    case engine::UiStencilCompare::NotEqual:
      return GL_NOTEQUAL;
    case engine::UiStencilCompare::GreaterEqual:
      return GL_GEQUAL;
    case engine::UiStencilCompare::Disabled:
    case engine::UiStencilCompare::Always:
      break;
  }
  return GL_ALWAYS;
}

GLenum GlStencilOp(engine::UiStencilOp op) {
  switch (op) {
    case engine::UiStencilOp::Zero:
      return GL_ZERO;
    case engine::UiStencilOp::Replace:
      return GL_REPLACE;
    case engine::UiStencilOp::Keep:
      break;
  }
  return GL_KEEP;
}

// Moves GL from one command's mask state to the next. The interface program must be in use,
// because the alphaClip uniform goes to the current program.
void ApplyStencil(const GlFunctions& gl, const GlUiProgram& ui, const engine::UiStencilState& st) {
  if (st.UsesStencil()) {
    gl.Enable(GL_STENCIL_TEST);
    // The reference is tested under readMask; a pixel that passes takes `op` on the writeMask bits.
    gl.StencilFunc(GlCompare(st.compare), st.reference, st.readMask);
    gl.StencilOp(GL_KEEP, GL_KEEP, GlStencilOp(st.op));
    gl.StencilMask(st.writeMask);
  } else {
    gl.Disable(GL_STENCIL_TEST);
    // Opens every stencil bit again, since a mask left narrow would also limit later stencil
    // clears.
    gl.StencilMask(0xff);
  }
  // The bits run from red at 8 to alpha at 1: 15 writes every channel, 14 leaves alpha alone, and
  // 0 writes no colour, so a mask shape can touch only the stencil.
  gl.ColorMask((st.colorMask & 8) != 0, (st.colorMask & 4) != 0, (st.colorMask & 2) != 0,
               (st.colorMask & 1) != 0);
  gl.Uniform1i(ui.alphaClip, st.alphaClip ? 1 : 0);
}

}  // namespace

// Uploads the list's vertices and indices once, then draws each command as a slice of the indices,
// in list order, so later commands land on top. An empty list returns before it touches GL.
void GlRenderBackend::DrawUi(const engine::UiDrawList& list) {
  if (!_state || list.commands.empty()) return;
  [[maybe_unused]] const SystemAllocations driverAllocations;
  State& s = *_state;
  const GlFunctions& gl = s.gl;
  s.ClearIfNeeded(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  gl.Disable(GL_DEPTH_TEST);
  gl.Disable(GL_CULL_FACE);
  gl.Enable(GL_BLEND);
  gl.Enable(GL_SCISSOR_TEST);
  gl.UseProgram(s.ui.program);
  gl.Uniform2f(s.ui.screenSize, float(s.width), float(s.height));
  gl.BindVertexArray(s.uiVao);
  gl.BindBuffer(GL_ARRAY_BUFFER, s.uiVertices);
  gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(engine::UiVertex)),
                list.vertices.data(), GL_STREAM_DRAW);
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * sizeof(std::uint32_t)),
                list.indices.data(), GL_STREAM_DRAW);
  // Masks set and clear their stencil bits within one list; a list starts from a clear stencil.
  bool stencilUsed = false;
  for (const engine::UiDrawCommand& c : list.commands) stencilUsed = stencilUsed || c.stencil.UsesStencil();
  if (stencilUsed) {
    gl.StencilMask(0xff);
    gl.ClearStencil(0);
    // The clear obeys the scissor box, which may still hold the last command's rectangle from an
    // earlier list.
    gl.Disable(GL_SCISSOR_TEST);
    gl.Clear(GL_STENCIL_BUFFER_BIT);
    gl.Enable(GL_SCISSOR_TEST);
  }
  // Mirrors the mask state GL has now, so runs of commands with equal state skip the calls; the
  // two lines after it bring GL in step with the default.
  engine::UiStencilState applied{};
  gl.Disable(GL_STENCIL_TEST);
  gl.Uniform1i(s.ui.alphaClip, 0);
  for (const engine::UiDrawCommand& c : list.commands) {
    if (c.indexCount == 0) continue;
    if (!(c.stencil == applied)) {
      ApplyStencil(gl, s.ui, c.stencil);
      applied = c.stencil;
    }
    // Rounds the clip rectangle outwards to whole pixels, then limits it to the window. From x
    // 10.4 with width 20.2, x0 is 10 and x1 is ceil(30.6) = 31, so 21 pixels. One wholly left of
    // the window, from -50 with width 20, gives 0 and 0 and draws nothing. Using x0 as the lower
    // limit of x1 keeps the width from going negative, which GL rejects, and the cap at 1e8 keeps
    // a huge clip within int range.
    const int x0 = std::clamp(int(std::floor(c.clip.x)), 0, s.width);
    const int y0 = std::clamp(int(std::floor(c.clip.y)), 0, s.height);
    const int x1 = std::clamp(int(std::ceil(std::min(c.clip.x + c.clip.z, 1e8f))), x0, s.width);
    const int y1 = std::clamp(int(std::ceil(std::min(c.clip.y + c.clip.w, 1e8f))), y0, s.height);
    gl.Scissor(x0, y0, x1 - x0, y1 - y0);
    s.BindTexture(0, c.texture, false);
    // Commands past the end of the list's indices are the caller's bug; drawing them would read
    // past the buffer, so they count as drawn but draw nothing.
    if (std::uint64_t{c.indexOffset} + c.indexCount <= list.indices.size()) {
      gl.DrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                      GlBufferOffset(std::size_t{c.indexOffset} * sizeof(std::uint32_t)));
    }
    ++_stats.drawCalls;
    _stats.triangles += c.indexCount / 3;
  }
  // Puts the default back while the program is still bound, so the last command's masks do not
  // carry over into the next pass.
  if (!(applied == engine::UiStencilState{})) ApplyStencil(gl, s.ui, engine::UiStencilState{});
  gl.BindVertexArray(0);
  gl.Disable(GL_SCISSOR_TEST);
  gl.Disable(GL_BLEND);
  gl.UseProgram(0);
}

// Clears the window if nothing was drawn, so an empty frame shows black rather than stale content.
// An error is logged only once per Init, because a fault that repeats each frame would flood the
// log.
void GlRenderBackend::EndFrame() {
  if (!_state) return;
  State& s = *_state;
  s.ClearIfNeeded(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  if (s.frame % kTrimEveryFrames == 0) s.resources.Trim(s.frame, kIdleFramesBeforeFree);
  if (const GLenum e = s.gl.GetError(); e != GL_NO_ERROR && !s.reportedError) {
    char line[80];
    std::snprintf(line, sizeof line, "OpenGL: error 0x%04X during a frame (reported once)", e);
    engine::Log::Error(line);
    s.reportedError = true;
  }
}

// Copies the window's back buffer, so call it after drawing and before the buffers are swapped,
// when the contents become undefined. Rows come bottom first, as GL stores them, with four bytes
// per pixel: 800 by 600 fills 1,920,000 bytes. When it returns false the outputs are untouched.
bool GlRenderBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!_state) return false;
  State& s = *_state;
  width = s.width;
  height = s.height;
  rgba.resize(std::size_t(width) * std::size_t(height) * 4);
  s.gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  s.gl.ReadBuffer(GL_BACK);
  s.gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  s.gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // The window's alpha is whatever blending left there; a screenshot is opaque.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

}  // namespace vowline::backends
