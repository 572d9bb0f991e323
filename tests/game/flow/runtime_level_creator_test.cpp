/*
 * Builds levels from comma-separated stage lists and checks where the pieces end up, what is shown
 * and what remains after a failure. The fixture writes the content folder and gives a creator its
 * templates; Build then passes the three lists to CreateLevel and returns the level, or null when
 * it could not be built. Positions are checked by comparing the end of one piece's path with the
 * start of the next.
 */
#include "game/flow/runtime_level_creator.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/game_manager.h"
#include "game/flow/level.h"
#include "game/flow/level_manager.h"
#include "game/flow/road_surface.h"
#include "platform/engine/reflection.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/template.h"
#include "platform/engine/world.h"
#include "tests/game/flow/level_test_support.h"
#include "tests/support/test_world.h"

namespace vowline::game::leveltest {
namespace {

using GameMode = GameManager::GameMode;

// A collectible that remembers the type from each Create call. An empty list means its piece was
// not set up for anybody, and more than one entry that it was set up repeatedly.
class TypedItem : public engine::Component, public ICollectibleItem {
 public:
  void Create(const glm::vec3&, CollectibleTypeBase type) override { types.push_back(type); }
  void Activate() override {}
  void Collect() override {}
  void Deactivate() override {}
  std::vector<CollectibleTypeBase> types;
};

// Path positions run from 0 at the start to 1 at the end. The results are compared across pieces,
// so they include where the piece was placed.
glm::vec3 Start(const engine::Ref<StageBase>& s) { return s->RoadSpline()->EvaluatePosition(0.0); }
glm::vec3 End(const engine::Ref<StageBase>& s) { return s->RoadSpline()->EvaluatePosition(1.0); }
glm::vec3 StartDirection(const engine::Ref<StageBase>& s) { return s->RoadSpline()->Evaluate(0.0).forward; }
glm::vec3 EndDirection(const engine::Ref<StageBase>& s) { return s->RoadSpline()->Evaluate(1.0).forward; }

class RuntimeLevelCreatorTest : public testing::WorldTest {
 protected:
  // The resources already point at the folder while it is still empty; this works because the
  // first template is loaded at the end of this constructor, after the types are registered and
  // the files written.
  RuntimeLevelCreatorTest() : content(data.Path() / "content") {
    RegisterTypes();
    engine::ReflectionRegistry::RegisterComponent<TypedItem>("TypedItem");
    WriteMiniContent(data.Path() / "content", {});
    // "I": a straight with one item, to see whom its piece was set up for.
    Json withItem = Piece("I", {{0, 0, 0}, {0, 0, 10}});
    // Child 1 of a piece is its Items container.
    withItem["children"][1]["children"] = {{{"name", "Item"}, {"components", {{{"type", "TypedItem"}}}}}};
    WriteJson(data.Path() / "content", "Stages/I", withItem);
    Json infos = Json::array();
    for (const char* id : {"A", "B", "U", "W", "CS", "I"}) {
      infos.push_back({{"id", id}, {"path", std::string("Stages/") + id}});
    }
    // Replaces the StageInfos that WriteMiniContent wrote, this time with "I" in the list.
    WriteJson(data.Path() / "content", "StageInfos", {{"stageSaveInfos", infos}});
    creator = &World().CreateObject("LevelCreator").AddComponent<RuntimeLevelCreator>();
    // Assigned by hand, as content path plus loaded template, because these tests create the
    // creator directly and not from the LevelSystem template.
    creator->sampleLevel = {"Templates/Level", engine::Resources::LoadTemplate("Templates/Level")};
    creator->finishTemplate = {"Stages/Finish", engine::Resources::LoadTemplate("Stages/Finish")};
  }

  Level* Build(const std::string& man, const std::string& girl, const std::string& wedding) {
    auto levelData = std::make_shared<LevelData>(LevelData{7, man, girl, wedding, 1.0f});
    // The last part of this path gives the level its name: "Levels/Test07" becomes "Level Test07",
    // and errors mention Test07 too.
    return creator->CreateLevel({"Levels/Test07", levelData});
  }

