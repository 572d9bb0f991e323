#pragma once
// An outline around an interface element: four black copies of its mesh, shifted diagonally by
// ±effectDistance, drawn under the element itself. The copies take the element's own alpha with
// `m_UseGraphicAlpha`, else they are fully opaque.
//
// The vertex stream is reworked in place: for each of the offsets (+x, +y), (+x, −y), (−x, +y),
// (−x, −y), the vertices appended by the previous pass (the whole mesh, for the first) are copied
// to the end and replaced by their shifted black copies; the mesh ends as four shadows followed by
// the element, five times its vertices. The triangles are repeated for each of the five copies.

#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ui/graphic.h"

namespace vowline::widgets {

class UIOutline : public engine::Component, public engine::IUiMeshModifier {
 public:
  static constexpr float kMaxEffectDistance = 600.0f;

  glm::vec2 m_EffectDistance{1.0f, -1.0f};
  bool m_UseGraphicAlpha = true;

  glm::vec2 effectDistance() const { return m_EffectDistance; }
  // Each component clamped to ±kMaxEffectDistance; the element redraws when it changed.
  void effectDistance(glm::vec2 value);
  bool useGraphicAlpha() const { return m_UseGraphicAlpha; }
  void useGraphicAlpha(bool value);

  void ModifyMesh(engine::UiMesh& mesh) override;

  BOOST_DESCRIBE_CLASS(UIOutline, (engine::Component), (m_EffectDistance, m_UseGraphicAlpha), (), ())

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetGraphicDirty();
  void ApplyShadow(std::vector<engine::UiVertex>& stream, std::size_t start, std::size_t end,
                   glm::vec2 offset) const;

  std::vector<engine::UiVertex> _stream;
  std::vector<std::uint32_t> _indices;
  std::vector<engine::UiMesh::Part> _parts;
};

}  // namespace vowline::widgets
