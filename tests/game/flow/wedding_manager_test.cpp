#include "game/flow/wedding_manager.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "game/flow/finish_controller.h"
#include "game/flow/level.h"
#include "game/flow/level_manager.h"
#include "game/flow/platform_accessories.h"
#include "game/flow/runtime_level_creator.h"
#include "platform/engine/alloc_stats.h"
#include "platform/engine/reflection.h"
#include "platform/engine/template.h"
#include "platform/engine/world.h"
#include "platform/spline/spline_path.h"
#include "platform/tween/tween_runner.h"
#include "tests/game/flow/level_test_support.h"
#include "tests/support/test_world.h"

namespace vowline::game::leveltest {
namespace {

using Theme = GameManager::GameTheme;

// One look of a prop or a platform; all start switched off but the one that a previous level would
// have left on, so a selection has to switch both ways.
Json Look(const std::string& name, const std::string& theme, bool good, bool active) {
  return {{"name", name},
          {"active", active},
          {"components",
           {{{"type", "PlatformAccessoriesType"}, {"fields", {{"gateType", theme}, {"isGood", good}}}}}}};
}

Json Looks() {
  return {Look("ClassicGood", "Classic", true, false), Look("ClassicBad", "Classic", false, true),
          Look("BeachBad", "Beach", false, false)};
}

Json Platform(const std::string& name, const std::string& group, bool active = true) {
  return {{"name", name},
          {"active", active},
          {"components", {{{"type", "PlatformGroupType"}, {"fields", {{"groupType", group}}}}}},
          {"children", Looks()}};
}

engine::Asset<engine::Template> Prop(const std::string& name) {
  return {"Templates/Wedding/" + name,
          std::make_shared<const engine::Template>(name, Json{{"name", name}, {"children", Looks()}})};
}

// Which looks below `root` are switched on (their own flag), by name.
std::vector<std::string> OpenLooks(engine::Object& root) {
  std::vector<PlatformAccessoriesType*> looks;
  root.GetComponentsInChildren<PlatformAccessoriesType>(looks, true);
  std::vector<std::string> open;
  for (PlatformAccessoriesType* look : looks) {
    if (dynamic_cast<PlatformGroupType*>(look) == nullptr && look->GetObject().ActiveSelf())
      open.push_back(look->GetObject().Name());
  }
  return open;
}

class WeddingManagerTest : public testing::WorldTest {
 protected:
  WeddingManagerTest() : runner(std::make_unique<tween::TweenRunner>(World())) {
    RegisterTypes();
    // The manager carries two flower platforms (only the first counts), a cake platform and an
    // inactive chair platform, which is gathered all the same.
    const engine::Template managerTemplate(
        "WeddingManager", {{"name", "WeddingManager"},
                           {"components", {{{"type", "WeddingManager"}}}},
                           {"children",
                            {Platform("Flowers", "Flower"), Platform("Cake", "Cake"),
                             Platform("MoreFlowers", "Flower"), Platform("Chairs", "Chair", false)}}});
    wedding = World().Instantiate(managerTemplate)->GetComponent<WeddingManager>();
    wedding->flowerTemplate = Prop("Flower");
    wedding->chairTemplate = Prop("Chair");
    wedding->DecorationsTemplate = Prop("Decoration");
    const engine::Template finishTemplate(
        "Finish", {{"name", "Finish"},
                   {"components", {{{"type", "FinishController"}}}},
                   {"children", {Platform("Cake", "Cake", false), Platform("Flowers", "Flower")}}});
    finish = World().Instantiate(finishTemplate)->GetComponent<FinishController>();
  }
  void TearDown() override {
    runner.reset();
    WorldTest::TearDown();
  }

  StageBase& Stage(const std::vector<glm::vec3>& points) {
    engine::Object& object = World().CreateObject("WeddingStage");
    auto& path = object.AddComponent<spline::SplinePath>();
    for (const glm::vec3& p : points) path.points.push_back({p});
    path.Rebuild();
    // After the path, so the piece finds it when it wakes.
    return object.AddComponent<StageBase>();
  }

  // A wedding road of length 10 that starts at (2, 0, 5) along +X and turns to +Z after 4 units.
  void InitBentRoad() {
    wedding->InitWeddingManager({Stage({{2, 0, 5}, {6, 0, 5}}), Stage({{6, 0, 5}, {6, 0, 11}})}, finish);
  }