  // Declared in the derived class, so it is destroyed, and the root put back, before the members
  // of the base fixture go.
  ContentRoot content;
  RuntimeLevelCreator* creator = nullptr;
};

TEST_F(RuntimeLevelCreatorTest, PiecesJoinPositionToPositionAndDirectionToDirection) {
  // What follows the underscore is not part of the stage id, so "A_1" places piece "A".
  Level* level = Build("A_1, B, B", "A", "W");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->GetObject().Name(), "Level Test07");
  EXPECT_EQ(level->GetObject().Parent(), &creator->GetObject());
  const auto& man = level->manStages;
  ASSERT_EQ(man.size(), 3u);
  EXPECT_EQ(man[0]->ID, "A");
  EXPECT_EQ(man[1]->ID, "B");
  EXPECT_TRUE(Near(Start(man[0]), {0, 0, 0}));
  EXPECT_TRUE(Near(Start(man[1]), End(man[0])));
  EXPECT_TRUE(Near(StartDirection(man[1]), EndDirection(man[0]), 1e-2f));
  // The first bend ends facing +X, so the second one starts there and turns on to face -Z.
  EXPECT_TRUE(Near(End(man[1]), {10, 0, 20}, 1e-2f));
  EXPECT_TRUE(Near(Start(man[2]), End(man[1])));
  EXPECT_TRUE(Near(StartDirection(man[2]), {1, 0, 0}, 1e-2f));
  // From (10, 0, 20) facing +X, the bend goes 10 forward and 10 to the right, which is -Z, and so
  // ends at (20, 0, 10). The tolerance grows along the chain because a small error in one
  // direction shifts the pieces after it.
  EXPECT_TRUE(Near(End(man[2]), {20, 0, 10}, 5e-2f));
  EXPECT_TRUE(Near(EndDirection(man[2]), {0, 0, -1}, 5e-2f));
}

TEST_F(RuntimeLevelCreatorTest, TheGirlsRoadStartsBesideTheOriginWhereverTheMansEnded) {
  Level* level = Build("B, B", "A, A", "W");
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->girlStages.size(), 2u);
  // The man's two bends end at (20, 0, 0) facing -Z. The girl's start must not depend on that: it
  // is 7.5 to the right of the origin, and her two straights lead to z = 20.
  EXPECT_TRUE(Near(Start(level->girlStages[0]), {7.5f, 0, 0}));
  EXPECT_TRUE(Near(End(level->girlStages[1]), {7.5f, 0, 20}));
}

