/*
 * Builds a small road piece from JSON and checks its StageBase: the path, road mesh and renderer
 * it finds, what Initialize passes on, what DeActiveStage hides and how road updates reach the
 * surface. MakePiece parses and instantiates the piece, and Child looks up its parts by path. The
 * fakes are put below Items and Gates and record the calls they get, so a test adds them before it
 * calls Initialize. The last test also steps the world, because the road surface is not yet bound
 * when the piece has just been instantiated.
 */
#include "game/flow/stage_base.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/road_surface.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/template.h"
#include "platform/engine/world.h"
#include "tests/game/flow/level_test_support.h"
#include "tests/support/test_world.h"

namespace vowline::game::leveltest {
namespace {

class FakeItem : public engine::Component, public ICollectibleItem {
 public:
  // The forward is overwritten by each call while the types pile up, so a test can tell how often
  // the item was set up and with what.
  void Create(const glm::vec3& forwardOfStage, CollectibleTypeBase type) override {
    forward = forwardOfStage;
    types.push_back(type);
  }
  glm::vec3 forward{0.0f};
  std::vector<CollectibleTypeBase> types;
  void Activate() override {}
  void Collect() override {}
  void Deactivate() override {}
};

class FakeGateGroup : public engine::Component, public IGateGroup {
 public:
  void Create() override { ++created; }
  int created = 0;
};

class StageTest : public testing::WorldTest {
 protected:
  StageTest() { RegisterTypes(); }

  StageBase& MakePiece() {
    auto source = engine::Template::Parse(Piece("P", {{0, 0, 0}, {0, 0, 10}}).dump(), "P");
    engine::Object* copy = World().Instantiate(*source);
    return *copy->GetComponent<StageBase>();
  }
  // The path starts below the piece and must exist, because the result is dereferenced without a
  // check.
  static engine::Object& Child(StageBase& piece, const char* path) { return *piece.GetObject().Find(path); }
};

TEST_F(StageTest, FindsItsRoadPathAndTheFirstSurfaceBelowIt) {
  StageBase& piece = MakePiece();
  EXPECT_EQ(piece.RoadSpline(), piece.GetObject().GetComponent<spline::SplinePath>());
  ASSERT_NE(piece.RoadMesh(), nullptr);
  EXPECT_EQ(&piece.RoadMesh()->GetObject(), &Child(piece, "Road"));
  EXPECT_EQ(piece.RoadRenderer(), Child(piece, "Road").GetComponent<engine::MeshRenderer>());
}

TEST_F(StageTest, InitializeSetsUpActiveItemsWithTheForwardAndTypeThenTheGates) {
  StageBase& piece = MakePiece();
  // A quarter turn about Y takes the piece's forward from +Z to +X, the (1, 0, 0) that the item
  // must receive.
  piece.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  engine::Object& items = Child(piece, "Items");
  FakeItem& near = World().CreateObject("Near", &items).AddComponent<FakeItem>();
  engine::Object& hidden = World().CreateObject("Hidden", &items);
  FakeItem& off = hidden.AddComponent<FakeItem>();
  // Switched off before Initialize, so this item must get no Create call and stay out of the
  // collected list.
  hidden.SetActive(false);
  FakeGateGroup& gates = World().CreateObject("Group", &Child(piece, "Gates")).AddComponent<FakeGateGroup>();

  piece.Initialize(CollectibleTypeBase::Girl);

  EXPECT_EQ(near.types, std::vector<CollectibleTypeBase>{CollectibleTypeBase::Girl});
  EXPECT_TRUE(Near(near.forward, {1, 0, 0}));
  EXPECT_TRUE(off.types.empty());
  ASSERT_EQ(piece.CollectibleItems().size(), 1u);
  EXPECT_EQ(piece.CollectibleItems()[0].Get(), &near);
  EXPECT_EQ(gates.created, 1);

  // A second set-up starts the list again rather than adding to it.
  piece.Initialize(CollectibleTypeBase::Man);
  EXPECT_EQ(piece.CollectibleItems().size(), 1u);
  EXPECT_EQ(near.types.back(), CollectibleTypeBase::Man);
}

TEST_F(StageTest, DeActiveStageHidesWhatTheOtherCharacterMeetsAndNothingElse) {
  StageBase& piece = MakePiece();
  piece.DeActiveStage();
  EXPECT_FALSE(Child(piece, "Items").ActiveSelf());
  EXPECT_FALSE(Child(piece, "Gates").ActiveSelf());
  EXPECT_FALSE(Child(piece, "Road").ActiveSelf());
  EXPECT_FALSE(Child(piece, "Separator").ActiveSelf());
  // Only the piece's own children count as its separators; the dressing stays.
  EXPECT_TRUE(Child(piece, "Dressing").ActiveSelf());
  EXPECT_TRUE(Child(piece, "Dressing/Post").ActiveSelf());
  EXPECT_TRUE(piece.GetObject().ActiveSelf());
}

TEST_F(StageTest, RoadUpdatesReachTheFirstChannelOfTheSurface) {
  StageBase& piece = MakePiece();
  auto material = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, "Painted");
  piece.UpdateRoadMaterial(material);
  // Comparing addresses shows that the renderer holds this very material, not a copy of it.
  EXPECT_EQ(piece.RoadRenderer()->GetMaterial(), material.get());

  piece.UpdateRoadUVType(spline::UVOverride::StretchU);
  EXPECT_EQ(piece.RoadMesh()->channels[0].uvOverride, spline::UVOverride::StretchU);

  auto tile = std::make_shared<engine::Mesh>();
  tile->positions = {{-1, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // In the order 0, 2, 1 the cross product of the triangle's edges points to +Y, so the tile faces
  // up.
  tile->indices = {0, 2, 1};
  piece.UpdateRoadMesh({"Tile", tile});
  EXPECT_EQ(piece.RoadMesh()->channels[0].meshes[0].mesh.get(), tile.get());
}

TEST_F(StageTest, ARoadSurfaceShowsItsPathMeshOnceBound) {
  StageBase& piece = MakePiece();
  auto* surface = Child(piece, "Road").GetComponent<RoadSurface>();
  EXPECT_FALSE(surface->IsBound());
  EXPECT_EQ(piece.RoadRenderer()->mesh, nullptr);
  Step();  // bound before its first frame
  ASSERT_TRUE(surface->IsBound());
  // The renderer points at the path's own mesh, so both must be the same object.
  EXPECT_EQ(piece.RoadRenderer()->mesh, piece.RoadMesh()->SharedMesh());
  EXPECT_GT(piece.RoadRenderer()->mesh->TriangleCount(), 0u);
}

}  // namespace
}  // namespace vowline::game::leveltest
