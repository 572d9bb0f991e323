#pragma once
// Builds a level from its description: three chains of road pieces laid end to end (the man's road
// from the origin, the girl's road from (7.5, 0, 0), and after the girl's road the junction piece
// "CS" followed by the wedding road), then the finish piece on the last wedding piece's end.
//
// Each piece joins the previous one position to position and direction to direction, turning only
// about the vertical; its own slope and roll come from its template. A piece template's path must
// therefore start at its root. Each new path is rebuilt at once, so the next piece can sample its
// end straight away.
//
// A stage ID missing from the catalogue stops the build: one error line names the level and the ID,
// the half-built level is removed and CreateLevel returns null.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "game/flow/level.h"
#include "game/flow/level_data.h"
#include "game/flow/stage_base.h"
#include "game/flow/wedding_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/mesh.h"
#include "platform/engine/render/material.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/spline/spline_path.h"

namespace vowline::game {

class RuntimeLevelCreator : public engine::Component {
 public:
  static constexpr std::string_view kJunctionStageID = "CS";
  // The girl's road runs this far to the right of the man's.
  static constexpr float kGirlRoadOffset = 7.5f;

  engine::Asset<engine::Template> sampleLevel;
  engine::Asset<engine::Template> finishTemplate;
  // Takes every new level's wedding road and finish piece. Without one (the build check) the
  // wedding road stays undressed.
  engine::Ref<WeddingManager> weddingManager;
  // Road surfaces per road. Unset ones leave each piece with the mesh and material of its template.
  engine::Asset<engine::Mesh> manRoadMesh;
  engine::Asset<engine::Mesh> girlRoadMesh;
  engine::Asset<engine::Mesh> weddingMesh;
  std::shared_ptr<engine::Material> manRoadMaterial;
  std::shared_ptr<engine::Material> girlRoadMaterial;
  std::shared_ptr<engine::Material> weddingRoadMaterial;

  BOOST_DESCRIBE_CLASS(RuntimeLevelCreator, (engine::Component),
                       (sampleLevel, finishTemplate, weddingManager, manRoadMesh, girlRoadMesh, weddingMesh,
                        manRoadMaterial, girlRoadMaterial, weddingRoadMaterial),
                       (), ())

  // Start point of a chain that has no previous piece.
  glm::vec3 roadOffset{0.0f};

  // The level built from `levelData`, a child of this creator; null when the build failed. Virtual
  // so that a scene under test can stand in for the whole build.
  virtual Level* CreateLevel(const engine::Asset<LevelData>& levelData);
  // Copies one road piece under `parent` and chains it to the last piece laid.
  StageBase* CreateRoad(const engine::Template& stage, engine::Object& parent);
  StageBase* AddRoad(const engine::Template& stage, engine::Object& parent) {
    return CreateRoad(stage, parent);
  }
  // Where the next piece starts: the end of the last piece's path, or roadOffset.
  glm::vec3 GetStartPoint() const;
  void UpdateRoads(const std::vector<engine::Ref<StageBase>>& manStages,
                   const std::vector<engine::Ref<StageBase>>& girlStages,
                   const std::vector<engine::Ref<StageBase>>& weddingStages);
  void CreateEmptyLevel();

 protected:
  void Awake() override;

 private:
  struct RoadLists {
    std::vector<engine::Ref<StageBase>> man;
    std::vector<engine::Ref<StageBase>> girl;
    std::vector<engine::Ref<StageBase>> wedding;
    engine::Ref<JunctionData> junction;
  };
  // Marks the level's renderers that stay put for the render scene to merge.
  static void MarkStaticRenderers(Level& level);
  // Lays the three roads, the junction piece and the finish; false (logged) at the first failure.
  bool LayRoads(const LevelData& data, const std::string& name, RoadLists& roads);
  // Lays one chain; false (logged) when an ID does not resolve.
  bool LayChain(const std::string& ids, std::vector<engine::Ref<StageBase>>& out,
                const std::string& levelName, int levelID);
  StageBase* LayPiece(std::string_view id, const std::string& levelName, int levelID);
  bool PlaceFinish(const std::string& levelName, int levelID);
  void Abandon();

  engine::Ref<spline::SplinePath> _lastSpline;
  engine::Ref<Level> _level;
};

}  // namespace vowline::game
