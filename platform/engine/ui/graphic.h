#pragma once
// The base of every drawn interface element (Image, Text, and the widgets' own elements). A graphic
// fills a mesh in its rectangle's own space (PopulateMesh); the mesh is kept and made again only
// when something it was made from changes: the rectangle, the colour, the material (which one, or
// any of its properties), what MeshInputsChanged reports, or an explicit SetVerticesDirty. Components on the
// same object that implement IUiMeshModifier rework the mesh after it is filled; they call SetVerticesDirty
// when their own settings change (and when they are enabled or disabled).
//
// `material` carries named properties for effects ("_Progress", "_SpriteRect", "_BackColor"), read by
// the interface shader it names (ui_shader.h), which reworks the mesh after the modifiers; changing a
// property rebuilds the mesh. Its "_MainTex", when set, is drawn instead of the element's own texture.
//
// The transition tint (CrossFadeColor / CrossFadeAlpha) is multiplied over the colour when the
// element is drawn, like a second colour that button transitions and toggles own, so fading it does
// not rebuild the mesh.
//
// raycastTarget makes the element's rectangle catch the pointer (see EventSystem).
//
// Under masks (mask.h) an element is drawn with a copy of its material that carries the stencil
// settings of its place: GetModifiedMaterial. The copy is kept and made again only when the place or
// the base material changes; an element under no mask is drawn with the base itself.

#include <cstdint>
#include <memory>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/ui_draw_list.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_mesh.h"

namespace vowline::engine {

class Canvas;
struct Texture;

class IUiMeshModifier {
 public:
  virtual ~IUiMeshModifier() = default;
  virtual void ModifyMesh(UiMesh& mesh) = 0;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  std::shared_ptr<Material> material;  // null for plain drawing

  RectTransform& rectTransform() const;
  // The root canvas the element is drawn by, or null.
  Canvas* canvas() const;

  void SetVerticesDirty() { _dirty = true; }

  Color Tint() const;
  void SetTint(const Color& tint);
  // Fades the tint to `target` over `duration` seconds of game time, or of real time when
  // `ignoreTimeScale`. Without `useAlpha` the tint's alpha stays as it is.
  void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

  // The mesh as it is drawn now, made again first when stale.
  const UiMesh& Mesh();
  // The texture a plain mesh samples: the material's main texture, else white.
  virtual const Texture* mainTexture() const;
  // Whether an own-space point inside the rectangle catches the pointer.
  virtual bool IsRaycastLocationValid(glm::vec2 /*local*/) const { return true; }

  // The material the mesh is made with, whose interface shader reworks it: `material`, unless an
  // element draws through a copy of its own.
  virtual const std::shared_ptr<Material>& MeshMaterial() { return material; }
  // `baseMaterial` adjusted for the masks the element is under (and the mask it is itself): a copy
  // carrying "_Stencil", "_StencilComp", "_StencilOp", "_StencilWriteMask", "_StencilReadMask",
  // "_ColorMask" and "_UseUIAlphaClip", or the base itself when no mask applies. A null base under a
  // mask gives a plain material with those properties.
  std::shared_ptr<Material> GetModifiedMaterial(const std::shared_ptr<Material>& baseMaterial);
  // What the element is drawn with: GetModifiedMaterial(MeshMaterial()).
  std::shared_ptr<Material> MaterialForRendering() { return GetModifiedMaterial(MeshMaterial()); }

  BOOST_DESCRIBE_CLASS(Graphic, (Component), (color, raycastTarget, material), (), ())

 protected:
  void Awake() override;
  // Fills `mesh` (empty on entry) for the rectangle `rect`. The default is one quad of mainTexture
  // in the element's colour.
  virtual void PopulateMesh(UiMesh& mesh, const Rect& rect);
  // Subclasses keep a snapshot of their own mesh inputs and say here whether it changed (updating
  // it). Called once per drawn frame.
  virtual bool MeshInputsChanged() { return false; }
  // Screen pixels per own-space unit when the mesh is made (text rasterises for it).
  float PixelsPerUnit() const { return _pixelsPerUnit; }

 private:
  friend class UiRenderer;
  const UiMesh& MeshFor(const Rect& rect, float pixelsPerUnit);

  UiMesh _mesh;
  bool _dirty = true;
  Rect _builtRect{};
  Color _builtColor{};
  const Material* _builtMaterial = nullptr;
  std::uint64_t _builtMaterialVersion = 0;
  float _pixelsPerUnit = 1.0f;

  // The masking copy and what it was made from.
  std::shared_ptr<Material> _maskMaterial;
  const Material* _maskBase = nullptr;
  std::uint64_t _maskBaseVersion = 0;
  UiStencilState _maskStencil{};

  Color _tintFrom = Color::White();
  Color _tintTo = Color::White();
  double _fadeStart = 0.0;
  float _fadeDuration = 0.0f;
  bool _fadeRealTime = true;
};

}  // namespace vowline::engine
