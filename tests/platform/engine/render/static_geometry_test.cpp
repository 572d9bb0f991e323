#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/render/texture.h"
#include "tests/platform/engine/render/render_fixture.h"

namespace vowline::engine {
namespace {

class StaticGeometryTest : public RenderTest {
 protected:
  // A road of pieces from behind the camera to far ahead, every piece marked static.
  void Road(int pieces, const std::vector<std::shared_ptr<Material>>& materials) {
    for (int i = 0; i < pieces; ++i) {
      MeshRenderer& r = Prop({float(i % 3) - 1.0f, -2.0f, float(i) * 0.5f - 20.0f},
                             materials[std::size_t(i) % materials.size()]);
      r.isStatic = true;
    }
  }
  std::uint64_t VisibleTriangles() {
    std::uint64_t n = 0;
    for (const RenderBatch& b : Frame().batches) n += std::uint64_t{b.indexCount / 3} * b.instanceCount;
    return n;
  }
};

TEST_F(StaticGeometryTest, ManyStaticPiecesDrawInAFewCallsAndStillCullByArea) {
  auto checked = std::make_shared<Material>(ShaderKind::Lit, "Checked");
  checked->SetTexture("_MainTex", Texture::Solid(2, 2, 0xff808080u));
  Road(600, {red, blue, checked});
  Step();
  // Red and blue share a shader and texture, the checked pieces have their own: two merged meshes,
  // each one draw in view and one in the shadow pass.
  EXPECT_EQ(scene->Static().MemberCount(), 600u);
  EXPECT_LE(backend.Stats().drawCalls, 4u);
  // The pieces behind the camera are not drawn, though they share meshes with those in front.
  EXPECT_LT(VisibleTriangles(), 600u * 12u);
  EXPECT_GT(VisibleTriangles(), 300u * 12u);
}

// Pieces of a long road register first and what stands beside them after: the chunks still follow
// the road, so what the camera sees is one range, and what lies far ahead is culled.
TEST_F(StaticGeometryTest, WhatStandsBesideTheRoadJoinsTheRoadsChunks) {
  constexpr int kPieces = 200;
  for (int i = 0; i < kPieces; ++i) Prop({0, -2, float(i) * 10.0f}, red).isStatic = true;
  for (int i = 0; i < kPieces; ++i) Prop({45, -2, float(i) * 10.0f + 5.0f}, red).isStatic = true;
  camera->GetTransform().SetEulerAngles({0, 10, 0});
  const RenderFrame& frame = Frame();
  ASSERT_EQ(scene->Static().MemberCount(), 2u * kPieces);
  ASSERT_EQ(frame.batches.size(), 1u);
  EXPECT_GT(VisibleTriangles(), 20u * 12u);
  EXPECT_LT(VisibleTriangles(), kPieces * 12u);
}

// A backend that only counts gets the same draws, while the merged meshes hold no vertex or index;
// a member leaving then has nothing to fold.
TEST_F(StaticGeometryTest, ABackendThatOnlyCountsGetsTheSameDrawsWithoutMergedVertices) {
  Road(300, {red, blue});
  MeshRenderer& leaves = Prop({0, -2, 30}, red);
  leaves.isStatic = true;
  const auto ranges = [](const std::vector<RenderBatch>& batches) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (const RenderBatch& b : batches) out.emplace_back(b.indexStart, b.indexCount);
    return out;
  };
  const auto kept = ranges(Frame().batches);
  const auto keptShadow = ranges(Frame().shadowBatches);
  ASSERT_FALSE(scene->Static().Groups()[0].mesh->positions.empty());

