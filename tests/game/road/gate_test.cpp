/*
 * Checks what a group of gates does when it is set up, passed or destroyed. JSON built in code is
 * instantiated into the test world, and the group's Create then makes one gate of the pair good
 * and the other bad and gives them the door, icon and text of the current theme. The theme comes
 * from the game manager, so the tests make that first and call Create only afterwards. For
 * passing, a body with a trigger listener is moved into the gates, the listener calls Pass, and
 * the gate's event reaches the group, which reports the gate and switches itself off.
 */
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/road/gate_base.h"
#include "game/road/gate_group_base.h"
#include "game/road/generic_gate.h"
#include "platform/engine/collider.h"
#include "platform/engine/random.h"
#include "platform/engine/render/texture.h"
#include "tests/game/road/road_fixtures_items.h"

namespace vowline::game::roadtest {
namespace {

Json Named(const std::string& name) { return {{"name", name}}; }

// A gate two units wide with a door for Classic and Beach and an icon only for Beach cakes.
Json Gate(const std::string& name, int id, float x, bool isGood = true) {
  Json doors = Json::array();
  Json doorObjects = Json::array();
  for (const char* theme : {"Classic", "Beach"}) {
    // The mesh paths and the child objects are built from the same two names, so
    // "#Doors/BeachGood" finds the child BeachGood under Doors. Renaming one side alone would
    // break the reference.
    const std::string good = std::string(theme) + "Good";
    const std::string bad = std::string(theme) + "Bad";
    doors.push_back(
        {{"doorType", theme}, {"goodDoorMesh", "#Doors/" + good}, {"badDoorMesh", "#Doors/" + bad}});
    doorObjects.push_back(Named(good));
    doorObjects.push_back(Named(bad));
  }
  Json icons = {{{"doorType", "Beach"}, {"groupType", "Cake"}, {"name", "CAKE"}, {"icon", "White"}}};
  Json fields = {{"_id", id},         {"_isGood", isGood}, {"doorVisiuals", doors}, {"iconVisiuals", icons},
                 {"sprite", "#Icon"}, {"text", "#Label"}};
  // GatePasser ignores objects on layers other than 8, so the layer here and the number there must
  // change together. The trigger is 0.5 deep, reaching 0.25 to each side of the gate's own z.
  return {{"name", name},
          {"layer", 8},
          {"position", {x, 0, 0}},
          {"components",
           {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {2, 3, 0.5}}}}},
            {{"type", "GenericGate"}, {"fields", fields}}}},
          {"children",
           {{{"name", "Doors"}, {"children", doorObjects}},
            {{"name", "Icon"}, {"components", {{{"type", "SpriteRenderer"}}}}},
            {{"name", "Label"}, {"components", {{{"type", "TextLabel"}, {"fields", {{"text", "keep"}}}}}}}}}};
}

// The gates stand at minus and plus halfSpacing and are two units wide. With 2 they cover -3 to -1
// and 1 to 3, leaving a gap; with 0.5 they cover -1.5 to 0.5 and -0.5 to 1.5, so they overlap
// between -0.5 and 0.5.
Json Group(float halfSpacing, bool spare = false) {
  Json gates = {"#Left", "#Right"};
  Json children = {Gate("Left", 1, -halfSpacing), Gate("Right", 2, halfSpacing)};
  if (spare) {
    gates.push_back("#Spare");
    // The spare starts bad while the pair starts good, so a test can tell that Create left its
    // value alone.
    children.push_back(Gate("Spare", 3, 3 * halfSpacing, false));
  }
  return {{"name", "Group"},
          {"components",
           {{{"type", "GateGroupBase"}, {"fields", {{"gates", gates}, {"doorsGroupType", "Cake"}}}}}},
          {"children", children}};
}

// Passes every gate the body enters, as the character's collision detector does.
class GatePasser : public engine::Component {
 public:
  // Kept in the order of entry; the first element is the gate the group is expected to report.
  std::vector<GateBase*> passed;

 protected:
  void OnTriggerEnter(engine::Collider& other) override {
    if (other.GetObject().Layer() != 8) return;
    if (auto* gate = other.GetObject().GetComponent<GateBase>()) {
      passed.push_back(gate);
      gate->Pass();
    }
  }
};

class GateTest : public RoadItemsTest {
 protected:
  // Only builds the objects. The caller still has to call Create, which lets a test change icons
  // or textures beforehand.
  GateGroupBase& MakeGroup(float halfSpacing = 2.0f, bool spare = false) {
    return *Build(Group(halfSpacing, spare)).GetComponent<GateGroupBase>();
  }
  // The cast holds because the templates here put a GenericGate on each gate object.
  static GenericGate& GateAt(GateGroupBase& group, std::size_t i) {
    return static_cast<GenericGate&>(*group.gates.at(i));
  }
  // Reads the door's own switch, so the answer doesn't depend on whether its parents are active.
  // The name must be one of the children under Doors, since the result of Find is used unchecked.
  static bool Shown(GenericGate& gate, const char* door) {
    return gate.GetObject().Find(std::string("Doors/") + door)->ActiveSelf();
  }
};

