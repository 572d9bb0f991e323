/*
 * Surrounds a graphic with black copies of its mesh. Setters and enabling or disabling only mark
 * the graphic dirty; the work is done in ModifyMesh, which copies the mesh to member buffers, lets
 * ApplyShadow extend the vertices and then rebuilds the triangles.
 */
#include "widgets/effects/ui_outline.h"

#include <algorithm>

#include "platform/engine/object.h"

namespace vowline::widgets {

namespace {
// Distances closer than this are the same distance (squared length of the difference).
constexpr float kVectorTolerance = 1e-5f * 1e-5f;
}  // namespace

void UIOutline::effectDistance(glm::vec2 value) {
  value = glm::clamp(value, glm::vec2(-kMaxEffectDistance), glm::vec2(kMaxEffectDistance));
  // Comparing after the clamp means that asking for 700 when the distance is already 600 causes no
  // redraw.
  const glm::vec2 d = value - m_EffectDistance;
  if (glm::dot(d, d) < kVectorTolerance) return;
  m_EffectDistance = value;
  SetGraphicDirty();
}

void UIOutline::useGraphicAlpha(bool value) {
  m_UseGraphicAlpha = value;
  SetGraphicDirty();
}

void UIOutline::OnEnable() { SetGraphicDirty(); }
void UIOutline::OnDisable() { SetGraphicDirty(); }

void UIOutline::SetGraphicDirty() {
  if (engine::Graphic* graphic = GetObject().GetComponent<engine::Graphic>()) graphic->SetVerticesDirty();
}

void UIOutline::ApplyShadow(std::vector<engine::UiVertex>& stream, std::size_t start, std::size_t end,
                            glm::vec2 offset) const {
  for (std::size_t i = start; i < end; ++i) {
    // Taken by value because push_back may move the storage; the reference below is taken only
    // after it for the same reason.
    const engine::UiVertex original = stream[i];
    stream.push_back(original);
    engine::UiVertex& shadow = stream[i];
    shadow.position = original.position + offset;
    const std::uint32_t alpha = m_UseGraphicAlpha ? (original.color >> 24) & 0xFFu : 0xFFu;
    shadow.color = alpha << 24;  // black
  }
}

void UIOutline::ModifyMesh(engine::UiMesh& mesh) {
  const std::size_t n = mesh.vertices.size();
  if (n == 0) return;
  _stream.assign(mesh.vertices.begin(), mesh.vertices.end());
  _indices.assign(mesh.indices.begin(), mesh.indices.end());
  _parts.assign(mesh.Parts().begin(), mesh.Parts().end());
  _stream.reserve(5 * n);

  const glm::vec2 d = m_EffectDistance;
  std::size_t start = 0;
  // With 4 vertices the passes shadow 0-3, 4-7, 8-11 and 12-15, each leaving an unshifted copy
  // behind it, so 16-19 end up as the original element.
  for (const glm::vec2 offset :
       {glm::vec2(d.x, d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, d.y), glm::vec2(-d.x, -d.y)}) {
    const std::size_t end = _stream.size();
    ApplyShadow(_stream, start, end, offset);
    start = end;
  }

  mesh.Clear();
  mesh.vertices.assign(_stream.begin(), _stream.end());
  // Copy order is draw order: the unshifted vertices come last and so cover the shadows. Each
  // copy's indices are moved on by n vertices, and textures are set again for every part.
  for (std::uint32_t copy = 0; copy < 5; ++copy) {
    const auto base = static_cast<std::uint32_t>(copy * n);
    for (const engine::UiMesh::Part& part : _parts) {
      mesh.SetTexture(part.texture);
      for (std::uint32_t i = part.indexOffset; i + 2 < part.indexOffset + part.indexCount; i += 3) {
        mesh.AddTriangle(_indices[i] + base, _indices[i + 1] + base, _indices[i + 2] + base);
      }
    }
  }
}

}  // namespace vowline::widgets
