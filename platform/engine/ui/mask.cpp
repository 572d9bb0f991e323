/*
 * Turns the nesting of masks into stencil settings. MaskStencilFor counts the cutting masks above
 * a graphic and gives each nesting level one bit: elements test the bits of the masks above them,
 * and a mask also sets its own. WriteStencil stores the settings as float properties on a material
 * and StencilOf reads them back, so both must agree on names and encoding. UnmaskStencilFor
 * derives the pass that clears a mask's bit.
 */
#include "platform/engine/ui/mask.h"

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/render/material.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/ui_layout.h"

namespace vowline::engine {

void Mask::Awake() { UiLayout::SetMask(RequireRectTransform(GetObject()), this); }

Graphic* Mask::graphic() const { return GetObject().GetComponent<Graphic>(); }

bool Mask::MaskEnabled() const {
  if (!IsActiveAndEnabled()) return false;
  const Graphic* g = graphic();
  return g && g->IsActiveAndEnabled();
}

void Mask::OnEnable() { MarkBelowDirty(); }
void Mask::OnDisable() { MarkBelowDirty(); }

void Mask::MarkBelowDirty() {
  // The stencil settings of every element below change; the materials follow on the next draw by
  // themselves, the meshes of interface shaders that read them need a rebuild.
  struct Walk {
    static void Node(Transform& t) {
      if (Graphic* g = t.GetObject().GetComponent<Graphic>()) g->SetVerticesDirty();
      for (std::size_t i = 0; i < t.ChildCount(); ++i) Node(*t.GetChild(i));
    }
  };
  // The walk includes the mask's own object, whose graphic gains or loses the bit-setting
  // settings.
  Walk::Node(GetTransform());
}

namespace {

bool CutsAt(const Transform& t) {
  const RectTransform* r = t.GetObject().GetComponent<RectTransform>();
  const Mask* mask = r ? UiLayout::MaskOf(*r) : nullptr;
  return mask && mask->MaskEnabled();
}

// The lowest `count` bits: 0 gives 0, 3 gives 7, 8 gives 255. The shift is done in unsigned int,
// so 1 << 8 fits before the narrowing.
std::uint8_t Bits(int count) { return static_cast<std::uint8_t>((1u << count) - 1u); }

}  // namespace

UiStencilState MaskStencilFor(const Graphic& graphic) {
  const Transform& self = graphic.GetTransform();
  int depth = 0;
  // Starts at the parent because the graphic's own mask sets a bit instead of only testing one.
  for (const Transform* t = self.Parent(); t; t = t->Parent()) {
    if (CutsAt(*t)) ++depth;
  }
  UiStencilState s;
  if (CutsAt(self)) {
    if (depth >= Mask::kMaxDepth) {
      static bool warned = false;
      if (!warned) {
        warned = true;
        Log::Warning("Mask: more than eight masks inside each other; the innermost ones do not cut");
      }
      depth = Mask::kMaxDepth;
    } else {
      const Mask* mask = UiLayout::MaskOf(*self.GetObject().GetComponent<RectTransform>());
      // A mask under two others has depth 2: reference 7, read mask 3, write mask 4. It passes
      // where both outer bits are set and there adds the third; the write mask protects the outer
      // bits.
      s.reference = Bits(depth + 1);
      s.readMask = Bits(depth);
      s.writeMask = static_cast<std::uint8_t>(1u << depth);
      s.compare = depth == 0 ? UiStencilCompare::Always : UiStencilCompare::Equal;
      s.op = UiStencilOp::Replace;
      s.colorMask = mask->showMaskGraphic ? 15 : 0;
      s.alphaClip = true;
      return s;
    }
  }
  if (depth == 0) return s;
  // Below more than eight masks only the eight existing bits can be tested.
  if (depth > Mask::kMaxDepth) depth = Mask::kMaxDepth;
  s.reference = Bits(depth);
  s.readMask = Bits(depth);
  s.compare = UiStencilCompare::Equal;
  return s;
}

UiStencilState UnmaskStencilFor(const UiStencilState& maskStencil) {
  // Reference, read mask, compare and write mask stay, so the clearing draw touches the same
  // pixels and only this mask's bit.
  UiStencilState s = maskStencil;
  s.op = UiStencilOp::Zero;
  s.colorMask = 0;
  s.alphaClip = true;
  return s;
}

UiStencilState StencilOf(const Material* material) {
  UiStencilState s;
  if (!material || !material->HasProperty("_StencilComp")) return s;
  const auto byte = [&](const char* name) {
    const float v = material->GetFloat(name);
    // Clamps to a byte and rounds to nearest, so 2.9 reads as 3.
    return static_cast<std::uint8_t>(v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v + 0.5f);
  };
  s.reference = byte("_Stencil");
  s.readMask = byte("_StencilReadMask");
  s.writeMask = byte("_StencilWriteMask");
  const std::uint8_t compare = byte("_StencilComp");
  // An unknown code falls back to Always, and an unknown operation below to Keep, which neither
  // reject pixels nor alter the stencil.
  s.compare = compare <= 8 ? static_cast<UiStencilCompare>(compare) : UiStencilCompare::Always;
  const std::uint8_t op = byte("_StencilOp");
  s.op = op <= 2 ? static_cast<UiStencilOp>(op) : UiStencilOp::Keep;
  s.colorMask = static_cast<std::uint8_t>(byte("_ColorMask") & 15u);
  s.alphaClip = material->GetFloat("_UseUIAlphaClip") > 0.5f;
  // Settings that neither test nor write (a material that left the masks) draw plainly.
  return s.UsesStencil() ? s : UiStencilState{};
}

void WriteStencil(Material& material, const UiStencilState& s) {
  material.SetFloat("_Stencil", s.reference);
  material.SetFloat("_StencilComp", static_cast<float>(s.compare));
  material.SetFloat("_StencilOp", static_cast<float>(s.op));
  material.SetFloat("_StencilWriteMask", s.writeMask);
  material.SetFloat("_StencilReadMask", s.readMask);
  material.SetFloat("_ColorMask", s.colorMask);
  material.SetFloat("_UseUIAlphaClip", s.alphaClip ? 1.0f : 0.0f);
}

}  // namespace vowline::engine
