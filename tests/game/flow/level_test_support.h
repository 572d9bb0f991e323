/*
 * Builds level content as JSON and watches what the level code does with it. A test registers the
 * types, points the resources at a folder through ContentRoot and fills that folder with
 * WriteMiniContent, which puts its road pieces together from Piece and PathComponent. Stage ids in
 * the level lists lead through StageInfos to the piece files. RecordingSlot takes the place of a
 * real character, so tests can read back the roads and calls it received.
 */
#pragma once
// Shared pieces of the level-building tests: type registration, a small content folder written on
// the fly (pieces with known geometry), switching the content root, and a recording character.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "game/flow/catalogues.h"
#include "game/flow/level_player_slot.h"
#include "game/flow/level_types.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/physics.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"
#include "platform/spline/spline.h"

namespace vowline::game::leveltest {

using Json = nlohmann::json;

// Run this before loading a template: the JSON names its components by type, and those names must
// be known by then.
inline void RegisterTypes() {
  engine::RegisterEngineTypes();
  engine::RegisterPhysicsTypes();
  spline::RegisterSplineTypes();
  RegisterLevelTypes();
}

// Measures the straight distance, not each axis: with eps 0.001, being off by 0.0008 on two axes
// gives about 0.00113 and fails. Returning an AssertionResult makes a failed EXPECT_TRUE print
// both points.
inline ::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
  if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within "
                                       << eps << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// Points the resources at `root` while it lives, then back at the default content, with the
// catalogues emptied so no test sees another's templates.
class ContentRoot {
 public:
  explicit ContentRoot(const std::filesystem::path& root) { engine::Resources::SetContentRoot(root); }
  ~ContentRoot() {
    // The root goes back first, because the lookups and reloads below work on the current root.
    engine::Resources::SetContentRoot(engine::Resources::DefaultContentRoot());
    // A default content without this list skips the reload.
    if (engine::Resources::Resolve("StageInfos")) StageSaveHandler::InitializeStages();
    if (engine::Resources::Resolve("PlayerInfos")) PlayerSaveHandler::InitializePlayers();
  }
  // A copy would reset the root when it died, while the first object was still meant to hold it.
  ContentRoot(const ContentRoot&) = delete;
  ContentRoot& operator=(const ContentRoot&) = delete;
};

// The name may hold folders: "Stages/A" becomes Stages/A.json under the root, and missing folders
// are created. An existing file is replaced, which tests use to swap in their own StageInfos or
// junction piece.
inline void WriteJson(const std::filesystem::path& root, const std::string& name, const Json& value) {
  const auto file = root / (name + ".json");
  std::filesystem::create_directories(file.parent_path());
  // The stream is a temporary, so the file is flushed and closed at the end of this statement and
  // can be loaded right after.
  std::ofstream(file) << value.dump(1);
}

inline Json PathComponent(const std::vector<glm::vec3>& points) {
  Json list = Json::array();
  // The braces around the single name and value pair make an object, so a point is written as
  // {"position": [x, y, z]}.
  for (const auto& p : points) list.push_back({{"position", {p.x, p.y, p.z}}});
  return {{"type", "SplinePath"}, {"fields", {{"points", list}}}};
}

// A road piece: its path, StageBase, a road surface, item and gate containers, one separator on
// layer 10 directly below it and one deeper down (which is not a separator of the piece).
inline Json Piece(const std::string& id, const std::vector<glm::vec3>& points) {
  // The "#Items" and "#Gates" references match the names of children below. The order of the
  // children matters to callers that reach them by index: Road is 0 and Items is 1. The
  // cross-section runs from x = -1 to x = 1, so the road is 2 units wide.
  Json piece = Json::parse(R"({
    "components": [
      { "type": "StageBase", "fields": { "collectableContainer": "#Items", "gateContainer": "#Gates" } } ],
    "children": [
      { "name": "Road", "components": [
          { "type": "SplineMesh", "fields": { "channels": [ { "meshes": [
              { "section": [ { "position": [-1, 0], "u": 0 }, { "position": [1, 0], "u": 1 } ],
                "sectionStep": 1.0 } ] } ] } },
          { "type": "MeshRenderer" },
          { "type": "RoadSurface" } ] },
      { "name": "Items" },
      { "name": "Gates" },
      { "name": "Separator", "layer": 10, "components": [ { "type": "BoxCollider" } ] },
      { "name": "Dressing", "children": [
          { "name": "Post", "layer": 10, "components": [ { "type": "BoxCollider" } ] } ] } ] })");
  piece["name"] = id;
  // Must come before the insert below, while StageBase is still component 0.
  piece["components"][0]["fields"]["ID"] = id;
  // Putting the path in front moves StageBase to index 1, which is where callers patch its fields.
  piece["components"].insert(piece["components"].begin(), PathComponent(points));
  return piece;
}

