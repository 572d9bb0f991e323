#pragma once
// Draws the ParticleSystem on the same object inside the interface, in canvas order like any other
// element: one quad per live particle, centred on it in the rectangle's own space (canvas units),
// `size` across and turned by its rotation, in the particle's colour times `color` (and the system's
// colour override, when it has one). The quads sample the graphic's material's main texture, else
// the system's, else plain white. Canvas groups fade it and the transition tint applies, as for an
// image; the rectangle itself is only where the particles are measured from, so they may fly past
// its edges.
//
// On waking it takes the system out of the 3D pass and makes the canvas its World simulation space
// (see ParticleSystem). While particles live the mesh is made again every drawn frame, into storage
// that is kept, so once the effect has reached its size no frame allocates; once the last particle
// is gone the mesh is emptied one more time and then left alone.
//
// It does not catch the pointer unless raycastTarget is set, so an effect over a button leaves the
// button pressable.

#include "platform/engine/handle.h"
#include "platform/engine/reflection.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/ui/graphic.h"

namespace vowline::engine {

class UIParticleGraphic : public Graphic {
 public:
  UIParticleGraphic();

  // The system it draws, or null while the object has none.
  ParticleSystem* particleSystem() const { return _system.Get(); }
  const Texture* mainTexture() const override;

  BOOST_DESCRIBE_CLASS(UIParticleGraphic, (Graphic), (), (), ())

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void PopulateMesh(UiMesh& mesh, const Rect& rect) override;
  bool MeshInputsChanged() override;

 private:
  // Finds the system on the object (once) and points it at this graphic's canvas.
  void Attach();

  Ref<ParticleSystem> _system;
  bool _builtWithParticles = false;
};

}  // namespace vowline::engine
