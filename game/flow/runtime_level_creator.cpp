/*
 * Lays copies of piece templates end to end to make a playable level. CreateLevel drives the
 * build: it copies the sample level, has LayRoads chain the pieces and place the finish, then
 * hands the lists to the Level, dresses the roads and binds their surfaces. Two members carry the
 * chain between calls: _lastSpline is the path the next piece joins, and roadOffset is where a
 * piece starts when there is none. A failed step logs its reason and returns false or null up to
 * CreateLevel, which removes the partial level through Abandon.
 */
#include "game/flow/runtime_level_creator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <glm/gtc/quaternion.hpp>

#include "game/flow/catalogues.h"
#include "game/flow/collectible_save_handler.h"
#include "game/flow/road_surface.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

namespace vowline::game {
namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

// The signed angle, in radians, that turns `from` onto `to` about the world's up axis. Both are
// taken flat: a piece that ends on a slope still only turns the next one about the vertical.
float SignedYaw(const glm::vec3& from, const glm::vec3& to) {
  // World z goes into y here. From +Z to +X gives a = (0, 1) and b = (1, 0), so the result is
  // atan2(1, 0), a quarter turn. Neither vector needs unit length, since both atan2 arguments
  // scale alike.
  const glm::vec2 a(from.x, from.z);
  const glm::vec2 b(to.x, to.z);
  // A direction that is vertical, or nearly so, has no heading once flattened, so it asks for no
  // turn.
  if (glm::dot(a, a) < 1e-12f || glm::dot(b, b) < 1e-12f) return 0.0f;
  // Positive turns +Z towards +X, as a positive yaw about +Y does.
  return std::atan2(a.y * b.x - a.x * b.y, a.x * b.x + a.y * b.y);
}

// The turn is multiplied on the left, so it acts about the world's vertical after the rotation
// already there. On the right it would turn about the object's own tilted up axis and swing its
// slope to another side.
void Yaw(engine::Transform& t, float radians) {
  if (radians != 0.0f) t.SetRotation(glm::angleAxis(radians, kWorldUp) * t.Rotation());
}

// Keeps the extension: "levels/a.json" gives "a.json".
std::string AssetName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

void RuntimeLevelCreator::Awake() {
  StageSaveHandler::InitializeStages();
  PlayerSaveHandler::InitializePlayers();
  CollectibleSaveHandler::InitializeStages();
}

// _level is cleared first, so an unset template, a failed copy and a copy without a Level all end
// in the null that CreateLevel tests for.
void RuntimeLevelCreator::CreateEmptyLevel() {
  _level = nullptr;
  if (!sampleLevel) return;
  if (engine::Object* copy = GetWorld().Instantiate(*sampleLevel)) _level = copy->GetComponent<Level>();
}

glm::vec3 RuntimeLevelCreator::GetStartPoint() const {
  if (const spline::SplinePath* last = _lastSpline.Get()) return last->EvaluatePosition(1.0);
  return roadOffset;
}

StageBase* RuntimeLevelCreator::CreateRoad(const engine::Template& stage, engine::Object& parent) {
  engine::Object* copy = GetWorld().Instantiate(stage);
  if (!copy) return nullptr;
  engine::Transform& t = copy->GetTransform();
  t.SetPosition(GetStartPoint());
  t.SetParent(&parent.GetTransform(), true);
  StageBase* piece = copy->GetComponent<StageBase>();
  spline::SplinePath* path = piece ? piece->RoadSpline() : nullptr;
  // Without a path the piece cannot become the chain's end, so _lastSpline stays as it was and
  // LayPiece reports the failure.
  if (!path) return piece;
  if (const spline::SplinePath* last = _lastSpline.Get()) {
    // The new piece turns from its own starting direction b onto the previous piece's final
    // direction a. If the road so far ends towards +X and the template starts towards +Z, it turns
    // by +90 degrees. A chain's first piece skips this and keeps its template's heading.
    const glm::vec3 a = last->Evaluate(1.0).forward;
    const glm::vec3 b = path->Evaluate(0.0).forward;
    Yaw(t, SignedYaw(b, a));
    path->Rebuild();
  }
  _lastSpline = path;
  // Needed for a chain's first piece too, which is not turned above but has been moved to its
  // start point.
  path->Rebuild();
  return piece;
}

// Needs a live _level, which it dereferences unchecked to parent the piece; CreateLevel makes sure
// of that before laying starts.
StageBase* RuntimeLevelCreator::LayPiece(std::string_view id, const std::string& levelName, int levelID) {
  const auto where = [&] { return "Level " + levelName + " (levelID " + std::to_string(levelID) + "): "; };
  auto stage = StageSaveHandler::FindPart(id);
  if (!stage) {
    if (StageSaveHandler::Table().Contains(id)) {
      engine::Log::Error(where() + "the template of stage id \"" + std::string(id) +
                         "\" could not be loaded");
    } else {
      engine::Log::Error(where() + "stage id \"" + std::string(id) + "\" is not in the stage catalogue");
    }
    return nullptr;
  }
  StageBase* piece = CreateRoad(*stage, _level->GetObject());
  if (!piece || !piece->RoadSpline()) {
    engine::Log::Error(where() + "stage id \"" + std::string(id) +
                       "\" has no StageBase with a SplinePath at its root");
    return nullptr;
  }
  return piece;
}

// The order in `out` is the order along the road. If no IDs are parsed this succeeds and leaves
// _lastSpline alone, so with an empty wedding list the finish lands on the junction piece's end.
bool RuntimeLevelCreator::LayChain(const std::string& ids, std::vector<engine::Ref<StageBase>>& out,
                                   const std::string& levelName, int levelID) {
  for (const std::string& id : ParseStageIDs(ids)) {
    StageBase* piece = LayPiece(id, levelName, levelID);
    if (!piece) return false;
    out.emplace_back(piece);
  }
  return true;
}

bool RuntimeLevelCreator::PlaceFinish(const std::string& levelName, int levelID) {
  const auto fail = [&](const std::string& why) {
    engine::Log::Error("Level " + levelName + " (levelID " + std::to_string(levelID) + "): " + why);
    return false;
  };
  // The last piece laid; the level template's own children, if it has any, do not count.
  const spline::SplinePath* last = _lastSpline.Get();
  if (!last) return fail("no piece to put the finish on");
  if (!finishTemplate) return fail("the level creator has no finish template");
  engine::Object* copy = GetWorld().Instantiate(*finishTemplate);
  FinishController* finish = copy ? copy->GetComponent<FinishController>() : nullptr;
  if (!finish) {
    // This copy has not been put under the level yet, so Abandon would not reach it.
    if (copy) GetWorld().DestroyImmediate(*copy);
    return fail("the finish template has no FinishController at its root");
  }
  // The place comes from the path's last point, while the sample at the path's end supplies only
  // the heading.
  const glm::vec3 p = last->GetPointPosition(last->PointCount() - 1);
  const spline::SplineSample s = last->Evaluate(1.0);
  engine::Transform& t = copy->GetTransform();
  t.SetParent(&_level->GetTransform(), true);
  t.SetPosition(p);
  Yaw(t, SignedYaw(t.Forward(), s.forward));
  _level->finishController = finish;
  return true;
}

void RuntimeLevelCreator::Abandon() {
  if (Level* level = _level.Get()) GetWorld().DestroyImmediate(level->GetObject());
  _level = nullptr;
  _lastSpline = nullptr;
}

bool RuntimeLevelCreator::LayRoads(const LevelData& data, const std::string& name, RoadLists& roads) {
  if (!LayChain(data.manStageIDs, roads.man, name, data.levelID)) return false;

  // Clearing the last path and moving roadOffset work together: the girl's first piece then starts
  // at the offset, unturned, instead of joining the man's road. Nothing is cleared after this, so
  // the junction and wedding pieces follow on from hers.
  _lastSpline = nullptr;
  roadOffset = glm::vec3(1.0f, 0.0f, 0.0f) * kGirlRoadOffset;
  if (!LayChain(data.girlStageIDs, roads.girl, name, data.levelID)) return false;

  // Chained to the end of the girl's road; in none of the three lists.
  StageBase* junctionPiece = LayPiece(kJunctionStageID, name, data.levelID);
  if (!junctionPiece) return false;
  engine::Object* container = junctionPiece->junctionContainer.Get();
  roads.junction = container ? container->GetComponent<JunctionData>() : nullptr;
  if (!roads.junction || !roads.junction->Junction(JunctionData::kManJunction) ||
      !roads.junction->Junction(JunctionData::kGirlJunction)) {
    engine::Log::Error("Level " + name + " (levelID " + std::to_string(data.levelID) +
                       "): the junction piece \"CS\" needs JunctionData with two junction paths");
    return false;
  }

  // The finish goes last because PlaceFinish reads the chain's end from _lastSpline.
  return LayChain(data.weddingStageIDs, roads.wedding, name, data.levelID) && PlaceFinish(name, data.levelID);
}

Level* RuntimeLevelCreator::CreateLevel(const engine::Asset<LevelData>& levelData) {
  // An earlier build leaves its last path and the girl's offset behind; without this reset the
  // man's road would start from them.
  _lastSpline = nullptr;
  roadOffset = glm::vec3(0.0f);
  if (!levelData) {
    engine::Log::Error("RuntimeLevelCreator: no level data to build");
    return nullptr;
  }
  const LevelData& data = *levelData;
  const std::string name = AssetName(levelData.path);
  CreateEmptyLevel();
  if (!_level) {
    engine::Log::Error("Level " + name + " (levelID " + std::to_string(data.levelID) +
                       "): the level creator's sample level has no Level component");
    return nullptr;
  }
  _level->GetObject().SetName("Level " + name);

  RoadLists roads;
  if (!LayRoads(data, name, roads)) {
    Abandon();
    return nullptr;
  }

  Level* level = _level.Get();
  level->GetTransform().SetParent(&GetTransform(), true);
  // The lists are moved out of `roads` here, so the steps below read the level's own.
  level->Initialize(std::move(roads.man), std::move(roads.girl), std::move(roads.wedding), roads.junction,
                    level->finishController);
  // Comes before the Bind calls, since binding builds each mesh.
  UpdateRoads(level->manStages, level->girlStages, level->weddingStages);
  // The manager stands itself at the first wedding piece and works out its prop counts from the
  // road's length, so the wedding paths must be in their final places by now.
  if (WeddingManager* wedding = weddingManager.Get())
    wedding->InitWeddingManager(level->weddingStages, level->finishController);

  // Every path has settled: build each visible road surface once, now, rather than once per move.
  std::vector<RoadSurface*> surfaces;
  level->GetObject().GetComponentsInChildren<RoadSurface>(surfaces);
  for (RoadSurface* surface : surfaces) surface->Bind();
  MarkStaticRenderers(*level);

  engine::Resources::UnloadUnusedAssets();
  return level;
}

void RuntimeLevelCreator::MarkStaticRenderers(Level& level) {
  // The road, the ground, the props and the items waiting on the road stay where the build put
  // them (an item that is collected leaves the merged meshes then); gates move and open, so they
  // keep drawing on their own, and so does what is hidden now and shown later in play.
  std::vector<engine::MeshRenderer*> renderers;
  level.GetObject().GetComponentsInChildren<engine::MeshRenderer>(renderers);
  std::vector<const engine::Transform*> moving;
  for (const auto* stages : {&level.manStages, &level.girlStages, &level.weddingStages}) {
    for (const auto& stage : *stages) {
      if (!stage) continue;
      if (engine::Object* gates = stage->gateContainer.Get()) moving.push_back(&gates->GetTransform());
    }
  }
  std::vector<engine::MeshRenderer*> hidden;
  level.GetObject().GetComponentsInChildren<engine::MeshRenderer>(hidden, true);
  for (const engine::MeshRenderer* r : hidden) r->PrepareToDraw();
  for (engine::MeshRenderer* r : renderers) {
    const engine::Transform& t = r->GetTransform();
    // The address test covers a renderer on the gate container itself, and IsChildOf those below
    // it. With no gate containers none_of is true, so being active and enabled decides alone.
    r->isStatic = r->IsActiveAndEnabled() &&
                  std::none_of(moving.begin(), moving.end(),
                               [&](const engine::Transform* m) { return &t == m || t.IsChildOf(*m); });
  }
}

void RuntimeLevelCreator::UpdateRoads(const std::vector<engine::Ref<StageBase>>& manStages,
                                      const std::vector<engine::Ref<StageBase>>& girlStages,
                                      const std::vector<engine::Ref<StageBase>>& weddingStages) {
  // Mesh and material are applied independently: with only girlRoadMaterial set, the girl's pieces
  // change material and keep their template meshes. The junction piece is in no list, so it keeps
  // its template's look.
  const auto dress = [](const std::vector<engine::Ref<StageBase>>& stages,
                        const engine::Asset<engine::Mesh>& mesh,
                        const std::shared_ptr<engine::Material>& material) {
    for (const auto& stage : stages) {
      if (!stage) continue;
      if (mesh) stage->UpdateRoadMesh(mesh);
      if (material) stage->UpdateRoadMaterial(material);
    }
  };
  dress(manStages, manRoadMesh, manRoadMaterial);
  dress(girlStages, girlRoadMesh, girlRoadMaterial);
  dress(weddingStages, weddingMesh, weddingRoadMaterial);
}

}  // namespace vowline::game
