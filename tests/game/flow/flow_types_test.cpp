/*
 * Checks that the flow types can be reached by name: RemoteConfigs as a static class whose fields
 * convert to and from JSON, and the components as entries of a scene template. The fixture
 * registers the types first, because both the class lookup and the template's type names go
 * through the registry. The template test then activates the scene to show that the wired
 * references also work at run time.
 */
#include "game/flow/flow_types.h"

#include <gtest/gtest.h>

#include "game/flow/game_manager.h"
#include "game/flow/gameplay_controller.h"
#include "game/flow/remote_configs.h"
#include "game/flow/runtime_level_creator.h"
#include "marketing/core/manager_apis.h"
#include "platform/engine/reflection.h"
#include "platform/engine/template.h"
#include "tests/game/flow/flow_fixture.h"

namespace vowline::game::flowtest {
namespace {

using engine::ReflectionRegistry;

// FlowTest's constructor has already run when the registrations below are made, so the remote
// values are at their defaults when a test reads them.
class FlowTypesTest : public FlowTest {
 protected:
  FlowTypesTest() {
    RegisterFlowTypes();
    ReflectionRegistry::RegisterComponent<LevelManager>("LevelManager");
    // This type exists only in the tests, so it has to be registered here before a template can
    // name it.
    ReflectionRegistry::RegisterComponent<FakeCamera>("FakeCamera");
  }
};

TEST_F(FlowTypesTest, RemoteConfigsIsADefinitionClassWhoseFieldsAreTheKeys) {
  const engine::StaticClassInfo* info = ReflectionRegistry::FindStaticClass("RemoteConfigs");
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->HasAttribute(marketing::kRemoteConfigDefinitionClass));
  // Asserted rather than expected, because the lines below index into the list.
  ASSERT_EQ(info->fields.size(), 2u);
  EXPECT_EQ(info->fields[0].name, "TargetFrameRate");
  EXPECT_EQ(info->fields[1].name, "PerformanceMinFPS");
  // write() turns the current static value into JSON; 60 and 40 are the defaults that the fixture
  // restored.
  EXPECT_EQ(info->fields[0].write(), engine::Json(60));
  EXPECT_EQ(info->fields[1].write(), engine::Json(40));

  std::string problem;
  ASSERT_TRUE(info->fields[0].read(engine::Json(30), problem)) << problem;
  EXPECT_EQ(RemoteConfigs::TargetFrameRate, 30);
  // A value of the wrong type is refused and the field keeps what it had: after the text "fast",
  // PerformanceMinFPS is still 40.
  EXPECT_FALSE(info->fields[1].read(engine::Json("fast"), problem));
  EXPECT_EQ(RemoteConfigs::PerformanceMinFPS, 40);
}

TEST_F(FlowTypesTest, SceneTemplateWiresTheFlowComponents) {
  // References are paths from the template's root. A path names an object, and the field receives
  // the matching component on it, so "#/Levels" yields the LevelManager. Enums and keys are
  // written by name. The root is inactive, so the wiring can be checked before anything starts.
  auto scene = engine::Template::Parse(R"({
    "name": "Game", "active": false,
    "children": [
      {"name": "Levels", "components": [{"type": "LevelManager"}]},
      {"name": "Camera", "components": [{"type": "FakeCamera"}]},
      {"name": "Gameplay", "components": [{"type": "GameplayController",
        "fields": {"levelManager": "#/Levels", "cameraController": "#/Camera"}}]},
      {"name": "Manager", "components": [{"type": "GameManager", "fields": {
        "gameplayController": "#/Gameplay", "levelManager": "#/Levels",
        "isGradeSystem": true, "useItemTurn": true, "upGradeKey": "Up", "badFootPrintParticle": "F1",
        "successFinalActions": [{"girlFinalAction": "Kiss", "manFinalAction": "GetHit"}],
        "failFinalActions": [{"girlFinalAction": "Cry", "manFinalAction": "Slap"},
                             {"girlFinalAction": "Sad", "manFinalAction": "Disappointed"}],
        "girlCharacterType": "Fun", "gameMode": "GirlPlaying", "maxStarCount": 25, "passStarCount": 12.5}}]}
    ]})",
                                       "Scene");
  ASSERT_NE(scene, nullptr);
  engine::Object* root = World().Instantiate(*scene);
  ASSERT_NE(root, nullptr);
  // Checked before activation, so nothing logged during start-up can be in the count.
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);

  auto* manager = root->Find("Manager")->GetComponent<GameManager>();
  auto* controller = root->Find("Gameplay")->GetComponent<GameplayController>();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(manager->gameplayController.Get(), controller);
  EXPECT_EQ(controller->levelManager.Get(), root->Find("Levels")->GetComponent<LevelManager>());
  EXPECT_EQ(controller->cameraController.Get(), root->Find("Camera")->GetComponent<FakeCamera>());
  EXPECT_TRUE(manager->isGradeSystem);
  EXPECT_TRUE(manager->useItemTurn);
  EXPECT_EQ(manager->upGradeKey, engine::Key::Up);
  EXPECT_EQ(manager->badFootPrintParticle, engine::Key::F1);
  // The girl's action comes first in FinalActionSet, so Kiss for the girl and GetHit for the man
  // reads as {Kiss, GetHit}.
  EXPECT_EQ(
      manager->successFinalActions,
      (std::vector<FinalActionSet>{{GameManager::FinalAction::Kiss, GameManager::FinalAction::GetHit}}));
  EXPECT_EQ(manager->failFinalActions.size(), 2u);
  EXPECT_EQ(manager->girlCharacterType, GameManager::CharacterTypes::Fun);
  EXPECT_EQ(manager->gameMode, GameMode::GirlPlaying);
  EXPECT_FLOAT_EQ(manager->passStarCount, 12.5f);

  // The controller subscribed to the level manager it was given, before anything started.
  root->SetActive(true);
  Step();
  // Start-up goes no further than Loading; Menu needs InitializeAfterLoading, which this test does
  // not call.
  EXPECT_EQ(manager->CurrentGameState(), GameState::Loading);
  LevelManager* levelManager = controller->levelManager.Get();
  // Exactly one: a second subscription would make the controller handle the same finished level
  // twice.
  EXPECT_EQ(levelManager->OnLevelFinished.SubscriberCount(), 1u);
  EXPECT_EQ(levelManager->OnPlayerCompletedRoad.SubscriberCount(), 1u);
}

}  // namespace
}  // namespace vowline::game::flowtest
