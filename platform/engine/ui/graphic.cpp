/*
 * Brings an element's mesh, tint and mask material up to date when they are asked for. MeshFor
 * compares the current inputs with snapshots from the last build and, when one differs, fills the
 * mesh again, passes it through the modifiers and then the interface shader. The tint is worked
 * out from the clock on each read, so a fade needs no update step. GetModifiedMaterial keeps one
 * stencil copy of the base material until the base or the masks change.
 */
#include "platform/engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/object.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_layout.h"
#include "platform/engine/ui/ui_shader.h"

namespace vowline::engine {

namespace {

double Now(bool realTime) { return realTime ? Time::unscaledTime() : Time::time(); }

}  // namespace

void Graphic::Awake() { UiLayout::SetGraphic(RequireRectTransform(GetObject()), this); }

RectTransform& Graphic::rectTransform() const { return RequireRectTransform(GetObject()); }

Canvas* Graphic::canvas() const { return rectTransform().GetCanvas(); }

Color Graphic::Tint() const {
  if (_fadeDuration <= 0.0f) return _tintTo;
  // A fade of 0.5 s started at 10.0 gives t = 0.4 at 10.2. The lower clamp below holds the start
  // colour if the clock reads earlier than the start.
  const double t = (Now(_fadeRealTime) - _fadeStart) / _fadeDuration;
  if (t >= 1.0) return _tintTo;
  return Lerp(_tintFrom, _tintTo, static_cast<float>(std::max(t, 0.0)));
}

void Graphic::SetTint(const Color& tint) {
  _tintFrom = _tintTo = tint;
  _fadeDuration = 0.0f;
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
  // Starting from the tint as it is now lets a new fade interrupt a running one without a jump.
  const Color current = Tint();
  Color to = target;
  if (!useAlpha) to.a = current.a;
  // Written as a negation so that NaN, like zero and negative durations, sets the tint at once.
  if (!(duration > 0.0f)) {
    SetTint(to);
    return;
  }
  _tintFrom = current;
  _tintTo = to;
  _fadeRealTime = ignoreTimeScale;
  _fadeStart = Now(ignoreTimeScale);
  _fadeDuration = duration;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  Color target = Tint();
  target.a = alpha;
  CrossFadeColor(target, duration, ignoreTimeScale, true);
}

const Texture* Graphic::mainTexture() const {
  if (material && material->MainTexture()) return material->MainTexture().get();
  return Texture::White().get();
}

void Graphic::PopulateMesh(UiMesh& mesh, const Rect& rect) {
  mesh.SetTexture(mainTexture());
  mesh.AddQuad(rect.min(), rect.max(), {0, 0}, {1, 1}, ToPackedColor(color));
}

const UiMesh& Graphic::Mesh() {
  const UiFrame frame = UiLayout::Resolve(GetTransform());
  return MeshFor(frame.rect, PixelsPerUnitOf(frame));
}

const UiMesh& Graphic::MeshFor(const Rect& rect, float pixelsPerUnit) {
  // Stored first so that MeshInputsChanged and PopulateMesh can read the new value; a change of it
  // alone does not make the mesh stale here.
  _pixelsPerUnit = pixelsPerUnit;
  // Every input is checked (none short-circuits another), so each snapshot stays current.
  bool stale = MeshInputsChanged();
  const std::shared_ptr<Material>& meshMaterial = MeshMaterial();
  stale |= _dirty || rect != _builtRect || color != _builtColor || meshMaterial.get() != _builtMaterial ||
           (meshMaterial && meshMaterial->Version() != _builtMaterialVersion);
  if (!stale) return _mesh;
  // Cleared before the build, so a SetVerticesDirty call made during it still causes another build
  // next time.
  _dirty = false;
  _builtRect = rect;
  _builtColor = color;
  _builtMaterial = meshMaterial.get();
  _builtMaterialVersion = meshMaterial ? meshMaterial->Version() : 0;
  _mesh.Clear();
  PopulateMesh(_mesh, rect);
  const auto& components = GetObject().Components();
  // Modifiers run in component order, each on the result of the one before.
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* modifier = dynamic_cast<IUiMeshModifier*>(c)) modifier->ModifyMesh(_mesh);
  }
  if (meshMaterial) UiShaders::Apply(*meshMaterial, *this, _mesh, rect);
  return _mesh;
}

std::shared_ptr<Material> Graphic::GetModifiedMaterial(const std::shared_ptr<Material>& baseMaterial) {
  const UiStencilState stencil = MaskStencilFor(*this);
  if (!stencil.UsesStencil()) return baseMaterial;
  const std::uint64_t version = baseMaterial ? baseMaterial->Version() : 0;
  if (!_maskMaterial || _maskBase != baseMaterial.get() || _maskBaseVersion != version ||
      !(_maskStencil == stencil)) {
    _maskMaterial = baseMaterial ? std::make_shared<Material>(*baseMaterial)
                                 : std::make_shared<Material>(ShaderKind::Transparent);
    // The stencil goes into the copy, leaving the base unchanged for other elements that share it.
    WriteStencil(*_maskMaterial, stencil);
    _maskBase = baseMaterial.get();
    _maskBaseVersion = version;
    _maskStencil = stencil;
  }
  return _maskMaterial;
}

}  // namespace vowline::engine