  std::vector<glm::vec3> Positions(std::size_t from = 0) const {
    std::vector<glm::vec3> out;
    for (std::size_t i = from; i < wedding->activeProps.size(); ++i)
      out.push_back(wedding->activeProps[i]->GetTransform().Position());
    return out;
  }

  static void ExpectPositions(const std::vector<glm::vec3>& actual, const std::vector<glm::vec3>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_TRUE(Near(actual[i], expected[i])) << "prop " << i;
  }

  std::unique_ptr<tween::TweenRunner> runner;
  WeddingManager* wedding = nullptr;
  FinishController* finish = nullptr;
};

TEST_F(WeddingManagerTest, InitStandsAtTheWeddingRoadsStartFacingAlongIt) {
  InitBentRoad();
  EXPECT_TRUE(Near(wedding->GetTransform().Position(), {2, 0, 5}));
  EXPECT_TRUE(Near(wedding->GetTransform().Forward(), {1, 0, 0}));
  EXPECT_NEAR(wedding->GetWeddingRoadDisance(), 10.0f, 1e-3f);
  EXPECT_EQ(wedding->finish.Get(), finish);
  EXPECT_EQ(wedding->weddingStages.size(), 2u);
}

TEST_F(WeddingManagerTest, RowsOnAWeddingRoadOfLengthTen) {
  InitBentRoad();
  // Forward is +X and right is -Z: left props stand at larger z. The rows keep straight on while
  // the road turns.
  std::vector<glm::vec3> flowers;
  for (const float d : {0.5f, 2.5f, 4.5f, 6.5f, 8.5f}) {
    flowers.push_back({2 + d, 0.2f, 5 + 3.5f});
    flowers.push_back({2 + d, 0.2f, 5 - 3.5f});
  }
  // 3.5 + 2 + 1.5 x 5 = 13 to each side, at 2.5 and at 19.5 (below 10 + 10).
  const std::vector<glm::vec3> decorations = {{4.5f, 0, 18}, {4.5f, 0, -8}, {21.5f, 0, 18}, {21.5f, 0, -8}};
  struct Case {
    GroupType kind;
    std::vector<glm::vec3> places;
  };
  for (const Case& c :
       {Case{GroupType::Flower, flowers}, Case{GroupType::Chair, {}}, Case{GroupType::Theme, decorations}}) {
    const std::size_t before = wedding->activeProps.size();
    wedding->GatePassed(c.kind, Theme::Classic, true);
    Step(60);  // every prop has dropped into place
    SCOPED_TRACE(static_cast<int>(c.kind));
    ExpectPositions(Positions(before), c.places);
    for (std::size_t i = before; i < wedding->activeProps.size(); ++i) {
      engine::Object& prop = *wedding->activeProps[i];
      EXPECT_EQ(prop.Parent(), &wedding->GetObject());
      EXPECT_TRUE(prop.ActiveSelf());
      // No rotation in the world, although the manager is turned.
      EXPECT_NEAR(std::abs(glm::dot(prop.GetTransform().Rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
      EXPECT_EQ(OpenLooks(prop), std::vector<std::string>{"ClassicGood"});
    }
  }
}

TEST_F(WeddingManagerTest, ChairRowsRightRowFirstAndNoneWithoutChairs) {
  // Length 22: rows at 10.5, 15.5 and 20.5 (below 21).
  wedding->InitWeddingManager({Stage({{0, 0, 0}, {0, 0, 22}})}, finish);
  wedding->CreateChairs(Theme::Beach, false);
  std::vector<glm::vec3> chairs;
  for (const float d : {10.5f, 15.5f, 20.5f}) {
    for (const float side : {1.0f, -1.0f}) {
      for (int k = 0; k < 4; ++k) chairs.push_back({side * (5.5f + 1.5f * static_cast<float>(k)), 0, d});
    }
  }
  Step(60);
  ExpectPositions(Positions(), chairs);
  EXPECT_EQ(OpenLooks(*wedding->activeProps.front()), std::vector<std::string>{"BeachBad"});

  wedding->chairCount = 0;
  wedding->CreateChairs(Theme::Beach, false);
  EXPECT_EQ(wedding->activeProps.size(), chairs.size());
}

TEST_F(WeddingManagerTest, ACakeGateOnlySwitchesPlatformLooks) {
  InitBentRoad();
  wedding->GatePassed(GroupType::Cake, Theme::Beach, false);
  EXPECT_TRUE(wedding->activeProps.empty());
  EXPECT_EQ(OpenLooks(*wedding->GetObject().Find("Cake")), std::vector<std::string>{"BeachBad"});
  EXPECT_EQ(OpenLooks(*finish->GetObject().Find("Cake")), std::vector<std::string>{"BeachBad"});
  // The other platforms keep what they showed: the manager's were switched off by the new level,
  // the finish piece's are as it came.
  EXPECT_TRUE(OpenLooks(*wedding->GetObject().Find("Flowers")).empty());
  EXPECT_EQ(OpenLooks(*finish->GetObject().Find("Flowers")), std::vector<std::string>{"ClassicBad"});
}

TEST_F(WeddingManagerTest, PlatformSelectionTakesTheFirstPlatformOfTheKindInactiveOnesIncluded) {
  // Inactive platforms were gathered too.
  EXPECT_EQ(wedding->groups.size(), 4u);
  EXPECT_EQ(finish->groups.size(), 2u);

  wedding->OpenPlatformAccessories(GroupType::Flower, Theme::Classic, true);
  EXPECT_EQ(OpenLooks(*wedding->GetObject().Find("Flowers")), std::vector<std::string>{"ClassicGood"});
  EXPECT_EQ(OpenLooks(*wedding->GetObject().Find("MoreFlowers")), std::vector<std::string>{"ClassicBad"});
  wedding->OpenPlatformAccessories(GroupType::Chair, Theme::Beach, false);
  EXPECT_EQ(OpenLooks(*wedding->GetObject().Find("Chairs")), std::vector<std::string>{"BeachBad"});

  finish->OpenPlatformAccessories(GroupType::Cake, Theme::Classic, true);
  engine::Object& cake = *finish->GetObject().Find("Cake");
  EXPECT_EQ(OpenLooks(cake), std::vector<std::string>{"ClassicGood"});
  // A platform is never switched itself.
  EXPECT_FALSE(cake.ActiveSelf());
  EXPECT_TRUE(wedding->GetObject().Find("Flowers")->ActiveSelf());

  // No platform of the kind: nothing changes.
  finish->OpenPlatformAccessories(GroupType::Theme, Theme::Beach, false);
  EXPECT_EQ(OpenLooks(finish->GetObject()), (std::vector<std::string>{"ClassicGood", "ClassicBad"}));
  // No look of that theme and quality: every look of the platform goes off.
  finish->OpenPlatformAccessories(GroupType::Flower, Theme::Christmas, true);
  EXPECT_TRUE(OpenLooks(*finish->GetObject().Find("Flowers")).empty());
}

TEST_F(WeddingManagerTest, TwoGatesOfOneKindMakeTwoSetsWithTheirOwnLooks) {
  InitBentRoad();
  wedding->GatePassed(GroupType::Theme, Theme::Classic, true);
  wedding->GatePassed(GroupType::Theme, Theme::Beach, false);
  Step(60);
  ASSERT_EQ(wedding->activeProps.size(), 8u);
  const std::vector<glm::vec3> all = Positions();
  ExpectPositions(Positions(4), {all.begin(), all.begin() + 4});
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(OpenLooks(*wedding->activeProps[i]),
              std::vector<std::string>{i < 4 ? "ClassicGood" : "BeachBad"});
  }
}

TEST_F(WeddingManagerTest, PropsDropInByPairsFromTheFirstOneLevelWithTheCharacter) {
  // Flowers at z = 0.5, 2.5, ... 8.5, two at each, from index 0.
  struct Case {
    bool character;
    float characterZ;
    std::size_t start;
  };
  for (const Case c : {Case{false, 0, 0}, Case{true, 3.0f, 4}, Case{true, 2.5f, 2}, Case{true, 100.0f, 0}}) {
    SCOPED_TRACE(c.characterZ);
    engine::Object* character = nullptr;
    if (c.character) {
      character = &World().CreateObject("Man");
      character->AddComponent<RecordingSlot>();
      character->GetTransform().SetPosition({0, 0, c.characterZ});
    }
    wedding->InitWeddingManager({Stage({{0, 0, 0}, {0, 0, 10}})}, finish);
    Step();  // the previous case's props go
    wedding->CreateFlowers(Theme::Classic, true);
    const auto& props = wedding->activeProps;
    ASSERT_EQ(props.size(), 10u);
    const auto placed = [&](std::size_t i) { return 0.2f + (i < c.start ? 0.0f : 2.5f); };
    // Behind the character: there at once. The first pair: lifted, falling from this frame on.
    for (std::size_t i = 0; i < c.start + 2; ++i) {
      EXPECT_TRUE(props[i]->ActiveSelf()) << i;
      EXPECT_NEAR(props[i]->GetTransform().Position().y, placed(i), 1e-4f) << i;
    }
    for (std::size_t i = c.start + 2; i < props.size(); ++i) EXPECT_FALSE(props[i]->ActiveSelf()) << i;
    // 0.025 s later (two frames of 1/60 s) the next pair shows. Every case leaves at least three
    // pairs from its start.
    Step();
    EXPECT_FALSE(props[c.start + 2]->ActiveSelf());
    Step();
    EXPECT_TRUE(props[c.start + 2]->ActiveSelf());
    EXPECT_TRUE(props[c.start + 3]->ActiveSelf());
    EXPECT_FALSE(props[c.start + 4]->ActiveSelf());
    Step(60);
    for (std::size_t i = 0; i < props.size(); ++i) {
      EXPECT_TRUE(props[i]->ActiveSelf()) << i;
      EXPECT_NEAR(props[i]->GetTransform().Position().y, 0.2f, 1e-4f) << i;
    }
    if (character) World().DestroyImmediate(*character);
  }
}

TEST_F(WeddingManagerTest, ReInitialisingTakesThePropsBackAndClearsThePlatformLooks) {
  InitBentRoad();
  wedding->GatePassed(GroupType::Flower, Theme::Classic, true);
  wedding->GatePassed(GroupType::Cake, Theme::Beach, false);
  std::vector<engine::Ref<engine::Object>> props = wedding->activeProps;
  ASSERT_EQ(props.size(), 10u);

  // A new level, while the props are still dropping in: they are hidden and stay still.
  wedding->InitWeddingManager({Stage({{10, 0, 0}, {10, 0, -20}})}, finish);
  EXPECT_TRUE(wedding->activeProps.empty());
  for (const char* platform : {"Flowers", "Cake", "MoreFlowers", "Chairs"})
    EXPECT_TRUE(OpenLooks(*wedding->GetObject().Find(platform)).empty()) << platform;
  EXPECT_TRUE(Near(wedding->GetTransform().Forward(), {0, 0, -1}));
  std::vector<float> heights;
  for (const auto& prop : props) heights.push_back(prop->GetTransform().Position().y);
  Step(60);
  for (std::size_t i = 0; i < props.size(); ++i) {
    ASSERT_TRUE(props[i]);
    EXPECT_FALSE(props[i]->ActiveSelf());
    EXPECT_EQ(props[i]->GetTransform().Position().y, heights[i]) << "no drop moves a hidden prop";
  }
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);

  // The next level's rows start from its own road, and its first gate of a kind makes no prop: the
  // build made them, the old ones among them.
  const std::size_t objects = World().ObjectCount();
  wedding->GatePassed(GroupType::Flower, Theme::Classic, true);
  EXPECT_EQ(World().ObjectCount(), objects);
  ASSERT_EQ(wedding->activeProps.size(), 20u);
  for (const auto& prop : props)
    EXPECT_NE(std::find(wedding->activeProps.begin(), wedding->activeProps.end(), prop),
              wedding->activeProps.end());
  Step(60);
  EXPECT_TRUE(Near(Positions().front(), {10 + 3.5f, 0.2f, -0.5f}));
  for (const auto& prop : wedding->activeProps) {
    EXPECT_TRUE(prop->ActiveSelf());
    EXPECT_EQ(OpenLooks(*prop), std::vector<std::string>{"ClassicGood"});
  }
}

TEST_F(WeddingManagerTest, TheNextLevelsGatePassesAndTheirDropsAllocateNothing) {
  const auto passEveryKind = [&] {
    for (const GroupType kind : {GroupType::Flower, GroupType::Chair, GroupType::Theme, GroupType::Cake})
      wedding->GatePassed(kind, Theme::Classic, true);
    Step(60);
  };
  // The first level shows every prop once: the world starts their components then, which is its
  // own growth, not the manager's.
  wedding->InitWeddingManager({Stage({{0, 0, 0}, {0, 0, 22}})}, finish);
  passEveryKind();
  wedding->InitWeddingManager({Stage({{5, 0, 0}, {5, 0, 22}})}, finish);
  Step();  // the tween records made ahead come free
  const std::uint64_t before = engine::HeapAllocationCount();
  passEveryKind();
  EXPECT_EQ(engine::HeapAllocationCount(), before);
  // 11 flower rows, 3 chair rows of 4 a side, 2 decoration rows, every prop dropped in.
  ASSERT_EQ(wedding->activeProps.size(), 22u + 24u + 4u);
  for (const auto& prop : wedding->activeProps) {
    EXPECT_TRUE(prop->ActiveSelf());
    EXPECT_EQ(OpenLooks(*prop), std::vector<std::string>{"ClassicGood"});
  }
}

TEST_F(WeddingManagerTest, WithoutAWeddingRoadOrATemplateOnlyThePlatformsChange) {
  wedding->GatePassed(GroupType::Flower, Theme::Classic, true);
  EXPECT_TRUE(wedding->activeProps.empty());
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning, "no wedding road"));
  EXPECT_EQ(OpenLooks(*wedding->GetObject().Find("Flowers")), std::vector<std::string>{"ClassicGood"});