TEST_F(GateTest, CreateSetsEveryGateUpInTheThemesLookForTheGroupsKind) {
  MakeGameManager(GameTheme::Beach);
  GateGroupBase& group = MakeGroup(2.0f, true);
  ASSERT_EQ(log.Count(engine::LogSeverity::Error), 0u);
  const auto goodIcon = engine::Texture::Solid(1, 1, 0x00ff00ffu, "good");
  const auto badIcon = engine::Texture::Solid(1, 1, 0xff0000ffu, "bad");
  for (const auto& gate : group.gates) {
    auto& generic = static_cast<GenericGate&>(*gate);
    EXPECT_EQ(generic.iconVisiuals.at(0).icon, engine::Texture::White());  // "White" in the template
    // Create picks the texture, so both must be in place before it runs. Two different textures
    // let the sprite check below tell a good gate from a bad one.
    generic.iconVisiuals[0].icon = goodIcon;
    generic.iconVisiuals[0].badIcon = badIcon;
  }
  group.Create();

  // The draw isn't seeded in this test, so it only requires that the two differ, not which one is
  // good.
  EXPECT_NE(GateAt(group, 0).IsGood(), GateAt(group, 1).IsGood());
  EXPECT_FALSE(GateAt(group, 2).IsGood());  // gates past the pair keep their own value
  for (const auto& ref : group.gates) {
    auto& gate = static_cast<GenericGate&>(*ref);
    SCOPED_TRACE(gate.GetObject().Name());
    const bool good = gate.IsGood();
    EXPECT_EQ(gate.GetGroupType(), GroupType::Cake);
    EXPECT_EQ(gate.GetGateType(), GameTheme::Beach);
    EXPECT_FALSE(Shown(gate, "ClassicGood"));
    EXPECT_FALSE(Shown(gate, "ClassicBad"));
    EXPECT_EQ(Shown(gate, "BeachGood"), good);
    EXPECT_EQ(Shown(gate, "BeachBad"), !good);
    EXPECT_EQ(gate.sprite->texture, good ? goodIcon : badIcon);
    EXPECT_EQ(gate.text->text, "CAKE");
  }
}

TEST_F(GateTest, AThemeWithoutAnIconEntryStillShowsItsDoor) {
  MakeGameManager(GameTheme::Classic);
  GateGroupBase& group = MakeGroup();
  const auto before = engine::Texture::Solid(1, 1, 0x123456ffu);
  // A texture of its own marks the sprite, so any overwriting by Create would show up below.
  for (const auto& gate : group.gates) static_cast<GenericGate&>(*gate).sprite->texture = before;
  group.Create();
  for (const auto& ref : group.gates) {
    auto& gate = static_cast<GenericGate&>(*ref);
    EXPECT_EQ(Shown(gate, "ClassicGood"), gate.IsGood());
    EXPECT_EQ(Shown(gate, "ClassicBad"), !gate.IsGood());
    EXPECT_FALSE(Shown(gate, "BeachGood"));
    EXPECT_FALSE(Shown(gate, "BeachBad"));
    EXPECT_EQ(gate.sprite->texture, before);
    EXPECT_EQ(gate.text->text, "keep");
  }
}

// Range(0, 100) gives whole numbers from 0 to 99 and the gate is good above 50, which leaves the
// 49 values 51 to 99.
TEST_F(GateTest, TheFirstGateIsGoodInFortyNineDrawsOfAHundred) {
  constexpr int kDraws = 20000;
  MakeGameManager(GameTheme::Classic);
  GateGroupBase& group = MakeGroup();
  GateBase& first = *group.gates[0];
  GateBase& second = *group.gates[1];
  engine::Random::Seed(2024);
  std::array<bool, 100> seen{};
  int firstGood = 0;
  for (int i = 0; i < kDraws; ++i) {
    // Replay the group's draw, so every value, the boundary 50/51 included, is checked exactly.
    const engine::Random::State state = engine::Random::GetState();
    const int a = engine::Random::Range(0, 100);
    // Putting the state back makes Create draw the same number as the line above. This works only
    // while that draw is the first one Create makes and uses the same range.
    engine::Random::SetState(state);
    group.Create();
    ASSERT_EQ(first.IsGood(), a > 50) << "draw " << a;
    ASSERT_NE(first.IsGood(), second.IsGood()) << "draw " << a;
    seen[static_cast<std::size_t>(a)] = true;
    firstGood += first.IsGood() ? 1 : 0;
  }
  for (int a = 0; a < 100; ++a) EXPECT_TRUE(seen[static_cast<std::size_t>(a)]) << a;
  // The spread of a binomial count: the square root of 20000 * 0.49 * 0.51 is about 70.7, so the
  // count may lie about 283 to either side of 9800.
  const double sigma = std::sqrt(kDraws * 0.49 * 0.51);
  EXPECT_NEAR(firstGood, kDraws * 0.49, 4 * sigma);
  // Made again and again, the group still listens to each gate once.
  EXPECT_EQ(first.OnPassed.SubscriberCount(), 1u);
}