TEST_F(RuntimeLevelCreatorTest, JunctionWeddingAndFinishFollowTheGirlsRoad) {
  Level* level = Build("A", "A, B", "W, W");
  ASSERT_NE(level, nullptr);
  const auto& girl = level->girlStages;
  ASSERT_NE(level->junctionData.Get(), nullptr);
  // JunctionData sits on the "Junction" child, so its parent is the piece itself.
  auto* junctionPiece = level->junctionData->GetObject().Parent()->GetComponent<StageBase>();
  ASSERT_NE(junctionPiece, nullptr);
  EXPECT_EQ(junctionPiece->ID, "CS");
  EXPECT_TRUE(Near(junctionPiece->RoadSpline()->EvaluatePosition(0.0), End(girl.back())));
  EXPECT_TRUE(Near(junctionPiece->RoadSpline()->Evaluate(0.0).forward, EndDirection(girl.back()), 1e-2f));
  // Its paths start at the girl's road end and 7.5 units to the left of it (here: behind, as the
  // girl's road ends facing +X).
  EXPECT_TRUE(Near(level->junctionData->Junction(1)->EvaluatePosition(0.0), End(girl.back()), 1e-2f));
  // The girl's road goes from (7.5, 0, 0) through the straight to (7.5, 0, 10) and round the bend
  // to (17.5, 0, 20), facing +X. Left of that is +Z, so the man's path starts at about (17.5, 0,
  // 27.5).
  EXPECT_TRUE(Near(level->junctionData->Junction(0)->EvaluatePosition(0.0),
                   End(girl.back()) + glm::vec3(0, 0, 7.5f), 2e-2f));

  const auto& wedding = level->weddingStages;
  ASSERT_EQ(wedding.size(), 2u);
  EXPECT_TRUE(Near(Start(wedding[0]), junctionPiece->RoadSpline()->EvaluatePosition(1.0)));
  EXPECT_TRUE(Near(StartDirection(wedding[0]), junctionPiece->RoadSpline()->Evaluate(1.0).forward, 1e-2f));
  EXPECT_TRUE(Near(Start(wedding[1]), End(wedding[0])));

  FinishController* finish = level->finishController.Get();
  ASSERT_NE(finish, nullptr);
  const spline::SplinePath* last = wedding.back()->RoadSpline();
  // The finish stands on the last control point of the last wedding path, index 1 for the
  // two-point straight.
  EXPECT_TRUE(Near(finish->GetTransform().Position(), last->GetPointPosition(last->PointCount() - 1)));
  EXPECT_TRUE(Near(finish->GetTransform().Forward(), EndDirection(wedding.back()), 1e-3f));
  EXPECT_EQ(finish->GetObject().Parent(), &level->GetObject());
}

TEST_F(RuntimeLevelCreatorTest, APieceAfterASlopeTurnsOnlyAboutTheVertical) {
  Level* level = Build("A, U, A", "A", "W");
  ASSERT_NE(level, nullptr);
  const engine::Transform& after = level->manStages[2]->GetTransform();
  // "U" ends going uphill. The next piece takes its height and heading but not its tilt, so its up
  // axis stays vertical.
  EXPECT_TRUE(Near(after.Up(), {0, 1, 0}, 1e-5f));
  EXPECT_TRUE(Near(after.Forward(), {0, 0, 1}, 1e-5f));
  // The straight's 10 units and the slope's 15 give z = 25, and the climb gives y = 2.
  EXPECT_TRUE(Near(after.Position(), {0, 2, 25}));
}

TEST_F(RuntimeLevelCreatorTest, GirlPlayingHidesTheMansPiecesAndSetsUpTheGirlsForHer) {
  // The mode has to be set before Build, since the pieces are hidden and set up while the level is
  // created.
  GameManager& game = World().CreateObject("Game").AddComponent<GameManager>();
  game.gameMode = GameMode::GirlPlaying;
  Level* level = Build("I", "I", "I");
  ASSERT_NE(level, nullptr);
  engine::Object& man = level->manStages[0]->GetObject();
  for (const char* hidden : {"Items", "Gates", "Road", "Separator"}) {
    EXPECT_FALSE(man.Find(hidden)->ActiveSelf()) << hidden;
  }
  // Only a separator directly below the piece is hidden. "Dressing" stays on, although its "Post"
  // is on the same layer.
  EXPECT_TRUE(man.Find("Dressing")->ActiveSelf());
  // The hidden item was not set up at all, not even for the man.
  EXPECT_TRUE(man.Find("Items/Item")->GetComponent<TypedItem>()->types.empty());
  engine::Object& girl = level->girlStages[0]->GetObject();
  EXPECT_TRUE(girl.Find("Road")->ActiveSelf());
  EXPECT_EQ(girl.Find("Items/Item")->GetComponent<TypedItem>()->types,
            std::vector<CollectibleTypeBase>{CollectibleTypeBase::Girl});
  // The wedding road belongs to both characters, so its item gets the Game type even when only the
  // girl is played.
  EXPECT_EQ(level->weddingStages[0]->GetObject().Find("Items/Item")->GetComponent<TypedItem>()->types,
            std::vector<CollectibleTypeBase>{CollectibleTypeBase::Game});
}

