/*
 * Exercises helpers for transforms, object trees, bounds, grids and shuffling. The transform tests
 * work on a child under a posed parent and compare the pose before and after a call. Destruction
 * is deferred, so its effects are read only after a step has ended the frame. The grid and shuffle
 * tests need no world; the shuffles seed the engine's shared random generator first, which makes
 * their results repeatable.
 */
#include "utilities/extensions.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/collider.h"
#include "platform/engine/object.h"
#include "platform/engine/random.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/transform.h"
#include "tests/support/test_world.h"

namespace vowline::utilities {
namespace {

using engine::Bounds;
using engine::LogSeverity;
using engine::Object;
using engine::Transform;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A renderer with fixed world bounds: the cumulative bounds only ask for GetBounds.
class BoxRenderer : public engine::Renderer {
 public:
  Bounds bounds;
  Bounds GetBounds() const override { return bounds; }

 private:
  void Collect(engine::RenderCollector&) const override {}
};

class DestroyRecorder : public engine::Component {
 public:
  // Must be set before the object is destroyed, since OnDestroy uses it unchecked, and the list
  // must outlive the step in which the destruction happens.
  std::vector<std::string>* order = nullptr;

 protected:
  void OnDestroy() override { order->push_back(GetObject().Name()); }
};

class ExtensionsTest : public testing::WorldTest {
 protected:
  // A child under a moved, turned and scaled parent, so world and local values differ.
  ExtensionsTest() : parent(World().CreateObject("Parent")), child(World().CreateObject("Child", &parent)) {
    parent.GetTransform().SetLocalPosition({10, -2, 4});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    child.GetTransform().SetLocalPosition({1, 2, 3});
    child.GetTransform().SetLocalEulerAngles({10, 20, 30});
    child.GetTransform().SetLocalScale({3, 4, 5});
  }

