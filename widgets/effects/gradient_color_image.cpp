/*
 * Draws an image as a horizontal blend: a zone of fore colour around a position, fading to the
 * back colour on both sides. The image's fields reach the mesh function through properties of a
 * private material copy: UpdateMaterial writes them, and Gradient reads them back and rebuilds the
 * mesh as coloured quads. MeshInputsChanged refreshes the copy on each call, so edited fields need
 * no setter.
 */
#include "widgets/effects/gradient_color_image.h"

#include <algorithm>
#include <array>

#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/ui_shader.h"

namespace vowline::widgets {

namespace {

// Red sits in the lowest byte and alpha in the highest; Pack has to keep the same order, or tints
// would swap channels.
glm::vec4 Unpack(std::uint32_t c) {
  return glm::vec4(float(c & 0xffu), float((c >> 8) & 0xffu), float((c >> 16) & 0xffu), float(c >> 24)) /
         255.0f;
}

std::uint32_t Pack(const glm::vec4& c) { return engine::PackColor(c.r, c.g, c.b, c.a); }

glm::vec4 ToVec(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

// The strip the program makes: one quad between each pair of neighbouring cuts.
void Gradient(const engine::Material& material, const engine::Graphic& /*graphic*/, engine::UiMesh& mesh,
              const engine::Rect& /*rect*/) {
  if (mesh.vertices.empty()) return;
  glm::vec2 lo(1e30f), hi(-1e30f), uvLo(1e30f), uvHi(-1e30f);
  for (const engine::UiVertex& v : mesh.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    uvLo = glm::min(uvLo, v.uv);
    uvHi = glm::max(uvHi, v.uv);
  }
  const glm::vec4 tint = Unpack(mesh.vertices.front().color);
  const glm::vec4 back = ToVec(material.GetColor("_BackColor")) * tint;
  const glm::vec4 fore = ToVec(material.GetColor("_ForeColor")) * tint;
  const glm::vec4 p = material.GetVector("_ForeColorProperties");
  const float position = p.x;
  const float halfWidth = std::max(p.y, 0.0f) * 0.5f;
  // With position 0.5, width 0.4 and solid factor 0.5 the half width is 0.2 and the solid half
  // 0.1: the cuts fall at 0, 0.3, 0.4, 0.6, 0.7 and 1, with pure fore colour from 0.4 to 0.6.
  const float solidHalf = halfWidth * std::clamp(p.z, 0.0f, 1.0f);
  // Cuts in fractions of the width, each with its colour; those outside 0..1 are clamped, so a zone
  // that reaches past an edge is cut at the edge with the colour it has there.
  const auto colorAt = [&](float u) {
    const float d = std::abs(u - position);
    if (d <= solidHalf) return fore;
    if (d >= halfWidth) return back;
    // The returns above leave d strictly between solidHalf and halfWidth, so the divisor is above
    // zero.
    const float t = (d - solidHalf) / (halfWidth - solidHalf);
    return fore + (back - fore) * t;
  };
  std::array<float, 6> cuts{
      0.0f, position - halfWidth, position - solidHalf, position + solidHalf, position + halfWidth, 1.0f};
  for (float& c : cuts) c = std::clamp(c, 0.0f, 1.0f);
  const auto* texture = mesh.Parts().empty() ? nullptr : mesh.Parts().front().texture;
  mesh.Clear();
  mesh.SetTexture(texture);
  std::uint32_t previousBottom = 0, previousTop = 0;
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    // The last cut is exempt, so the strip runs to its right edge even if that adds a quad of no
    // width.
    if (i > 0 && cuts[i] <= cuts[i - 1] && i + 1 < cuts.size()) continue;  // an empty band
    const float u = cuts[i];
    const float x = lo.x + (hi.x - lo.x) * u;
    const float uvx = uvLo.x + (uvHi.x - uvLo.x) * u;
    const std::uint32_t color = Pack(colorAt(u));
    const std::uint32_t bottom = mesh.AddVertex({x, lo.y}, {uvx, uvLo.y}, color);
    const std::uint32_t top = mesh.AddVertex({x, hi.y}, {uvx, uvHi.y}, color);
    // The first pair after the clear has index 0 and no neighbour to join.
    if (bottom > 0) {
      mesh.AddTriangle(previousBottom, previousTop, top);
      mesh.AddTriangle(top, bottom, previousBottom);
    }
    previousBottom = bottom;
    previousTop = top;
  }
}

}  // namespace

void GradientColorImage::RegisterShader() { engine::UiShaders::Register(kShaderName, Gradient); }

const std::shared_ptr<engine::Material>& GradientColorImage::RenderMaterial() {
  if (!_renderMaterial || _renderMaterialBase != material.get()) {
    _renderMaterial = material ? std::make_shared<engine::Material>(*material)
                               : std::make_shared<engine::Material>(engine::ShaderKind::Transparent);
    if (_renderMaterial->Name().empty()) _renderMaterial->SetName(kShaderName);
    _renderMaterial->SetInterfaceShader(kShaderName);
    // Set before UpdateMaterial, which calls back into RenderMaterial: the base now matches, so
    // the nested call returns the copy instead of recursing without end.
    _renderMaterialBase = material.get();
    UpdateMaterial();
  }
  return _renderMaterial;
}

void GradientColorImage::UpdateMaterial() {
  engine::Material& m = *RenderMaterial();
  const glm::vec4 properties(foreColorPosition, foreColorWidth, foreColorSolidifyFactor, 0.0f);
  // Compared first, so the vertices are marked dirty only when a value differs or the copy is new.
  if (!m.HasProperty("_BackColor") || m.GetColor("_BackColor") != backColor ||
      m.GetColor("_ForeColor") != foreColor || m.GetVector("_ForeColorProperties") != properties) {
    m.SetColor("_BackColor", backColor);
    m.SetColor("_ForeColor", foreColor);
    m.SetVector("_ForeColorProperties", properties);
    SetVerticesDirty();
  }
  // The masks the image is under: their settings come with the masking-adjusted base material.
  const std::shared_ptr<engine::Material> masked = GetModifiedMaterial(material);
  const float stencil = masked ? masked->GetFloat("_Stencil") : 0.0f;
  // The second test catches a mask whose _Stencil equals the copy's, such as 0 on both, while the
  // copy still lacks _StencilComp.
  if (stencil != m.GetFloat("_Stencil") ||
      (masked && !m.HasProperty("_StencilComp") && masked->HasProperty("_StencilComp"))) {
    for (const char* name : {"_StencilComp", "_Stencil", "_StencilOp", "_StencilWriteMask",
                             "_StencilReadMask", "_ColorMask", "_UseUIAlphaClip"}) {
      m.SetFloat(name, masked ? masked->GetFloat(name) : 0.0f);
    }
  }
}

bool GradientColorImage::MeshInputsChanged() {
  const bool changed = Image::MeshInputsChanged();
  // Colour changes are signalled by SetVerticesDirty in this call, not by the returned value.
  UpdateMaterial();
  return changed;
}

}  // namespace vowline::widgets
