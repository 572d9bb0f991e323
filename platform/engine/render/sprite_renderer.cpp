/*
 * Draws a sprite as one instance of the shared unit quad. QuadMatrix serves both the bounds used
 * for culling and the instance's model matrix, so the two agree; Collect then adds the colour and
 * the texture rectangle.
 */
#include "platform/engine/render/sprite_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/primitives.h"
#include "platform/engine/render/render_collector.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/transform.h"

namespace vowline::engine {

namespace {

const std::shared_ptr<Material>& DefaultSpriteMaterial() {
  static const std::shared_ptr<Material> material =
      std::make_shared<Material>(ShaderKind::Transparent, "Default-Sprite");
  return material;
}

}  // namespace

SpriteRenderer::SpriteRenderer() {
  castShadows = false;
  receiveShadows = false;
}

glm::mat4 SpriteRenderer::QuadMatrix() const {
  // A centred pivot gives no offset. Pivot (0, 0) with size (2, 1) gives (1, 0.5), which puts the
  // quad's low corner on the object's origin.
  const glm::vec2 offset = (glm::vec2(0.5f) - pivot) * size;
  return glm::scale(glm::translate(GetTransform().LocalToWorldMatrix(), glm::vec3(offset, 0.0f)),
                    glm::vec3(size, 1.0f));
}

Bounds SpriteRenderer::GetBounds() const { return TransformBounds(Primitives::Quad()->bounds, QuadMatrix()); }

void SpriteRenderer::Collect(RenderCollector& out) const {
  const Material& shown = material ? *material : *DefaultSpriteMaterial();
  DrawRequest request;
  request.mesh = &Primitives::Quad();
  request.indexCount = static_cast<std::uint32_t>(Primitives::Quad()->indices.size());
  request.material = &shown;
  request.texture = texture ? &texture : nullptr;
  request.castShadows = castShadows;
  request.receiveShadows = receiveShadows;
  const auto instances = out.Add(request, 1);
  if (instances.empty()) return;
  RenderInstance& instance = instances.front();
  instance.model = QuadMatrix();
  // The override replaces only the sprite's own colour; the material's still multiplies it, so
  // alphas of 0.5 and 0.5 give 0.25.
  const Color& c = HasColorOverride() ? ColorOverride() : color;
  instance.color = shown.MainColor() * glm::vec4(c.r, c.g, c.b, c.a);
  // The material's own texture shows the part its scale and offset pick (a picture of an atlas); a
  // texture set on the sprite shows whole.
  if (texture) {
    instance.uvRect = {0.0f, 0.0f, 1.0f, 1.0f};
  } else {
    const glm::vec4& st = shown.MainTextureScaleOffset();
    // The offset comes first here and the scale second: a scale and offset of (0.5, 0.5, 0.25, 0)
    // becomes {0.25, 0, 0.5, 0.5}.
    instance.uvRect = {st.z, st.w, st.x, st.y};
  }
}

}  // namespace vowline::engine