TEST_F(GateTest, PassingAGateRemovesTheWholeGroupInTheSameFrame) {
  struct Case {
    const char* name;
    float halfSpacing;
    float bodyX;
  };
  // Overlapping gates let one body touch both in one step; the group still reports once.
  const Case cases[] = {{"left gate", 2.0f, -2.0f}, {"right gate", 2.0f, 2.0f}, {"both at once", 0.5f, 0.0f}};
  MakeGameManager(GameTheme::Classic);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GateGroupBase& group = MakeGroup(c.halfSpacing);
    group.Create();
    std::vector<GateBase*> reported;
    group.OnPassed.Subscribe([&](GateBase& gate) { reported.push_back(&gate); });

    engine::Object& body = World().CreateObject("Body");
    // At z = -5 a sphere of radius 0.3 is far from the gates, so the first step must pass nothing
    // and the later move counts as an entry.
    body.GetTransform().SetPosition({c.bodyX, 0, -5});
    body.AddComponent<engine::Rigidbody>();
    body.AddComponent<engine::SphereCollider>().radius = 0.3f;
    auto& passer = body.AddComponent<GatePasser>();
    Step();
    ASSERT_TRUE(passer.passed.empty());

    body.GetTransform().SetPosition({c.bodyX, 0, 0});
    Step();
    ASSERT_FALSE(passer.passed.empty());
    // In the overlapping case the body may have entered two gates, yet the group must report just
    // the first.
    EXPECT_EQ(reported, std::vector<GateBase*>{passer.passed.front()});
    EXPECT_FALSE(group.GetObject().ActiveSelf());
    // The gates are hidden through their parent, so the check looks at the whole hierarchy and not
    // at each gate's own switch.
    for (const auto& gate : group.gates) EXPECT_FALSE(gate->GetObject().ActiveInHierarchy());

    // Walking on through where the gates stood reports nothing more.
    body.GetTransform().SetPosition({c.bodyX, 0, 0.2f});
    // At z = 0.2 the sphere still reaches into the gates' depth, so active gates would be touched
    // here.
    Step(3);
    EXPECT_EQ(reported.size(), 1u);
    World().DestroyImmediate(body);
    World().DestroyImmediate(group.GetObject());
  }
}

TEST_F(GateTest, ADestroyedGroupStopsListeningToItsGates) {
  MakeGameManager(GameTheme::Classic);
  GateGroupBase& group = MakeGroup();
  group.Create();
  GateBase& gate = *group.gates[0];
  ASSERT_EQ(gate.OnPassed.SubscriberCount(), 1u);
  std::vector<GateBase*> heard;
  // A second listener shows that destroying the group removes the group's own subscription and no
  // other: the count goes from two back to one.
  gate.OnPassed.Subscribe([&](GateBase& g) { heard.push_back(&g); });

  // Destroys the component alone. The object and its gates stay, which is why the gate can still
  // be passed and remains active.
  World().DestroyImmediate(group);
  EXPECT_EQ(gate.OnPassed.SubscriberCount(), 1u);
  gate.Pass();
  EXPECT_EQ(heard, std::vector<GateBase*>{&gate});
  EXPECT_TRUE(gate.GetObject().ActiveInHierarchy());
}

TEST_F(GateTest, AGroupShortOfGatesSaysSoAndSetsUpWhatItHas) {
  MakeGameManager(GameTheme::Beach);
  Json one = Group(2.0f);
  // Both gate objects stay in the template; only the group's list is cut to one.
  one["components"][0]["fields"]["gates"] = {"#Left"};
  GateGroupBase& group = *Build(one).GetComponent<GateGroupBase>();
  group.Create();
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "needs two gates"));
  EXPECT_EQ(group.gates[0]->GetGateType(), GameTheme::Beach);

  group.gates.clear();
  group.Create();  // nothing to set up, nothing to crash on
}

}  // namespace
}  // namespace vowline::game::roadtest
