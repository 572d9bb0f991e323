#pragma once
// The base of everything the render scene draws: mesh, sprite and text renderers and particle
// systems. An enabled renderer on an active object is registered with its world's RenderScene; each
// frame the scene asks the ones whose world bounds meet the camera's view (or the shadow's) to add
// their draws.

#include <boost/describe.hpp>

#include "platform/engine/bounds.h"
#include "platform/engine/color.h"
#include "platform/engine/component.h"

namespace vowline::engine {

class RenderCollector;

class Renderer : public Component {
 public:
  bool castShadows = true;
  bool receiveShadows = true;
  // Set by whoever builds a scene whose parts stay put (the level build marks its road, ground and
  // props): the render scene then merges the renderer into per-material world-space meshes
  // (static_geometry.h). A marked renderer that moves, changes or is disabled after all is drawn on
  // its own again and the mark is cleared. Not a template field.
  bool isStatic = false;

  // World-space bounds of what the renderer draws this frame.
  virtual Bounds GetBounds() const = 0;

  // A colour for this renderer alone, in place of its material's "_Color". It travels with the
  // instance, so renderers sharing a material still draw in one batch.
  void SetColorOverride(const Color& color) {
    _colorOverride = color;
    _hasColorOverride = true;
  }
  void ClearColorOverride() { _hasColorOverride = false; }
  bool HasColorOverride() const { return _hasColorOverride; }
  const Color& ColorOverride() const { return _colorOverride; }

  BOOST_DESCRIBE_CLASS(Renderer, (Component), (castShadows, receiveShadows), (), ())

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderScene;
  friend class StaticGeometry;
  // Adds this frame's draws; called only for a renderer the camera or the shadow may see.
  virtual void Collect(RenderCollector& out) const = 0;

  Color _colorOverride;
  bool _hasColorOverride = false;
  bool _merged = false;  // drawn as part of the scene's static geometry
};

}  // namespace vowline::engine
