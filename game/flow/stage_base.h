#pragma once
// A road piece: the component on the root of every piece template in the stage catalogue. The
// piece's own SplinePath (on the same object) is its road; the first SplineMesh below it, with the
// MeshRenderer beside it, is its road surface. Items and gates sit under two optional containers
// and are set up by Initialize once the level knows whose road the piece belongs to.
//
// Template shape (the runtime level creator chains pieces by their paths' ends):
//   { "name": "Straight20", "components": [
//       { "type": "SplinePath", "fields": { "points": [...] } },
//       { "type": "StageBase", "fields": { "ID": "MS20", "collectableContainer": "#Items",
//                                          "gateContainer": "#Gates" } } ],
//     "children": [ { "name": "Road", "components": [ SplineMesh, MeshRenderer, RoadSurface ] },
//                   { "name": "Items" }, { "name": "Gates" }, separators on layer 10 ... ] }

#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "game/flow/stage_contents.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/mesh.h"
#include "platform/engine/object.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/resources.h"
#include "platform/spline/spline_mesh.h"
#include "platform/spline/spline_path.h"

namespace vowline::game {

// Road separators, which push a character back to its side, lie on this physics layer.
inline constexpr int kSeparatorLayer = 10;

class StageBase : public engine::Component {
 public:
  // Editor fields.
  std::string ID;
  engine::Ref<engine::Object> collectableContainer;
  engine::Ref<engine::Object> gateContainer;
  engine::Ref<engine::Object> junctionContainer;

  BOOST_DESCRIBE_CLASS(StageBase, (engine::Component),
                       (ID, collectableContainer, gateContainer, junctionContainer), (), ())

  // Sets up the piece's items for whoever runs it, then its gate groups.
  virtual void Initialize(CollectibleTypeBase type);
  virtual void StartStage() {}
  virtual void FinishStage() {}

  // Hides what a character who does not run this piece must not meet: items, gates, the road
  // surface and the separators directly below the piece.
  void DeActiveStage();
  void UpdateRoadMesh(const engine::Asset<engine::Mesh>& mesh);
  void UpdateRoadMaterial(const std::shared_ptr<engine::Material>& material);
  void UpdateRoadUVType(spline::UVOverride type);

  spline::SplinePath* RoadSpline() const { return _roadSpline.Get(); }
  spline::SplineMesh* RoadMesh() const { return _roadMesh.Get(); }
  engine::MeshRenderer* RoadRenderer() const { return _roadRenderer.Get(); }
  // The items Initialize set up; an entry reads empty once its item is gone.
  const std::vector<engine::Ref<engine::Component>>& CollectibleItems() const { return _collectibleItems; }

 protected:
  void Awake() override;

 private:
  engine::Ref<spline::SplinePath> _roadSpline;
  engine::Ref<spline::SplineMesh> _roadMesh;
  engine::Ref<engine::MeshRenderer> _roadRenderer;
  std::vector<engine::Ref<engine::Component>> _collectibleItems;
};

}  // namespace vowline::game