TEST_F(RuntimeLevelCreatorTest, EachVisibleSurfaceIsBuiltOnceTheLevelStands) {
  // Only the man's material is set, so the girl's road shows what happens without one.
  creator->manRoadMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Lit, "ManRoad");
  Level* level = Build("A, B", "A", "W");
  ASSERT_NE(level, nullptr);
  std::vector<RoadSurface*> surfaces;
  level->GetObject().GetComponentsInChildren<RoadSurface>(surfaces);
  ASSERT_FALSE(surfaces.empty());
  for (RoadSurface* surface : surfaces) {
    EXPECT_TRUE(surface->IsBound());
    // A clean mesh means the surface was already built when CreateLevel returned, without waiting
    // for a frame.
    EXPECT_FALSE(surface->GetObject().GetComponent<spline::SplineMesh>()->IsDirty());
  }
  for (const auto& piece : level->manStages) {
    // Compares pointers: the pieces share the creator's material and do not get copies.
    EXPECT_EQ(piece->RoadRenderer()->GetMaterial(), creator->manRoadMaterial.get());
  }
  // Roads without a material of the creator's keep their template's.
  EXPECT_EQ(level->girlStages[0]->RoadRenderer()->GetMaterial(), nullptr);
}

// One build with a single bad id. The last field is that id as the error message quotes it.
struct BrokenList {
  const char* man;
  const char* girl;
  const char* wedding;
  const char* named;
};

TEST_F(RuntimeLevelCreatorTest, AnUnknownStageIdEndsTheBuildWithOneLineAndLeavesNothing) {
  // The comma after "A" leaves an empty id, reported as "". In the third row "W_x" is a valid "W",
  // while "Z_2" is reported as "Z", without its suffix.
  for (const BrokenList& c : {BrokenList{"A, Nope", "A", "W", "\"Nope\""}, BrokenList{"A", "A,", "W", "\"\""},
                              BrokenList{"A", "A", "W_x, Z_2", "\"Z\""}}) {
    log.Clear();
    // Compared after the build with no Step in between, so pieces placed before the bad id was met
    // must no longer count once CreateLevel returns.
    const std::size_t objects = World().ObjectCount();
    EXPECT_EQ(Build(c.man, c.girl, c.wedding), nullptr) << c.named;
    // One mistake must give one line, not a further error for each step that depends on it.
    ASSERT_EQ(log.Count(engine::LogSeverity::Error), 1u) << c.named;
    const std::string& line = log.Lines().back().message;
    EXPECT_NE(line.find("Test07"), std::string::npos) << line;
    EXPECT_NE(line.find(std::string("stage id ") + c.named), std::string::npos) << line;
    EXPECT_EQ(World().ObjectCount(), objects) << c.named;
  }
  // The creator is left ready for the next level.
  EXPECT_NE(Build("A", "A", "W"), nullptr);
}

TEST_F(RuntimeLevelCreatorTest, AJunctionPieceWithoutTwoPathsCannotServeBothCharacters) {
  Json junction = Piece("CS", {{0, 0, 0}, {0, 0, 10}});
  // Names the container again because this replaces all the StageBase fields.
  junction["components"][1]["fields"] = {{"ID", "CS"}, {"junctionContainer", "#Junction"}};
  junction["children"].push_back(
      {{"name", "Junction"},
       {"components", {{{"type", "JunctionData"}, {"fields", {{"junctions", {"#Only"}}}}}}},
       {"children", {{{"name", "Only"}, {"components", {PathComponent({{0, 0, 0}, {0, 0, 5}})}}}}}});
  WriteJson(data.Path() / "content", "Stages/CS", junction);
  // Starts the stage catalogue afresh, so the build uses the junction piece just rewritten.
  StageSaveHandler::InitializeStages();
  EXPECT_EQ(Build("A", "A", "W"), nullptr);
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 1u);
  // The level needs path 0 for the man and path 1 for the girl, so a single path must stop the
  // build.
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "two junction paths"));
}

}  // namespace
}  // namespace vowline::game::leveltest