  InitBentRoad();
  wedding->DecorationsTemplate = {};
  wedding->GatePassed(GroupType::Theme, Theme::Classic, true);
  EXPECT_TRUE(wedding->activeProps.empty());
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning, "DecorationsTemplate"));
}

// A gate as a character reports it.
class FakeGate : public IGate {
 public:
  explicit FakeGate(GroupType group) : _group(group) {}
  void Initialize(GroupType, Theme) override {}
  void Pass() override {}
  int ID() const override { return 7; }
  bool IsGood() const override { return true; }
  Theme GetGateType() const override { return Theme::Classic; }
  GroupType GetGroupType() const override { return _group; }

 private:
  GroupType _group;
};

// The level system on the small test content, with a wedding manager wired to it and its creator.
class WeddingLevelTest : public testing::WorldTest {
 protected:
  WeddingLevelTest()
      : content(data.Path() / "content"), runner(std::make_unique<tween::TweenRunner>(World())) {
    RegisterTypes();
    engine::ReflectionRegistry::RegisterComponent<RecordingSlot>("RecordingSlot");
    const auto root = data.Path() / "content";
    WriteMiniContent(root, {{"One", LevelJson(41, "A", "A", "W")}});
    WriteJson(root, "Characters/Character",
              {{"name", "Character"}, {"components", {{{"type", "RecordingSlot"}}}}});
    WriteJson(root, "PlayerInfos",
              {{"stageSaveInfos",
                {{{"id", "0"}, {"path", "Characters/Character"}},
                 {{"id", "1"}, {"path", "Characters/Character"}}}}});
    manager = World()
                  .Instantiate(*engine::Resources::LoadTemplate("Templates/LevelSystem"))
                  ->GetComponent<LevelManager>();
    wedding = &World().CreateObject("WeddingManager").AddComponent<WeddingManager>();
    wedding->flowerTemplate = Prop("Flower");
    manager->weddingManager = wedding;
    manager->runtimeLevelCreator->weddingManager = wedding;
  }
  void TearDown() override {
    runner.reset();
    WorldTest::TearDown();
  }

