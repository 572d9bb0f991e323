#pragma once
// A textured, tinted quad in its object's local XY plane, seen from the -Z side (a camera looking
// down +Z sees it the right way round). `size` is in local units; `pivot` is the point of the quad
// (0..1 across each side) that sits on the object's origin. Drawn alpha-blended with the material's
// shader and tint (a shared sprite material when none is set) times `color`.

#include <memory>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/texture_asset.h"

namespace vowline::engine {

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer();

  std::shared_ptr<const Texture> texture;  // null: the material's (white when it has none)
  Color color = Color::White();
  glm::vec2 size{1.0f, 1.0f};
  glm::vec2 pivot{0.5f, 0.5f};
  std::shared_ptr<Material> material;  // null: the shared sprite material

  BOOST_DESCRIBE_CLASS(SpriteRenderer, (Renderer), (texture, color, size, pivot, material), (), ())

  Bounds GetBounds() const override;
  // The quad's model matrix: the unit quad scaled to `size` and moved to the pivot.
  glm::mat4 QuadMatrix() const;

 private:
  void Collect(RenderCollector& out) const override;
};

}  // namespace vowline::engine