  Object& parent;
  Object& child;
};

TEST_F(ExtensionsTest, EachSetterReplacesOneComponentAndKeepsTheOthers) {
  using Setter = void (*)(Transform&, float);
  // Plain function pointers are enough for the setters, while the getters are lambdas because they
  // read through const member functions.
  struct Case {
    const char* name;
    Setter set;
    std::function<glm::vec3(const Transform&)> get;
    int axis;
    float tolerance;  // angles come back through a quaternion
  };
  const auto position = [](const Transform& t) { return t.Position(); };
  const auto localPosition = [](const Transform& t) { return t.LocalPosition(); };
  const auto euler = [](const Transform& t) { return t.EulerAngles(); };
  const auto localEuler = [](const Transform& t) { return t.LocalEulerAngles(); };
  const auto localScale = [](const Transform& t) { return t.LocalScale(); };
  const std::vector<Case> cases = {
      {"SetPositionX", Extensions::SetPositionX, position, 0, 1e-4f},
      {"SetPositionY", Extensions::SetPositionY, position, 1, 1e-4f},
      {"SetPositionZ", Extensions::SetPositionZ, position, 2, 1e-4f},
      {"SetLocalPositionX", Extensions::SetLocalPositionX, localPosition, 0, 1e-4f},
      {"SetLocalPositionY", Extensions::SetLocalPositionY, localPosition, 1, 1e-4f},
      {"SetLocalPositionZ", Extensions::SetLocalPositionZ, localPosition, 2, 1e-4f},
      {"SetEulerAnglesX", Extensions::SetEulerAnglesX, euler, 0, 0.01f},
      {"SetEulerAnglesY", Extensions::SetEulerAnglesY, euler, 1, 0.01f},
      {"SetEulerAnglesZ", Extensions::SetEulerAnglesZ, euler, 2, 0.01f},
      {"SetLocalEulerAnglesX", Extensions::SetLocalEulerAnglesX, localEuler, 0, 0.01f},
      {"SetLocalEulerAnglesY", Extensions::SetLocalEulerAnglesY, localEuler, 1, 0.01f},
      {"SetLocalEulerAnglesZ", Extensions::SetLocalEulerAnglesZ, localEuler, 2, 0.01f},
      {"SetLocalScaleX", Extensions::SetLocalScaleX, localScale, 0, 1e-6f},
      {"SetLocalScaleY", Extensions::SetLocalScaleY, localScale, 1, 1e-6f},
      {"SetLocalScaleZ", Extensions::SetLocalScaleZ, localScale, 2, 1e-6f},
  };
  Transform& t = child.GetTransform();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pose is restored for each row because the previous setter changed it, and a world-space
    // setter may change more than one local component.
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalEulerAngles({10, 20, 30});
    t.SetLocalScale({3, 4, 5});
    // The expected vector is read before the call and only one axis is replaced, so a setter that
    // disturbs a neighbouring axis fails too.
    glm::vec3 expected = c.get(t);
    // 45 serves as length, angle and scale. As an angle it stays away from 90 degrees, where the
    // same rotation can have several Euler triples.
    expected[c.axis] = 45.0f;
    c.set(t, 45.0f);
    ExpectNear(c.get(t), expected, c.tolerance);
  }
}

TEST_F(ExtensionsTest, ReparentingResetsTheLocalPose) {
  Object& other = World().CreateObject("Other");
  other.GetTransform().SetLocalPosition({-3, 1, 7});
  other.GetTransform().SetLocalEulerAngles({0, 0, 45});
  Extensions::SetParentAndResetTransform(child.GetTransform(), &other.GetTransform());
  const Transform& t = child.GetTransform();
  EXPECT_EQ(t.Parent(), &other.GetTransform());
  EXPECT_EQ(t.LocalPosition(), glm::vec3(0));
  // The glm quaternion constructor takes w first, so this is the identity rotation.
  EXPECT_EQ(t.LocalRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(t.LocalScale(), glm::vec3(1));
  // With a zero local position the child sits exactly at its new parent's world position, whatever
  // the parent's turn.
  ExpectNear(t.Position(), {-3, 1, 7});

  // A null parent is a valid request that makes the child a root object, so it resets the pose and
  // logs no warning.
  Extensions::SetParentAndResetTransform(child.GetTransform(), nullptr);
  EXPECT_EQ(t.Parent(), nullptr);
  ExpectNear(t.Position(), {0, 0, 0});
  EXPECT_EQ(log.Count(LogSeverity::Warning), 0u);
}

TEST_F(ExtensionsTest, ReparentingUnderItsOwnChildIsRefusedAndKeepsThePose) {
  // The new parent is below the object being moved, which would close a loop in the tree. The pose
  // reset has to be skipped along with the reparenting, or (10, -2, 4) would become zero.
  Extensions::SetParentAndResetTransform(parent.GetTransform(), &child.GetTransform());
  EXPECT_EQ(parent.GetTransform().Parent(), nullptr);
  EXPECT_EQ(parent.GetTransform().LocalPosition(), glm::vec3(10, -2, 4));
  EXPECT_EQ(parent.GetTransform().LocalScale(), glm::vec3(2));
  EXPECT_EQ(log.Count(LogSeverity::Warning), 1u);
}

TEST_F(ExtensionsTest, DestroyAllChildrenRemovesThemLastFirstAtTheEndOfTheFrame) {
  std::vector<std::string> order;
  for (const char* name : {"A", "B", "C"}) {
    World().CreateObject(name, &child).AddComponent<DestroyRecorder>().order = &order;
  }
  Object& first = child.GetTransform().GetChild(0)->GetObject();
  // A grandchild shows that destruction reaches below the direct children.
  World().CreateObject("A1", &first).AddComponent<DestroyRecorder>().order = &order;

  Extensions::DestroyAllChildren(child.GetTransform());
  EXPECT_EQ(child.GetTransform().ChildCount(), 3u);  // still listed until the frame ends
  Step();
  EXPECT_EQ(child.GetTransform().ChildCount(), 0u);
  ASSERT_EQ(order.size(), 4u);
  // Only the places of C and B are fixed. A and A1 go in the same step, but which of them is
  // recorded first is left open, so they are merely counted.
  EXPECT_EQ(order[0], "C");
  EXPECT_EQ(order[1], "B");
  EXPECT_EQ(std::count(order.begin(), order.end(), "A"), 1);
  EXPECT_EQ(std::count(order.begin(), order.end(), "A1"), 1);
  EXPECT_NE(child.GetTransform().Parent(), nullptr);  // the object itself stays

  Extensions::DestroyAllChildren(child.GetTransform());  // none left: nothing happens
  Step();
}

TEST_F(ExtensionsTest, CumulativeBoundsEncloseEveryRendererOrColliderBelow) {
  Object& root = World().CreateObject("Root");
  // With nothing to enclose, the result is a box of zero size at the origin.
  EXPECT_EQ(Extensions::CalculateCumulativeBoundsByRenderer(root).Size(), glm::vec3(0));
  EXPECT_EQ(Extensions::CalculateCumulativeBoundsByCollider(root).center, glm::vec3(0));

  // Far from the origin, so a box that started from the origin would show.
  Object& a = World().CreateObject("A", &root);
  a.AddComponent<BoxRenderer>().bounds = Bounds::FromMinMax({10, 10, 10}, {11, 12, 13});
  Object& b = World().CreateObject("B", &a);
  // B lies two levels below the root. Joined with A's box, the minimum takes y = 9 from B and the
  // maximum takes x = 21 from B but y = 12 and z = 13 from A.
  b.AddComponent<BoxRenderer>().bounds = Bounds::FromMinMax({20, 9, 10}, {21, 10, 11});
  Object& hidden = World().CreateObject("Hidden", &root);
  hidden.AddComponent<BoxRenderer>().bounds = Bounds::FromMinMax({-50, -50, -50}, {-49, -49, -49});
  // Were inactive objects counted, this box would pull the minimum down to -50.
  hidden.SetActive(false);

  const Bounds byRenderer = Extensions::CalculateCumulativeBoundsByRenderer(root);
  ExpectNear(byRenderer.Min(), {10, 9, 10});
  ExpectNear(byRenderer.Max(), {21, 12, 13});
  EXPECT_EQ(Extensions::CalculateCumulativeBoundsByCollider(root).Size(), glm::vec3(0));

  // The collider's bounds follow the transform: radius 1 around (30, 0, 0) gives x from 29 to 31.
  // The renderer's box is fixed and does not move.
  b.GetTransform().SetPosition({30, 0, 0});
  auto& sphere = b.AddComponent<engine::SphereCollider>();
  sphere.radius = 1.0f;
  const Bounds byCollider = Extensions::CalculateCumulativeBoundsByCollider(root);
  ExpectNear(byCollider.Min(), {29, -1, -1});
  ExpectNear(byCollider.Max(), {31, 1, 1});

  // Switching off the root makes the renderers below it inactive as well, so nothing is left to
  // enclose.
  root.SetActive(false);
  EXPECT_EQ(Extensions::CalculateCumulativeBoundsByRenderer(root).Size(), glm::vec3(0));
}

TEST(ExtensionsGrid, RowAndColumnCopies) {
  Array2D<int> grid(2, 3);
  for (std::size_t r = 0; r < 2; ++r) {
    // Each cell spells out its own place, row in the tens and column in the units, so mixed-up
    // indexes show: row 1, column 2 holds 12.
    for (std::size_t c = 0; c < 3; ++c) grid(r, c) = int(10 * r + c);
  }
  EXPECT_EQ(Extensions::GetRowCopy(grid, 1), (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(Extensions::GetColumnCopy(grid, 2), (std::vector<int>{2, 12}));

  engine::LogCapture log;
  EXPECT_TRUE(Extensions::GetRowCopy(grid, 2).empty());
  EXPECT_TRUE(Extensions::GetColumnCopy(grid, 3).empty());
  // One error for the bad row and one for the bad column. The call on the empty grid comes after
  // this count and is not held to it.
  EXPECT_EQ(log.Count(LogSeverity::Error), 2u);
  EXPECT_TRUE(Extensions::GetRowCopy(Array2D<int>(), 0).empty());
}

TEST(ExtensionsShuffle, EveryOrderIsEquallyLikely) {
  // Fisher-Yates gives each of the six orders of three a sixth of the time; the usual slips (drawing
  // k below n - 1, or over the whole list every time) leave orders out or favour some.
  engine::Random::Seed(5);
  std::map<std::vector<int>, int> seen;
  constexpr int kShuffles = 12000;
  for (int i = 0; i < kShuffles; ++i) {
    std::vector<int> items{0, 1, 2};
    Extensions::Shuffle(items);
    ++seen[items];
  }
  ASSERT_EQ(seen.size(), 6u);
  // 2000 of each order are expected, with a standard deviation of about 41. Drawing over the whole
  // list every time would give shares of 4/27 or 5/27, about 1778 or 2222, both outside the 150
  // allowed.
  for (const auto& [order, count] : seen) EXPECT_NEAR(count, kShuffles / 6.0, 150);
}

TEST(ExtensionsShuffle, KeepsTheElementsAndRepeatsWithTheSeed) {
  std::array<int, 20> a{};
  std::iota(a.begin(), a.end(), 0);
  int c[20];
  std::copy(a.begin(), a.end(), c);
  engine::Random::Seed(77);
  Extensions::Shuffle(a);
  // The same seed for a std::array and a plain array must give the same order, so the kind of
  // container has no influence on the draws.
  engine::Random::Seed(77);
  Extensions::Shuffle(c);
  EXPECT_TRUE(std::equal(a.begin(), a.end(), c));
  // Sorting a copy back to 0 to 19 proves that no element was lost or doubled.
  std::array<int, 20> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(sorted[i], i);

  // Nothing to shuffle: unchanged, and no draw is used up.
  std::vector<std::string> one{"only"};
  std::vector<std::string> none;
  // The generator is shared, so a needless draw here would shift the results of whatever uses it
  // next.
  const auto state = engine::Random::GetState();
  Extensions::Shuffle(one);
  Extensions::Shuffle(none);
  EXPECT_EQ(one, std::vector<std::string>{"only"});
  EXPECT_EQ(engine::Random::GetState().state, state.state);
}

}  // namespace
}  // namespace vowline::utilities
