/*
 * Checks that world-space transform values follow from local ones along a parent chain, and that
 * they stay right after moves, scaling and reparenting. The tests build small hierarchies through
 * the fixture's World(), change one level and read the result at another, comparing vectors with
 * ExpectNear. Where caching matters, a value is read before the change, so a stale copy would show
 * up.
 */
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/engine/world.h"
#include "tests/support/test_world.h"

namespace vowline::engine {
namespace {

// The tolerance is absolute and applies to each component, so one component off by more than 1e-4
// fails even when the vectors are large.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f)))
      << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

class Transforms : public testing::WorldTest {};

TEST_F(Transforms, WorldPoseFollowsTheParentChain) {
  Object& parent = World().CreateObject("parent");
  Object& child = World().CreateObject("child", &parent);
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
  parent.GetTransform().SetLocalScale({2, 2, 2});
  child.GetTransform().SetLocalPosition({0, 0, 1});
  // The child's offset is scaled, rotated, then moved: (0,0,1) becomes (0,0,2), the 90 degree yaw
  // turns +Z into +X giving (2,0,0), and adding the parent's position gives (12,0,0).
  ExpectNear(child.GetTransform().Position(), {12, 0, 0});
  ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
  parent.GetTransform().SetLocalPosition({0, 5, 0});  // a cached child must see the change
  ExpectNear(child.GetTransform().Position(), {2, 5, 0});
  ExpectNear(child.GetTransform().InverseTransformPoint(child.GetTransform().TransformPoint({1, 2, 3})),
             {1, 2, 3});
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseUnlessAskedNot) {
  Object& a = World().CreateObject("a");
  Object& b = World().CreateObject("b");
  a.GetTransform().SetPosition({1, 2, 3});
  b.GetTransform().SetPosition({5, 0, 0});
  b.GetTransform().SetEulerAngles({0, 45, 0});
  ASSERT_TRUE(a.GetTransform().SetParent(&b.GetTransform()));
  ExpectNear(a.GetTransform().Position(), {1, 2, 3});
  // Passing false keeps the local values instead of the world pose; only the success of the call
  // is checked here.
  ASSERT_TRUE(a.GetTransform().SetParent(nullptr, false));
  EXPECT_FALSE(b.GetTransform().SetParent(&b.GetTransform())) << "no parent inside one's own subtree";
}

TEST_F(Transforms, CachedWorldValuesFollowEveryChangeAbove) {
  Object& root = World().CreateObject("root");
  Object& mid = World().CreateObject("mid", &root);
  Object& leaf = World().CreateObject("leaf", &mid);
  Object& other = World().CreateObject("other");
  Transform& t = leaf.GetTransform();
  leaf.GetTransform().SetLocalScale({1, 2, 3});
  ExpectNear(t.LossyScale(), {1, 2, 3});
  // Each change above the leaf must show in its scale and give it a new revision, also when the
  // leaf was already stale from an earlier change that nobody read.
  const std::vector<std::function<void()>> changes = {
      [&] {
        root.GetTransform().SetLocalScale({2, 2, 2});
      },
      [&] {
        mid.GetTransform().SetLocalPosition({1, 0, 0});
      },
      [&] {
        // Two changes with no read between them: the second must still reach a leaf that the first
        // already made stale.
        mid.GetTransform().SetLocalScale({0.5f, 1, 1});
        root.GetTransform().SetLocalScale({4, 4, 4});
      },
      [&] { mid.GetTransform().SetParent(&other.GetTransform(), false); },
      [&] {
        other.GetTransform().SetLocalScale({1, 1, 10});
      },
  };
  // Expected scale after each change, the product down the chain. The third is root 4 times mid
  // (0.5,1,1) times leaf (1,2,3), so (2,8,12); moving mid under the unscaled other drops the 4.
  const std::vector<glm::vec3> scales = {{2, 4, 6}, {2, 4, 6}, {2, 8, 12}, {0.5f, 2, 3}, {0.5f, 2, 30}};
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const std::uint32_t seen = t.WorldRevision();
    changes[i]();
    // The revision is asked for before any world value is read, so it has to reflect the change by
    // itself.
    EXPECT_NE(t.WorldRevision(), seen) << "change " << i;
    ExpectNear(t.LossyScale(), scales[i]);
    const std::uint32_t read = t.WorldRevision();
    ExpectNear(t.Position(), t.TransformPoint({0, 0, 0}));
    EXPECT_EQ(t.WorldRevision(), read) << "reading changes nothing";
  }
}

TEST_F(Transforms, EulerAnglesRoundTrip) {
  for (const glm::vec3 e :
       {glm::vec3(0, 0, 0), glm::vec3(10, 20, 30), glm::vec3(80, 270, 5), glm::vec3(300, 45, 350)}) {
    // Angles are compared as plain numbers, so 350 must come back as 350 and not as the equivalent
    // -10.
    ExpectNear(QuatToEuler(EulerToQuat(e)), e);
  }
}

TEST_F(Transforms, FindWalksNamesAndParents) {
  Object& root = World().CreateObject("root");
  Object& road = World().CreateObject("Road", &root);
  Object& items = World().CreateObject("Items", &road);
  EXPECT_EQ(root.Find("Road/Items"), &items);
  EXPECT_EQ(items.Find("../.."), &root);
  EXPECT_EQ(root.Find("Road/Missing"), nullptr);
  // Path starts with the topmost object's own name, while the paths given to Find are relative to
  // the object searched from.
  EXPECT_EQ(items.Path(), "root/Road/Items");
}

TEST_F(Transforms, LookAtPointsForwardAtTheTarget) {
  Object& cam = World().CreateObject("cam");
  cam.GetTransform().SetPosition({0, 0, -10});
  // The target is a world position, not a direction: from (0,0,-10) to (10,0,-10) leaves only +X.
  cam.GetTransform().LookAt({10, 0, -10});
  ExpectNear(cam.GetTransform().Forward(), {1, 0, 0});
}

}  // namespace
}  // namespace vowline::engine
