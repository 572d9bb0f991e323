/*
 * Checks trigger contacts, body lookup, spatial queries and the shape tests beneath them. For
 * contacts, objects are placed by hand, Step finds the overlapping pairs, and a handler on the
 * object records or reacts to what it is told. Overlap and ray queries are made right after
 * placement, with no Step in between. The last tests need no world: they compare bare shapes pair
 * by pair and look up the registered type names.
 */
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/physics.h"
#include "platform/engine/reflection.h"
#include "platform/engine/world.h"
#include "tests/support/test_world.h"

namespace vowline::engine {
namespace {

// Keeps the other side's collider from each enter call, in order of arrival. The tests compare
// these pointers by identity and do not follow them.
class TriggerCounter : public Component {
 public:
  std::vector<Collider*> entered;

 protected:
  void OnTriggerEnter(Collider& other) override { entered.push_back(&other); }
};

class Physics : public testing::WorldTest {
 protected:
  // Sets layer and position before adding the collider, so the collider starts out where the test
  // wants it. The new object is reached through the returned component's GetObject.
  template <typename C>
  C& Make(const char* name, glm::vec3 position, int layer = 0) {
    Object& o = World().CreateObject(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(position);
    return o.AddComponent<C>();
  }
};

TEST_F(Physics, ATriggerEnteredOnceReportsOnceToBothSidesAndAgainAfterLeaving) {
  auto& runner = Make<CapsuleCollider>("runner", {0, 0, -5});
  runner.GetObject().AddComponent<Rigidbody>();
  auto& runnerHits = runner.GetObject().AddComponent<TriggerCounter>();
  auto& gate = Make<BoxCollider>("gate", {0, 0, 0}, 8);
  gate.isTrigger = true;
  auto& gateHits = gate.GetObject().AddComponent<TriggerCounter>();

  for (float z : {-5.0f, -1.0f, 0.0f, 0.5f, 1.0f}) {  // walks into the gate and stays inside
    runner.GetTransform().SetPosition({0, 0, z});
    Step();
  }
  // Several of the five steps overlap, yet one enter is expected in total. Each side is handed the
  // other's collider, not its own.
  EXPECT_EQ(runnerHits.entered, (std::vector<Collider*>{&gate}));
  EXPECT_EQ(gateHits.entered, (std::vector<Collider*>{&runner}));

  // A step has to see the pair apart before a new enter can be reported. Moving out and back
  // without this Step would look like one unbroken contact.
  runner.GetTransform().SetPosition({0, 0, 10});
  Step();
  runner.GetTransform().SetPosition({0, 0, 0});
  Step();
  EXPECT_EQ(runnerHits.entered.size(), 2u);
}

TEST_F(Physics, ContactsNeedAMovingBodyAndATrigger) {
  auto& a = Make<SphereCollider>("a", {0, 0, 0});
  // The spheres overlap, being 0.5 apart with a default radius of 0.5 each, so silence here comes
  // from the missing body and not from distance.
  auto& b = Make<SphereCollider>("b", {0.5f, 0, 0});
  b.isTrigger = true;
  auto& hits = a.GetObject().AddComponent<TriggerCounter>();
  Step();
  EXPECT_TRUE(hits.entered.empty()) << "two resting colliders never meet";
  // This sphere overlaps both a and b and does carry a body. With b's flag cleared none of the
  // three is a trigger, so the other condition is tested alone.
  auto& solid = Make<SphereCollider>("solid", {0, 0, 0});
  solid.GetObject().AddComponent<Rigidbody>();
  auto& solidHits = solid.GetObject().AddComponent<TriggerCounter>();
  b.isTrigger = false;
  Step();
  EXPECT_TRUE(solidHits.entered.empty()) << "no trigger, no contact";
}

TEST_F(Physics, ABodyOnAnAncestorHearsItsChildsContacts) {
  Object& root = World().CreateObject("character");
  // The body sits on the root and the collider on the child. One contact is therefore reported
  // twice over: to the collider's own object and to the object holding its body.
  root.AddComponent<Rigidbody>();
  auto& rootHits = root.AddComponent<TriggerCounter>();
  Object& body = World().CreateObject("body", &root);
  body.AddComponent<SphereCollider>();
  auto& bodyHits = body.AddComponent<TriggerCounter>();
  auto& item = Make<SphereCollider>("item", {0, 0, 0.5f}, 7);
  item.isTrigger = true;
  Step();
  EXPECT_EQ(bodyHits.entered.size(), 1u);
  EXPECT_EQ(rootHits.entered.size(), 1u);
}

TEST_F(Physics, TheAttachedBodyFollowsBodiesAndParentsComingAndGoing) {
  Object& holder = World().CreateObject("holder");
  Object& other = World().CreateObject("other");
  Object& child = World().CreateObject("child", &holder);
  auto& collider = child.AddComponent<SphereCollider>();
  // No Step runs in this test, so the lookup must be up to date directly after each component or
  // parent change.
  EXPECT_EQ(collider.AttachedRigidbody(), nullptr);
  auto& held = holder.AddComponent<Rigidbody>();
  EXPECT_EQ(collider.AttachedRigidbody(), &held);
  auto& elsewhere = other.AddComponent<Rigidbody>();
  child.GetTransform().SetParent(&other.GetTransform());
  EXPECT_EQ(collider.AttachedRigidbody(), &elsewhere);
  World().Destroy(elsewhere);
  EXPECT_EQ(collider.AttachedRigidbody(), nullptr) << "a body marked for destruction is gone already";
  auto& own = child.AddComponent<Rigidbody>();
  EXPECT_EQ(collider.AttachedRigidbody(), &own);
}

TEST_F(Physics, AHandlerThatDestroysTheOtherSideIsSafe) {
  auto& runner = Make<SphereCollider>("runner", {0, 0, 0});
  runner.GetObject().AddComponent<Rigidbody>();
  struct Collector : Component {
   protected:
    // The other object vanishes while the step is still handing out contacts, so the delivery must
    // not touch a collider that an earlier handler removed.
    void OnTriggerEnter(Collider& other) override { GetWorld().DestroyImmediate(other.GetObject()); }
  };
  runner.GetObject().AddComponent<Collector>();
  // The coins lie at z = 0, 0.1 and 0.2, all within the runner, so all three contacts belong to
  // the same step. The runner's collider is the one left.
  for (int i = 0; i < 3; ++i)
    Make<SphereCollider>("coin", {0, 0, 0.1f * static_cast<float>(i)}).isTrigger = true;
  Step();
  EXPECT_EQ(World().Physics().ColliderCount(), 1u);
}

TEST_F(Physics, OverlapSphereFiltersByLayerAndFillsTheCallersBuffer) {
  for (int i = 0; i < 10; ++i) {
    // Items stand at x = 0 to 9, even ones on layer 7 and odd ones on layer 8. A sphere of 4.1
    // reaches the item at 4 but not the one at 5, whose near side is at 4.75; that leaves 5 items,
    // 3 of them even.
    Make<SphereCollider>("item", {static_cast<float>(i), 0, 0}, i % 2 == 0 ? 7 : 8).radius = 0.25f;
  }
  std::array<Collider*, 16> buffer{};
  EXPECT_EQ(World().Physics().OverlapSphere({0, 0, 0}, 4.1f, buffer, LayerBit(7)), 3u);  // x = 0, 2, 4
  EXPECT_EQ(World().Physics().OverlapSphere({0, 0, 0}, 4.1f, buffer), 5u);
  // All ten items are in range here, so the result is the number written and not the number found.
  std::array<Collider*, 2> small{};
  EXPECT_EQ(World().Physics().OverlapSphere({0, 0, 0}, 100.0f, small), 2u) << "never past the buffer";
  EXPECT_EQ(World().Physics().OverlapSphere({0, 5, 0}, 1.0f, buffer), 0u);
}

TEST_F(Physics, RaycastsFindTheNearestHitByLayerAndAgainstOneCollider) {
  auto& near = Make<BoxCollider>("near", {0, 0, 5}, 7);
  auto& far = Make<SphereCollider>("far", {0, 0, 10}, 8);
  Make<CapsuleCollider>("ignored", {0, 0, 3}, 2);
  RaycastHit hit;
  const Ray forward{{0, 0, 0}, {0, 0, 1}};
  ASSERT_TRUE(World().Physics().Raycast(forward, hit, 100.0f));
  EXPECT_EQ(hit.collider, &near) << "layer 2 is not in the default ray cast layers";
  // The box is centred at 5 with a half size of 0.5, so its front face lies at 4.5, and the normal
  // points back along the ray.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  ASSERT_TRUE(World().Physics().Raycast(forward, hit, 100.0f, LayerBit(8)));
  EXPECT_EQ(hit.collider, &far);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
  // The face at 4.5 is beyond the limit of 4.
  EXPECT_FALSE(World().Physics().Raycast(forward, hit, 4.0f, LayerBit(7))) << "out of reach";
  // Asking a collider directly tests that collider alone, so the nearer box does not block the
  // ray.
  ASSERT_TRUE(far.Raycast(forward, hit, 100.0f));
  EXPECT_EQ(hit.collider, &far);
  EXPECT_FALSE(near.Raycast({{0, 5, 0}, {0, 0, 1}}, hit, 100.0f));
}

TEST(PhysicsShapes, PairTests) {
  // A sphere is a capsule whose two end points coincide, so both use the same fields and differ
  // from a box by kind.
  auto sphere = [](glm::vec3 c, float r) {
    WorldShape s;
    s.a = s.b = c;
    s.radius = r;
    return s;
  };
  auto capsule = [](glm::vec3 a, glm::vec3 b, float r) {
    WorldShape s;
    s.a = a;
    s.b = b;
    s.radius = r;
    return s;
  };
  // The half sizes are measured along the box's own axes, which the yaw turns about Y.
  auto box = [](glm::vec3 c, glm::vec3 half, float yawDegrees = 0.0f) {
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.center = c;
    s.half = half;
    s.axes = glm::mat3_cast(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    return s;
  };
  struct Case {
    const char* name;
    WorldShape s;
    WorldShape t;
    bool overlap;
  };
  // The distances are close to the limit on purpose. The sphere at (1.4, 1.4) is 0.57 from the
  // corner at (1, 1), more than its radius of 0.5, although it overlaps on each axis taken alone.
  // A box turned by 45 degrees reaches 1.414 along x instead of 1: the sphere starting at 1.4
  // touches it, and two boxes 2.3 apart meet because 1 + 1.414 = 2.414.
  const Case cases[] = {
      {"spheres touching", sphere({0, 0, 0}, 1), sphere({1.99f, 0, 0}, 1), true},
      {"spheres apart", sphere({0, 0, 0}, 1), sphere({2.01f, 0, 0}, 1), false},
      {"capsule side vs sphere", capsule({0, -1, 0}, {0, 1, 0}, 0.5f), sphere({0.9f, 0.5f, 0}, 0.5f), true},
      {"capsule end vs sphere", capsule({0, -1, 0}, {0, 1, 0}, 0.5f), sphere({0, 2.1f, 0}, 0.5f), false},
      {"sphere at a box face", sphere({1.4f, 0, 0}, 0.5f), box({0, 0, 0}, {1, 1, 1}), true},
      {"sphere near a box corner", sphere({1.4f, 1.4f, 0}, 0.5f), box({0, 0, 0}, {1, 1, 1}), false},
      {"sphere beside a turned box", sphere({1.6f, 0, 0}, 0.2f), box({0, 0, 0}, {1, 1, 1}, 45), true},
      {"capsule through a box", capsule({-5, 0, 0}, {5, 0, 0}, 0.1f), box({0, 0, 0}, {0.5f, 0.5f, 0.5f}),
       true},
      {"boxes apart", box({0, 0, 0}, {1, 1, 1}), box({2.5f, 0, 0}, {1, 1, 1}), false},
      {"turned box reaches", box({0, 0, 0}, {1, 1, 1}), box({2.3f, 0, 0}, {1, 1, 1}, 45), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShapesOverlap(c.s, c.t), c.overlap) << c.name;
    // The answer must not depend on argument order, which matters most for pairs of different
    // kinds.
    EXPECT_EQ(ShapesOverlap(c.t, c.s), c.overlap) << c.name << " (swapped)";
  }
}

}  // namespace
}  // namespace vowline::engine

namespace vowline::engine {
namespace {

TEST(PhysicsTypes, CollidersAreNamedWithTheirInheritedFields) {
  // The lookup by name finds these types once they are registered.
  RegisterPhysicsTypes();
  const ComponentType* box = ReflectionRegistry::FindComponent("BoxCollider");
  ASSERT_NE(box, nullptr);
  for (const char* field : {"size", "center", "isTrigger"})
    EXPECT_NE(box->FindField(field), nullptr) << field;
  EXPECT_NE(ReflectionRegistry::FindComponent("Rigidbody"), nullptr);
}

}  // namespace
}  // namespace vowline::engine