  ContentRoot content;
  std::unique_ptr<tween::TweenRunner> runner;
  LevelManager* manager = nullptr;
  WeddingManager* wedding = nullptr;
};

TEST_F(WeddingLevelTest, OnlyTheManSlotsGatesDressTheWedding) {
  manager->PrepareCurrentLevel();
  Level* level = manager->activeLevel.Get();
  ASSERT_NE(level, nullptr);
  // The creator handed the new level's wedding road over.
  EXPECT_EQ(wedding->finish.Get(), level->finishController.Get());
  ASSERT_EQ(wedding->weddingStages.size(), 1u);
  EXPECT_EQ(wedding->weddingStages[0].Get(), level->weddingStages[0].Get());
  EXPECT_TRUE(
      Near(wedding->GetTransform().Position(), level->weddingStages[0]->RoadSpline()->EvaluatePosition(0)));

  // The wedding road W is 20 long: flowers at 0.5 ... 18.5 on both edges.
  FakeGate gate(GroupType::Flower);
  manager->girlManager->OnPassedFromGate.Raise(gate);
  EXPECT_TRUE(wedding->activeProps.empty());
  PlayerSlot* oldMan = manager->manManager.Get();
  oldMan->OnPassedFromGate.Raise(gate);
  EXPECT_EQ(wedding->activeProps.size(), 20u);

  // The next level: the old man's gates no longer count, and his props are gone.
  manager->PrepareCurrentLevel();
  EXPECT_TRUE(wedding->activeProps.empty());
  oldMan->OnPassedFromGate.Raise(gate);
  EXPECT_TRUE(wedding->activeProps.empty());
  Step();
  manager->manManager->OnPassedFromGate.Raise(gate);
  EXPECT_EQ(wedding->activeProps.size(), 20u);
}

}  // namespace
}  // namespace vowline::game::leveltest
