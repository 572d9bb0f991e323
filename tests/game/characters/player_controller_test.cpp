#include "game/characters/player_controller.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/finish_controller.h"
#include "game/flow/game_manager.h"
#include "game/flow/gameplay_controller.h"
#include "game/flow/stage_base.h"
#include "platform/engine/alloc_stats.h"
#include "platform/engine/collider.h"
#include "platform/engine/render/render_scene.h"
#include "platform/engine/resources.h"
#include "platform/spline/spline_path.h"
#include "tests/support/test_world.h"
#include "utilities/debug_lines.h"
#include "utilities/input_handler.h"

namespace vowline::game {
namespace {

using Road = PlayerController::RoadType;
using utilities::InputHandler;

// A stage that remembers when its hooks ran, in one log shared by all stages of a test.
class RecordingStage : public StageBase {
 public:
  std::vector<std::string>* calls = nullptr;
  void StartStage() override {
    if (calls) calls->push_back("start " + GetObject().Name());
  }
  void FinishStage() override {
    if (calls) calls->push_back("finish " + GetObject().Name());
  }
};

class PlayerControllerTest : public testing::WorldTest {
 protected:
  PlayerControllerTest() {
    InputHandler::SetScreenDPI(100.0f);
    InputHandler::SetDeltaMousePosition({0.0f, 0.0f});
  }
  ~PlayerControllerTest() override { InputHandler::SetDeltaMousePosition({0.0f, 0.0f}); }

  // A straight path along +Z at lateral position x, from z0 to z1.
  spline::SplinePath& Path(engine::Object& object, float x, float z0, float z1) {
    auto& path = object.AddComponent<spline::SplinePath>();
    path.points = {{{x, 0.0f, z0}}, {{x, 0.0f, z1}}};
    path.Rebuild();
    return path;
  }
  engine::Ref<StageBase> Stage(const std::string& name, float z0, float z1, bool record = true) {
    engine::Object& object = World().CreateObject(name);
    Path(object, 0.0f, z0, z1);
    auto& stage = object.AddComponent<RecordingStage>();
    stage.calls = record ? &hooks : nullptr;
    return engine::Ref<StageBase>(&stage);
  }
  spline::SplinePath& LoosePath(const std::string& name, float x, float z0, float z1) {
    return Path(World().CreateObject(name), x, z0, z1);
  }

  PlayerController& Character(const std::string& name, ControllerType type, ControllerData tuning = {}) {
    engine::Object& root = World().CreateObject(name);
    engine::Object& body = World().CreateObject("Body", &root);
    body.AddComponent<engine::CapsuleCollider>().radius = 0.5f;
    engine::Object& tracker = World().CreateObject("Tracker", &root);
    engine::Object& tracker2 = World().CreateObject("Tracker2", &root);
    auto& c = root.AddComponent<PlayerController>();
    c.player = &body;
    c.tracker = &tracker;
    c.tracker2 = &tracker2;
    c.activeType = type;
    c.data.value = std::make_shared<ControllerData>(tuning);
    c.OnReachedSplineEnd.Subscribe([this](PlayerSlot*, Road road) { events.push_back("end " + Name(road)); });
    c.OnSplineStart.Subscribe([this](PlayerSlot*, Road road) { events.push_back("start " + Name(road)); });
    return c;
  }

  static std::string Name(Road road) {
    switch (road) {
      case Road::self:
        return "self";
      case Road::junction:
        return "junction";
      case Road::wedding:
        return "wedding";
      case Road::final:
        return "final";
    }
    return "?";
  }
  static float RootZ(const PlayerController& c) { return c.GetTransform().Position().z; }
  static float BodyX(const PlayerController& c) { return c.player->GetTransform().LocalPosition().x; }
  void Drag(float inches) { InputHandler::SetDeltaMousePosition({inches * 100.0f, 0.0f}); }