// A small content folder: a straight "A" (10 units along +Z), "B" bending right by 90 degrees
// over a quarter circle of radius 10, a climbing "U", the junction piece "CS" (whose paths start
// at the girl's road end and 7.5 units to its left), a wedding straight "W", the finish, the level
// template and a level system listing `levels` (name -> LevelData fields).
inline void WriteMiniContent(const std::filesystem::path& root,
                             const std::vector<std::pair<std::string, Json>>& levels,
                             const std::vector<std::string>& extraLevelNames = {}) {
  std::vector<glm::vec3> arc;
  // Thirteen points, 7.5 degrees apart. The first is (0, 0, 0) heading +Z and the last is (10, 0,
  // 10) heading +X.
  for (int k = 0; k <= 12; ++k) {
    const float a = glm::radians(90.0f * static_cast<float>(k) / 12.0f);
    arc.emplace_back(10.0f - 10.0f * std::cos(a), 0.0f, 10.0f * std::sin(a));
  }
  WriteJson(root, "Stages/A", Piece("A", {{0, 0, 0}, {0, 0, 10}}));
  WriteJson(root, "Stages/B", Piece("B", arc));
  // Still climbing at its end, so a piece placed after it shows whether the slope is carried over.
  WriteJson(root, "Stages/U", Piece("U", {{0, 0, 0}, {0, 0.5f, 5}, {0, 1.5f, 10}, {0, 2, 15}}));
  WriteJson(root, "Stages/W", Piece("W", {{0, 0, 0}, {0, 0, 20}}));

  // Straight at both ends, so it leaves the girl's road facing along it.
  Json junction =
      Piece("CS", {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {-3.75f, 0, 14}, {-3.75f, 0, 16}, {-3.75f, 0, 18}});
  // Component 1 is StageBase. This replaces all its fields, so the ID has to be given again, and
  // the item and gate containers from Piece are dropped.
  junction["components"][1]["fields"] = {{"ID", "CS"}, {"junctionContainer", "#Junction"}};
  // The man's path is listed first, as the level takes path 0 for him. Both paths end at (-3.75,
  // 0, 18), where the piece's own path ends too, so the two characters meet at the start of the
  // wedding road.
  junction["children"].push_back(
      {{"name", "Junction"},
       {"components",
        {{{"type", "JunctionData"},
          {"fields", {{"junctions", {"#ManJunction", "#GirlJunction"}}, {"camTarget", "#Hello"}}}}}},
       {"children",
        {{{"name", "ManJunction"}, {"components", {PathComponent({{-7.5f, 0, 0}, {-3.75f, 0, 18}})}}},
         {{"name", "GirlJunction"}, {"components", {PathComponent({{0, 0, 0}, {-3.75f, 0, 18}})}}},
         {{"name", "Hello"}, {"position", {-3.75f, 1, 16}}}}}});
  WriteJson(root, "Stages/CS", junction);

  // Its two roads run on either side of the centre line, the girl's at x = 0.45 to 0.5 and the
  // man's mirrored.
  WriteJson(root, "Stages/Finish",
            {{"name", "Finish"},
             {"components",
              {PathComponent({{0, 0, 0}, {0, 0, 3}}),
               {{"type", "FinishController"},
                {"fields",
                 {{"ID", "Finish"}, {"girlRoad", "#Girl"}, {"manRoad", "#Man"}, {"camTarget", "#Cam"}}}}}},
             {"children",
              {{{"name", "Girl"}, {"components", {PathComponent({{0.45f, 0, 0}, {0.5f, 0, 4}})}}},
               {{"name", "Man"}, {"components", {PathComponent({{-0.45f, 0, 0}, {-0.5f, 0, 4}})}}},
               {{"name", "Cam"}, {"position", {0, 1, 4}}}}}});

  Json infos = Json::array();
  // Only pieces that level lists name by id go in here; the finish is reached through the
  // creator's finishTemplate instead.
  for (const char* id : {"A", "B", "U", "W", "CS"}) {
    infos.push_back({{"id", id}, {"path", std::string("Stages/") + id}});
  }
  WriteJson(root, "StageInfos", {{"stageSaveInfos", infos}});
  WriteJson(root, "PlayerInfos", {{"stageSaveInfos", Json::array()}});
  WriteJson(root, "CollectibleInfos", {{"collectibleSaveInfos", Json::array()}});
  WriteJson(root, "Templates/Level", {{"name", "Level"}, {"components", {{{"type", "Level"}}}}});

  Json list = Json::array();
  // The level system lists the levels in the order given here.
  for (const auto& [name, data] : levels) {
    WriteJson(root, "Levels/" + name, data);
    list.push_back("@Levels/" + name);
  }
  // These names are listed without a file being written, so the caller must write the level itself
  // or mean it to be absent.
  for (const auto& name : extraLevelNames) list.push_back("@Levels/" + name);
  WriteJson(
      root, "Templates/LevelSystem",
      {{"name", "LevelSystem"},
       {"components",
        {{{"type", "LevelManager"},
          {"fields", {{"runtimeLevelCreator", "#LevelCreator"}, {"levelData", list}}}}}},
       {"children",
        {{{"name", "LevelCreator"},
          {"components",
           {{{"type", "RuntimeLevelCreator"},
             {"fields", {{"sampleLevel", "@Templates/Level"}, {"finishTemplate", "@Stages/Finish"}}}}}}}}}});
}