  NullRenderBackend counting(true);
  scene->SetBackend(&counting);
  EXPECT_EQ(ranges(Frame().batches), kept);
  EXPECT_EQ(ranges(Frame().shadowBatches), keptShadow);
  const Mesh& merged = *scene->Static().Groups()[0].mesh;
  EXPECT_TRUE(merged.positions.empty());
  EXPECT_TRUE(merged.indices.empty());
  leaves.GetObject().SetActive(false);
  EXPECT_EQ(ranges(Frame().batches), kept);
}

TEST_F(StaticGeometryTest, TheMergedMeshIsTheSumOfTheSingleDraws) {
  MeshRenderer& r = Prop({3, 1, 20}, red);
  r.GetTransform().SetEulerAngles({0, 90, 0});
  r.GetTransform().SetLocalScale({2, 1, 1});
  r.SetColorOverride({0, 1, 0, 0.5f});
  r.isStatic = true;
  Frame();
  ASSERT_EQ(scene->Static().Groups().size(), 1u);
  const Mesh& merged = *scene->Static().Groups()[0].mesh;
  const Mesh& box = *Primitives::Box();
  ASSERT_EQ(merged.indices.size(), box.indices.size());
  const glm::mat4& model = r.GetTransform().LocalToWorldMatrix();
  for (std::size_t v = 0; v < box.positions.size(); ++v) {
    const glm::vec3 world(model * glm::vec4(box.positions[v], 1.0f));
    EXPECT_NEAR(glm::distance(merged.positions[v], world), 0.0f, 1e-4f);
    const glm::vec3 normal = glm::normalize(glm::mat3(model) * (box.normals[v] / glm::vec3(4, 1, 1)));
    EXPECT_NEAR(glm::distance(merged.normals[v], normal), 0.0f, 1e-4f);
    EXPECT_EQ(merged.colors[v].g, 1.0f);
    EXPECT_EQ(merged.colors[v].a, 0.5f);
  }
  // One draw of the merged mesh, with nothing left for the instance to carry.
  const RenderFrame& frame = Frame();
  ASSERT_EQ(frame.batches.size(), 1u);
  EXPECT_EQ(frame.batches[0].mesh.get(), &merged);
  EXPECT_EQ(frame.instances[frame.batches[0].firstInstance].model, glm::mat4(1.0f));
}

TEST_F(StaticGeometryTest, WhatLeavesTheMergedMeshes) {
  auto glass = std::make_shared<Material>(ShaderKind::Transparent, "Glass");
  MeshRenderer& moved = Prop({-2, 0, 20}, red);
  MeshRenderer& hidden = Prop({0, 0, 20}, red);
  MeshRenderer& stays = Prop({2, 0, 20}, red);
  MeshRenderer& clear = Prop({0, 2, 20}, glass);  // order matters for it: never merged
  for (MeshRenderer* r : {&moved, &hidden, &stays, &clear}) r->isStatic = true;
  Frame();
  EXPECT_EQ(scene->Static().MemberCount(), 3u);
  EXPECT_FALSE(clear.isStatic);

  // A marked renderer that moves after all draws on its own from then on, where it now is.
  moved.GetTransform().SetPosition({-2, 0, 25});
  hidden.GetObject().SetActive(false);
  const RenderFrame& frame = Frame();
  EXPECT_FALSE(moved.isStatic);
  EXPECT_EQ(scene->Static().MemberCount(), 1u);
  const auto own = std::find_if(frame.batches.begin(), frame.batches.end(),
                                [](const RenderBatch& b) { return b.mesh == Primitives::Box(); });
  ASSERT_NE(own, frame.batches.end());
  EXPECT_EQ(frame.instances[own->firstInstance].model[3].z, 25.0f);
  // The hidden one's triangles stay in the mesh but cover nothing: each folds onto one vertex.
  const Mesh& merged = *scene->Static().Groups()[0].mesh;
  int folded = 0;
  for (std::size_t i = 0; i + 2 < merged.indices.size(); i += 3) {
    folded += merged.indices[i] == merged.indices[i + 1] && merged.indices[i] == merged.indices[i + 2];
  }
  EXPECT_EQ(folded, 2 * 12);  // the moved one's and the hidden one's

  // Shown again, it draws on its own; one that joins bakes everything afresh.
  hidden.GetObject().SetActive(true);
  MeshRenderer& joins = Prop({4, 0, 20}, red);
  joins.isStatic = true;
  const RenderFrame& after = Frame();
  EXPECT_FALSE(hidden.isStatic);
  EXPECT_EQ(scene->Static().MemberCount(), 2u);
  EXPECT_EQ(scene->Static().Groups()[0].mesh->indices.size(), 2u * 36u);
  EXPECT_EQ(InstanceTotal(after.batches), 4u);  // the merged mesh, the moved, the hidden and the glass
}

TEST_F(StaticGeometryTest, SubMeshesThatDifferOnlyInColourDrawAsOneRangeSharedByEveryCopy) {
  auto mesh = std::make_shared<Mesh>(*Primitives::Box());
  mesh->subMeshes = {{0, 12}, {12, 24}};
  MeshRenderer& a = Prop({-2, 0, 10}, red, mesh);
  a.materials.push_back(blue);
  MeshRenderer& b = Prop({2, 0, 10}, red, mesh);
  b.materials.push_back(blue);
  const RenderFrame& frame = Frame();
  ASSERT_EQ(frame.batches.size(), 1u);
  EXPECT_EQ(frame.batches[0].instanceCount, 2u);
  EXPECT_EQ(frame.batches[0].indexCount, 36u);
  const Mesh& baked = *frame.batches[0].mesh;
  ASSERT_EQ(baked.colors.size(), baked.positions.size());
  for (std::size_t i = 0; i < baked.indices.size(); ++i) {
    const Color& c = baked.colors[baked.indices[i]];
    EXPECT_EQ(i < 12 ? c.r : c.b, 1.0f) << i;
  }
  EXPECT_EQ(frame.instances[frame.batches[0].firstInstance].color, glm::vec4(1.0f));
  EXPECT_EQ(frame.shadowBatches.size(), 1u);
}

// ---- transparent draws ----

struct TransparentCase {
  const char* what;
  float apart;  // sideways distance between the two kinds of draw
  std::size_t batches;
};

class TransparentGrouping : public RenderTest, public ::testing::WithParamInterface<TransparentCase> {};

TEST_P(TransparentGrouping, DrawsJoinEarlierRunsOfTheirBatchOnlyWhereNothingBetweenCoversThem) {
  // Rings and sparks alternate from back to front, as an item's ring and its sparks do.
  auto ring = std::make_shared<Material>(ShaderKind::Transparent, "Ring");
  auto spark = std::make_shared<Material>(ShaderKind::Transparent, "Spark");
  spark->SetTexture("_MainTex", Texture::Solid(1, 1, 0x80ffffffu));
  const float apart = GetParam().apart;
  for (int i = 0; i < 5; ++i) {
    Prop({-apart / 2, 0, 40.0f - float(i) * 2.0f}, ring);
    Prop({apart / 2, 0, 39.0f - float(i) * 2.0f}, spark);
  }
  const RenderFrame& frame = Frame();
  EXPECT_EQ(frame.batches.size(), GetParam().batches);
  EXPECT_EQ(InstanceTotal(frame.batches), 10u);
  // Within a batch the draws stay in back-to-front order.
  for (const RenderBatch& b : frame.batches) {
    for (std::uint32_t i = 1; i < b.instanceCount; ++i) {
      EXPECT_GT(frame.instances[b.firstInstance + i - 1].model[3].z,
                frame.instances[b.firstInstance + i].model[3].z);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TransparentGrouping,
                         ::testing::Values(TransparentCase{"Overlapping", 0.0f, 10},
                                           TransparentCase{"SideBySide", 8.0f, 2}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace vowline::engine
