/*
 * Hands the frame's interface over as one draw list. The constructor makes the object a world
 * service and hooks Build into the Render phase; Build empties the list, walks the root canvases
 * and sends their graphics, and masks a second time after their subtrees, through Append. Append
 * tints and places a mesh and joins its texture runs to the last command where it can. Build sets
 * _indexEnd and _countsOnly before the walk, and Append relies on both.
 */
#include "platform/engine/ui/ui_renderer.h"

#include <memory>

#include "platform/engine/log.h"
#include "platform/engine/render/render_scene.h"
#include "platform/engine/ui/canvas_registry.h"
#include "platform/engine/ui/canvas_walk.h"
#include "platform/engine/ui/mask.h"

namespace vowline::engine {

namespace {

// Scales the four 8-bit channels separately, clamping before rounding so a factor above 1 cannot
// spill into the next channel: 200 * 1.5 = 300 gives 255, and 255 * 0.5 = 127.5 gives 128.
std::uint32_t Multiply(std::uint32_t packed, const Color& k) {
  const auto channel = [&](int shift, float factor) {
    const float v = static_cast<float>((packed >> shift) & 0xffu) * factor;
    const float clamped = v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v;
    return static_cast<std::uint32_t>(clamped + 0.5f) << shift;
  };
  return channel(0, k.r) | channel(8, k.g) | channel(16, k.b) | channel(24, k.a);
}

}  // namespace

UiRenderer::UiRenderer(World& world) : _world(world) {
  if (world.GetService<UiRenderer>())
    Log::Warning("UiRenderer: a second interface renderer replaces the first");
  world.SetService<UiRenderer>(this);
  _hook = world.AddPhaseHook(FramePhase::Render, [this] {
    Build();
    if (_submit) {
      _submit(_list);
    } else if (RenderScene* scene = _world.GetService<RenderScene>()) {
      scene->SubmitUi(_list);
    }
  });
}

UiRenderer::~UiRenderer() {
  _world.RemovePhaseHook(_hook);
  // A later renderer may have taken over the service; only the current holder may clear it.
  if (_world.GetService<UiRenderer>() == this) _world.SetService<UiRenderer>(nullptr);
}

const UiDrawList& UiRenderer::Build() {
  _list.Clear();
  _indexEnd = 0;
  // A submit function takes the list instead of the scene, so the scene's backend then has no say
  // in leaving out vertices.
  const RenderScene* scene = _submit ? nullptr : _world.GetService<RenderScene>();
  _countsOnly = scene && scene->Backend() && scene->Backend()->CountsOnly();
  CanvasRegistry* service = _world.GetService<CanvasRegistry>();
  if (!service) return _list;
  const std::shared_ptr<CanvasRegistry> registry = service->shared_from_this();
  for (Canvas* canvas : registry->RootsInOrder()) {
    WalkCanvas(
        *canvas,
        [this](Graphic& graphic, const UiFrame& frame, const UiWalkState& state) {
          const std::shared_ptr<Material> drawn = graphic.MaterialForRendering();
          Append(graphic, frame, state, StencilOf(drawn.get()));
        },
        [this](Graphic& mask, const UiFrame& frame, const UiWalkState& state) {
          const std::shared_ptr<Material> drawn = mask.MaterialForRendering();
          Append(mask, frame, state, UnmaskStencilFor(StencilOf(drawn.get())));
        });
  }
  return _list;
}

void UiRenderer::Append(Graphic& graphic, const UiFrame& frame, const UiWalkState& state,
                        const UiStencilState& stencil) {
  Color k = graphic.Tint();
  k.a *= state.alpha;
  // Written as a negation so that a NaN alpha is dropped too.
  if (!(k.a > 0.0f)) return;
  const UiMesh& mesh = graphic.MeshFor(frame.rect, PixelsPerUnitOf(frame));
  if (mesh.indices.empty()) return;
  const bool plain = k == Color::White();
  const std::uint32_t base = static_cast<std::uint32_t>(_list.vertices.size());
  const glm::mat4& m = frame.toScreen;
  if (!_countsOnly) {
    for (const UiVertex& v : mesh.vertices) {
      // Mesh points have z = 0, so the matrix's third column adds nothing and is skipped.
      const glm::vec2 p(m[0][0] * v.position.x + m[1][0] * v.position.y + m[3][0],
                        m[0][1] * v.position.x + m[1][1] * v.position.y + m[3][1]);
      _list.vertices.push_back({p, v.uv, plain ? v.color : Multiply(v.color, k)});
    }
  }
  for (const UiMesh::Part& part : mesh.Parts()) {
    if (part.indexCount == 0) continue;
    const std::uint32_t offset = _indexEnd;
    UiDrawCommand* command = _list.commands.empty() ? nullptr : &_list.commands.back();
    // Extends the last command when texture and stencil match and its indices end here: after a
    // command with offset 0 and count 6, a matching part of 6 makes it 12 instead of adding a
    // command.
    if (!command || command->texture != part.texture || !(command->stencil == stencil) ||
        command->indexOffset + command->indexCount != offset) {
      _list.commands.push_back({part.texture, offset, 0, UiDrawCommand{}.clip, stencil});
      command = &_list.commands.back();
    }
    if (!_countsOnly) {
      for (std::uint32_t i = part.indexOffset; i < part.indexOffset + part.indexCount; ++i) {
        // Mesh indices count from the mesh's own first vertex; with 4 vertices already listed, 0,
        // 1, 2 become 4, 5, 6.
        _list.indices.push_back(base + mesh.indices[i]);
      }
    }
    command->indexCount += part.indexCount;
    _indexEnd += part.indexCount;
  }
}

}  // namespace vowline::engine