// The stage lists are comma-separated ids in one string, such as "A_1, B", and are passed on as
// they are; splitting them is left to the level creator.
inline Json LevelJson(int id, const std::string& man, const std::string& girl, const std::string& wedding,
                      float multiplier = 1.0f) {
  return {{"levelID", id},
          {"manStageIDs", man},
          {"girlStageIDs", girl},
          {"weddingStageIDs", wedding},
          {"starMultiplier", multiplier}};
}

// A character that records what the level and the level manager ask of it.
class RecordingSlot : public PlayerSlot {
 public:
  void SetRoads(FinishController* finish, spline::SplinePath* junction,
                const std::vector<engine::Ref<StageBase>>& wedding,
                const std::vector<engine::Ref<StageBase>>& self) override {
    // Keeps the pointers, to compare with the level's own, but only the sizes of the two lists.
    finishGiven = finish;
    junctionGiven = junction;
    weddingCount = wedding.size();
    selfCount = self.size();
    calls.push_back("SetRoads");
  }
  ControllerType GetControllerType() const override { return type; }
  void UpdateControlType(ControllerType t) override { type = t; }
  void UpdateJunctionOffset(float offset) override { junctionOffset = offset; }
  // The plain setters store their value and add nothing to calls, so tests can compare that list
  // exactly.
  void SetManagerType(ManagerType t) override { managerType = t; }
  bool IsActive() const override { return active; }
  RoadType CurrentRoad() const override { return road; }
  float GetTotalStarCount() const override { return stars; }
  engine::Transform* Tracker() const override { return tracker; }
  void StartConrol() override { calls.push_back("StartConrol"); }
  void StartAtJunction() override { calls.push_back("StartAtJunction"); }
  void StartWeddingControl() override { calls.push_back("StartWeddingControl"); }
  void StartFinalRoad() override { calls.push_back("StartFinalRoad"); }
  // Kept apart from calls because the action passed in matters here.
  void RoadCompleted(GameManager::FinalAction action) override { finalActions.push_back(action); }
  void Upgrade() override { calls.push_back("Upgrade"); }
  void DownGrade() override { calls.push_back("DownGrade"); }
  void StartBadSmell() override { calls.push_back("StartBadSmell"); }
  void StartBadFootPrint() override { calls.push_back("StartBadFootPrint"); }

  // Tests write these fields directly to decide what the getters answer, or read them to see what
  // was set.
  ControllerType type = ControllerType::man;
  ManagerType managerType = ManagerType::Runner;
  float junctionOffset = 0.0f;
  bool active = false;
  RoadType road = RoadType::self;
  float stars = 0.0f;
  // Null until a test provides one, so the level also meets characters without a tracker.
  engine::Transform* tracker = nullptr;
  FinishController* finishGiven = nullptr;
  spline::SplinePath* junctionGiven = nullptr;
  std::size_t weddingCount = 0;
  std::size_t selfCount = 0;
  std::vector<std::string> calls;
  std::vector<GameManager::FinalAction> finalActions;
};

}  // namespace vowline::game::leveltest