  std::vector<std::string> hooks;
  std::vector<std::string> events;
};

ControllerData Tuning(float speed, float startDistance) {
  ControllerData d;
  d.moveSpeed = speed;
  d.startDistance = startDistance;
  return d;
}

TEST_F(PlayerControllerTest, ANewControllerStandsPlacedIntoItsFirstStageUntilPlayingStarts) {
  auto& c = Character("Man", ControllerType::man);
  c.SetSelfStages({Stage("A", 0, 10), Stage("B", 10, 20)});
  EXPECT_EQ(c.currentRoad, Road::self);
  EXPECT_EQ(events, (std::vector<std::string>{"start self"}));
  EXPECT_EQ(hooks, (std::vector<std::string>{"start A"}));
  EXPECT_NEAR(RootZ(c), 3.0f, 1e-3f);
  EXPECT_NEAR(c.GetSplineFinishDistance(), 1.0f, 1e-4f);  // capped at 1 with 7 left
  Step(10);
  EXPECT_NEAR(RootZ(c), 3.0f, 1e-3f);
  c.StartPlaying();
  Step(15);
  EXPECT_NEAR(RootZ(c), 3.0f + 4.0f * 15.0f / 60.0f, 1e-3f);
}

// A frame's step that crosses a stage boundary lands at (step − distance left) on the next path,
// also in a long frame. A long frame that stays within the stage moves by its step and does not
// skip what is left of the stage.
TEST_F(PlayerControllerTest, AStepAcrossAStageBoundaryLosesAndGainsNoDistance) {
  struct Case {
    const char* what;
    float speed, start, dt;
    int index;
    float z, totalTravel;
  };
  const Case cases[] = {
      {"short step over the boundary", 6.0f, 9.7f, 0.1f, 1, 10.3f, 0.3f},
      {"long frame over the boundary", 6.0f, 9.5f, 1.0f / 3.0f, 1, 11.5f, 1.5f},
      {"long frame within the stage", 6.0f, 3.0f, 1.0f / 3.0f, 0, 5.0f, 5.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    hooks.clear();
    auto& c = Character("Man", ControllerType::man, Tuning(k.speed, k.start));
    c.SetSelfStages({Stage("A", 0, 10), Stage("B", 10, 20), Stage("C", 20, 30)});
    c.StartPlaying();
    Step(1, k.dt);
    EXPECT_EQ(c.SplineIndex(), k.index);
    EXPECT_NEAR(RootZ(c), k.z, 2e-3f);
    EXPECT_NEAR(c.TotalTravel(), k.totalTravel, 2e-3f);
    if (k.index == 1) {
      EXPECT_EQ(hooks, (std::vector<std::string>{"start A", "finish A", "start B"}));
    }
    World().DestroyImmediate(c.GetObject());
  }
}

// The whole life of a runner: own road, junction, wedding, final. Each end comes with the end pose
// set, then the old road's end, then the new road's start, and the junction path is not walked in
// the frame the own road ends.
TEST_F(PlayerControllerTest, RoadEndsAndStartsComeInOrderThroughTheWholeRoad) {
  auto& c = Character("Man", ControllerType::man, Tuning(6.0f, 9.9f));
  engine::Object& finishObject = World().CreateObject("Finish");
  auto& finish = finishObject.AddComponent<FinishController>();
  finish.manRoad = &LoosePath("ManRoad", -1.0f, 40.0f, 45.0f);
  finish.girlRoad = &LoosePath("GirlRoad", 1.0f, 40.0f, 45.0f);
  c.SetFinishController(&finish);
  c.SetJunction(&LoosePath("Junction", 0.0f, 10.0f, 15.0f));
  c.SetWeddingStages({Stage("W1", 15, 25), Stage("W2", 25, 40)});
  c.SetSelfStages({Stage("A", 0, 10)});
  events.clear();
  c.StartPlaying();

  Step(1, 0.1);  // 0.6 > 0.1 left: the own road ends
  EXPECT_EQ(events, (std::vector<std::string>{"end self", "start junction"}));
  EXPECT_TRUE(log.Contains("Man self"));
  EXPECT_EQ(c.currentRoad, Road::junction);
  EXPECT_NEAR(RootZ(c), 10.0f, 1e-3f);  // the end pose, not yet on the junction path
  EXPECT_FALSE(c.IsRoadFinished());

  events.clear();
  Step(10, 0.1);  // 5 units of junction path take under 1 s
  EXPECT_EQ(events, (std::vector<std::string>{"end junction"}));
  EXPECT_TRUE(c.IsRoadFinished());
  EXPECT_NEAR(RootZ(c), 15.0f, 1e-3f);
  Step(5, 0.1);
  EXPECT_NEAR(RootZ(c), 15.0f, 1e-3f);  // stands though still active

  events.clear();
  c.StartWeddingControl();
  EXPECT_EQ(events, (std::vector<std::string>{"start wedding"}));
  Step(60, 0.1);  // 25 units of wedding road and 5 of final path take 5 s
  EXPECT_EQ(events, (std::vector<std::string>{"start wedding", "end wedding", "start final", "end final"}));
  EXPECT_EQ(c.currentRoad, Road::final);
  EXPECT_NEAR(RootZ(c), 45.0f, 1e-3f);
  EXPECT_NEAR(c.GetTransform().Position().x, -1.0f, 1e-3f);  // on the man's final path
}

TEST_F(PlayerControllerTest, DragMovesTheOffsetWithinLimitsOnlyOnTheOwnAndWeddingRoads) {
  auto& c = Character("Man", ControllerType::man, Tuning(1.0f, 1.0f));
  c.junctionOffset = -0.45f;
  c.SetJunction(&LoosePath("Junction", 0.0f, 10.0f, 50.0f));
  c.SetSelfStages({Stage("A", 0, 50)});
  c.StartPlaying();

  Drag(0.2f);  // 0.6 units of offset per frame at 3 per inch
  Step(1);
  EXPECT_NEAR(c.Offset(), 0.6f, 1e-4f);
  EXPECT_GT(c.Rotation(), 0.0f);  // yaws towards the drag
  Step(10);
  EXPECT_NEAR(c.Offset(), 3.0f, 1e-4f);  // the highest limit
  Drag(0.0f);
  Step(120);
  EXPECT_NEAR(c.CurrentOffset(), 3.0f, 1e-3f);  // the shown offset has caught up
  EXPECT_NEAR(BodyX(c), 3.0f, 1e-3f);
  EXPECT_NEAR(c.tracker->GetTransform().LocalPosition().x, 1.5f, 1e-3f);
  EXPECT_NEAR(c.tracker2->GetTransform().LocalPosition().x, 3.0f, 1e-3f);

  c.GoToJunction();
  Drag(-0.5f);
  Step(1);
  EXPECT_FLOAT_EQ(c.Offset(), -0.45f);  // the junction holds its offset whatever the drag
  Step(120);
  EXPECT_NEAR(BodyX(c), -0.45f, 1e-3f);
}

TEST_F(PlayerControllerTest, TheFinalRoadPullsTheCharacterToItsCentreWhateverTheDrag) {
  auto& c = Character("Girl", ControllerType::girl, Tuning(1.0f, 0.0f));
  engine::Object& finishObject = World().CreateObject("Finish");
  auto& finish = finishObject.AddComponent<FinishController>();
  finish.girlRoad = &LoosePath("GirlRoad", 0.5f, 10.0f, 60.0f);
  c.SetFinishController(&finish);
  c.SetWeddingStages({Stage("W", 0, 10)});
  c.SetSelfStages({Stage("A", -20, -10)});
  c.StartPlaying();
  c.StartWeddingControl();
  for (int i = 0; i < 1200 && c.currentRoad != Road::final; ++i) Step(1);
  ASSERT_EQ(c.currentRoad, Road::final);
  // Re-expressed against the final path, which lies 0.5 to the right: the character starts 0.5 to
  // its left and is pulled towards its centre from there.
  EXPECT_LT(c.CurrentOffset(), -0.4f);
  EXPECT_FLOAT_EQ(c.Offset(), 0.0f);
  Step(1);
  EXPECT_NEAR(c.player->GetTransform().Position().x, 0.5f + c.CurrentOffset(), 1e-3f);
  Drag(0.5f);
  Step(1);
  EXPECT_FLOAT_EQ(c.Offset(), 0.0f);
  Step(120);
  EXPECT_NEAR(BodyX(c), 0.0f, 1e-3f);
}

TEST_F(PlayerControllerTest, WeddingLimitsNarrowOnThePartnersSide) {
  struct Case {
    ControllerType type;
    float junctionOffset, min, max;
  };
  for (const Case& k :
       {Case{ControllerType::girl, 0.45f, -2.1f, 3.0f}, Case{ControllerType::man, 0.45f, -3.0f, 2.1f},
        Case{ControllerType::man, -0.45f, -3.0f, 2.1f}}) {
    SCOPED_TRACE(static_cast<int>(k.type));
    auto& c = Character("C", k.type);
    c.junctionOffset = k.junctionOffset;
    c.SetWeddingStages({Stage("W", 0, 100)});
    c.SetSelfStages({Stage("A", -20, -10)});
    c.StartPlaying();
    c.StartWeddingControl();
    EXPECT_EQ(c.currentRoad, Road::wedding);
    EXPECT_NEAR(c.MinOffset(), k.min, 1e-5f);
    EXPECT_NEAR(c.MaxOffset(), k.max, 1e-5f);
    EXPECT_FLOAT_EQ(c.Offset(), k.junctionOffset);  // enters at the junction offset
    World().DestroyImmediate(c.GetObject());
  }
}

TEST_F(PlayerControllerTest, TheWaitingCharacterStandsAtTheJunctionUntilTheWeddingStarts) {
  auto& c = Character("Girl", ControllerType::girl);
  c.junctionOffset = 0.45f;
  c.SetWeddingStages({Stage("W", 20, 40)});
  c.SetSelfStages({Stage("A", 0, 10)});
  events.clear();
  c.StartAtJunction();
  c.StartPlaying();
  EXPECT_EQ(events, (std::vector<std::string>{"start junction"}));
  EXPECT_NEAR(RootZ(c), 20.0f, 1e-3f);
  EXPECT_FLOAT_EQ(BodyX(c), 0.45f);
  Step(30);
  EXPECT_NEAR(RootZ(c), 20.0f, 1e-3f);  // active, yet standing
  c.StartWeddingControl();
  Step(30);
  EXPECT_NEAR(RootZ(c), 22.0f, 1e-3f);
}

// Separators along the road (a thin box, layer 10) push the character out to the side it is on,
// by its radius beyond the separator's face, also when the separator is off the centre line.
TEST_F(PlayerControllerTest, SeparatorsPushTheCharacterBackToItsSide) {
  struct Case {
    const char* what;
    float separatorX, startOffset;
    int layer;
    float expected;
  };
  const Case cases[] = {
      {"right of a centre separator", 0.0f, 0.3f, 10, 0.6f},
      {"left of a centre separator", 0.0f, -0.3f, 10, -0.6f},
      {"right of an off-centre separator", 2.0f, 2.3f, 10, 2.6f},
      {"left of an off-centre separator", 2.0f, 1.7f, 10, 1.4f},
      {"not on the separator layer", 0.0f, 0.3f, 0, 0.3f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    engine::Object& wall = World().CreateObject("Separator");
    wall.SetLayer(k.layer);
    wall.GetTransform().SetPosition({k.separatorX, 0.0f, 10.0f});
    wall.AddComponent<engine::BoxCollider>().size = {0.2f, 1.0f, 20.0f};
    auto& c = Character("C", ControllerType::man, Tuning(1.0f, 2.0f));
    c.startOffset = k.startOffset;
    c.SetSelfStages({Stage("A", 0, 20)});
    c.StartPlaying();
    Step(1);
    EXPECT_NEAR(c.Offset(), k.expected, 1e-4f);
    World().DestroyImmediate(c.GetObject());
    World().DestroyImmediate(wall);
  }
}

// On a piece turned away from the world axes the separator is measured across the runner, from its
// own box: a world-axis box of a 20 m separator would take in most of its length.
TEST_F(PlayerControllerTest, SeparatorsOnTurnedPiecesPushByTheirOwnWidth) {
  for (const float degrees : {0.0f, 10.0f, 24.0f, 45.0f}) {
    for (const float side : {1.0f, -1.0f}) {
      SCOPED_TRACE(::testing::Message() << degrees << " degrees, side " << side);
      const glm::quat turn = engine::EulerToQuat({0.0f, degrees, 0.0f});
      const glm::vec3 forward = turn * glm::vec3(0.0f, 0.0f, 1.0f);
      engine::Object& wall = World().CreateObject("Separator");
      wall.SetLayer(10);
      wall.GetTransform().SetPosition(forward * 10.0f);
      wall.GetTransform().SetRotation(turn);
      wall.AddComponent<engine::BoxCollider>().size = {0.2f, 1.0f, 20.0f};
      engine::Object& piece = World().CreateObject("Turned");
      auto& path = piece.AddComponent<spline::SplinePath>();
      path.points = {{glm::vec3(0.0f)}, {forward * 20.0f}};
      path.Rebuild();
      auto& stage = piece.AddComponent<RecordingStage>();
      auto& c = Character("C", ControllerType::man, Tuning(1.0f, 2.0f));
      c.startOffset = 0.3f * side;
      c.SetSelfStages({engine::Ref<StageBase>(&stage)});
      c.StartPlaying();
      Step(1);
      EXPECT_NEAR(c.Offset(), 0.6f * side, 1e-3f);
      World().DestroyImmediate(c.GetObject());
      World().DestroyImmediate(piece);
      World().DestroyImmediate(wall);
    }
  }
}

TEST_F(PlayerControllerTest, RunningWithDragAndASeparatorAllocatesNothingPerFrame) {
  engine::Object& wall = World().CreateObject("Separator");
  wall.SetLayer(10);
  wall.GetTransform().SetPosition({0.0f, 0.0f, 50.0f});
  wall.AddComponent<engine::BoxCollider>().size = {0.2f, 1.0f, 100.0f};
  auto& c = Character("C", ControllerType::man, Tuning(4.0f, 1.0f));
  c.startOffset = 0.3f;
  c.SetSelfStages({Stage("A", 0, 10, false), Stage("B", 10, 100, false)});
  c.StartPlaying();
  Drag(-0.05f);
  Step(5);
  const auto before = engine::HeapAllocationCount();
  Step(240);  // crosses into the second stage, dragging against the separator all the way
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u);
  EXPECT_EQ(c.SplineIndex(), 1);
  EXPECT_GT(c.Offset(), 0.5f);  // held on its side
}

// Only while the world's debug lines are shown: the test sphere's ring and the separator it touches.
TEST_F(PlayerControllerTest, TheSeparatorTestIsDrawnOnlyWhileDebugLinesAreShown) {
  engine::RenderScene scene(World());
  utilities::DebugLines lines(World());
  engine::Object& wall = World().CreateObject("Separator");
  wall.SetLayer(10);
  wall.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
  wall.AddComponent<engine::BoxCollider>().size = {0.2f, 1.0f, 20.0f};
  auto& c = Character("C", ControllerType::man, Tuning(1.0f, 2.0f));
  c.startOffset = 0.3f;
  c.SetSelfStages({Stage("A", 0, 20)});
  c.StartPlaying();
  Step(1);
  EXPECT_TRUE(lines.Lines().empty());

  scene.SetLinesShown(true);
  Step(1);
  ASSERT_EQ(lines.Lines().size(), 24u + 12u);  // the ring, then the box's edges
  EXPECT_GT(lines.Lines().front().color.r, 0.9f);
  EXPECT_LT(lines.Lines().front().color.g, 0.5f);  // red: touching
  const auto before = engine::HeapAllocationCount();
  Step(30);
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u);
  EXPECT_EQ(lines.Lines().size(), 24u + 12u);  // this frame's, the last frame's gone

  World().DestroyImmediate(wall);
  Step(1);
  ASSERT_EQ(lines.Lines().size(), 24u);
  EXPECT_GT(lines.Lines().front().color.g, 0.5f);  // yellow: clear
  World().DestroyImmediate(c.GetObject());
}

class TargetRecordingCamera : public CameraControllerBase {
 public:
  void ActivateCamera(CameraType, float) override {}
  void SetManCameraTargets(engine::Object* target) override { man = target; }
  void SetGirlCameraTargets(engine::Object* target) override { girl = target; }
  engine::Object* man = nullptr;
  engine::Object* girl = nullptr;
};

TEST_F(PlayerControllerTest, EachCharacterHandsItsTrackerToItsOwnCamera) {
  auto& camera = World().CreateObject("Cameras").AddComponent<TargetRecordingCamera>();
  auto& gameplay = World().CreateObject("Gameplay").AddComponent<GameplayController>();
  gameplay.cameraController = &camera;
  World().CreateObject("Game").AddComponent<GameManager>().gameplayController = &gameplay;
  auto& man = Character("Man", ControllerType::man);
  auto& girl = Character("Girl", ControllerType::girl);
  man.SetCamera();
  girl.SetCamera();
  EXPECT_EQ(camera.man, man.tracker.Get());
  EXPECT_EQ(camera.girl, girl.tracker.Get());
}

TEST_F(PlayerControllerTest, TheTuningAssetLoadsFromContent) {
  const auto previousRoot = engine::Resources::ContentRoot();
  engine::Resources::SetContentRoot(data.Path());
  {
    std::FILE* f = std::fopen((data.Path() / "Tuning.json").string().c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(R"({"moveSpeed": 7, "lookRotationClamp": [-10, 20]})", f);
    std::fclose(f);
  }
  auto tuning = engine::Resources::Load<ControllerData>("Tuning");
  ASSERT_NE(tuning, nullptr);
  EXPECT_FLOAT_EQ(tuning->moveSpeed, 7.0f);
  EXPECT_FLOAT_EQ(tuning->lookRotationClamp.y, 20.0f);
  EXPECT_FLOAT_EQ(tuning->startDistance, 3.0f);  // left out: the new asset's value
  engine::Resources::SetContentRoot(previousRoot);
}

}  // namespace
}  // namespace vowline::game
