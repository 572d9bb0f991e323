// The content as it ships, loaded with every type the game registers: the scene, both characters and
// every level build without a single error or warning line.

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/composition.h"
#include "game/characters/player_controller.h"
#include "game/flow/game_manager.h"
#include "game/flow/gameplay_controller.h"
#include "game/flow/junction_data.h"
#include "game/flow/level.h"
#include "game/flow/level_build_check.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_player_slot.h"
#include "game/flow/level_save_data.h"
#include "game/flow/runtime_level_creator.h"
#include "game/screens/gameplay_panel.h"
#include "platform/backends/headless/touch_script.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/engine/ui/font.h"
#include "platform/engine/ui/text.h"
#include "tests/app/runner_feet.h"
#include "tests/game/flow/level_test_support.h"
#include "tests/support/test_world.h"

namespace vowline::app {
namespace {

using game::leveltest::Near;

// Heading about the vertical axis in radians: 0 along +z, pi/2 for (1, 0, 0). The y part is left
// out, so a slope does not count as a turn.
float Yaw(const glm::vec3& forward) { return std::atan2(forward.x, forward.z); }
// The spline runs from parameter 0 to 1, so this helper and the next give the two ends of a
// stage's road.
glm::vec3 Start(const engine::Ref<game::StageBase>& s) { return s->RoadSpline()->EvaluatePosition(0.0); }
glm::vec3 End(const engine::Ref<game::StageBase>& s) { return s->RoadSpline()->EvaluatePosition(1.0); }
glm::vec3 StartDirection(const engine::Ref<game::StageBase>& s) {
  return s->RoadSpline()->Evaluate(0.0).forward;
}
glm::vec3 EndDirection(const engine::Ref<game::StageBase>& s) {
  return s->RoadSpline()->Evaluate(1.0).forward;
}

class ShippedContent : public testing::WorldTest {
 protected:
  // Runs before each test body, since a template can only be loaded as intended once the types it
  // names are registered.
  ShippedContent() { RegisterAllTypes(); }
};

// The game scene with the world's services, as the game runs it, at a stored level.
class ShippedGame : public ShippedContent {
 protected:
  ShippedGame() : services(std::make_unique<WorldServices>(World(), panel)) {}
  void TearDown() override {
    // The scene's components let go of the services before those go.
    if (root) World().DestroyImmediate(*root);
    services.reset();
    ShippedContent::TearDown();
  }

  // Null (and a failure) when the scene does not load.
  game::LevelManager* Load(int storedLevel) {
    game::LevelSaveData::SetLevel(storedLevel);
    auto scene = engine::Resources::LoadTemplate("Scenes/Game");
    root = scene ? World().Instantiate(*scene) : nullptr;
    auto* manager = root ? root->GetComponentInChildren<game::LevelManager>() : nullptr;
    if (!manager) ADD_FAILURE() << "the game scene did not load";
    return manager;
  }
  // Steps through the loading screen; whether the menu came.
  bool StepToMenu() {
    auto* game = game::GameManager::Instance();
    for (int i = 0; i < 60 * 20 && game && game->CurrentGameState() != game::GameState::Menu; ++i) Step(1);
    return game && game->CurrentGameState() == game::GameState::Menu;
  }

  options::OptionsPanel panel;
  std::unique_ptr<WorldServices> services;
  engine::Object* root = nullptr;
};

TEST_F(ShippedContent, EveryLevelBuildsAndIsRemovedCleanly) {
  // In the game scene, as `--build-levels` runs it: the characters hand their targets to its cameras.
  auto scene = engine::Resources::LoadTemplate("Scenes/Game");
  ASSERT_TRUE(scene);
  ASSERT_NE(World().Instantiate(*scene), nullptr);
  nlohmann::json report;
  EXPECT_TRUE(game::BuildAllLevels(World(), report));
  const auto& rows = report.at("levels_built");
  ASSERT_EQ(rows.size(), 20u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]["levelID"], static_cast<int>(i) + 1);
    EXPECT_EQ(rows[i]["ok"], true);
    EXPECT_EQ(rows[i]["man_pieces"], rows[i]["girl_pieces"]);
    EXPECT_GE(rows[i]["wedding_pieces"].get<int>(), 2);
    EXPECT_LE(rows[i]["build_ms"].get<double>(), report.at("level_build_ms_max").get<double>());
  }
  EXPECT_EQ(report.at("first_level_build_ms"), rows[0]["build_ms"]);
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 0u);
  std::vector<game::Level*> levels;
  World().FindObjectsOfType<game::Level>(levels, true);
  EXPECT_TRUE(levels.empty());
}

TEST_F(ShippedContent, TheGameSceneLoadsWithoutAProblemLine) {
  auto scene = engine::Resources::LoadTemplate("Scenes/Game");
  ASSERT_TRUE(scene);
  ASSERT_NE(World().Instantiate(*scene), nullptr);
  // A few frames are run as well, so that errors raised by the first updates count and not just
  // those from loading.
  Step(3);
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
}

// The coin counter as it ships: five digits read at a good size, longer amounts shrink, and every
// amount stays on one line inside the counter's box, which keeps clear of the star bar.
TEST_F(ShippedContent, TheCoinCounterKeepsLongAmountsOnOneLineInsideItsBox) {
  if (!engine::Font::Default(engine::FontStyle::Bold)->IsLoaded()) GTEST_SKIP() << "no interface font here";
  auto scene = engine::Resources::LoadTemplate("Scenes/Game");
  ASSERT_TRUE(scene);
  ASSERT_NE(World().Instantiate(*scene), nullptr);
  Step(1);
  const auto* hud = World().FindObjectOfType<game::GameplayPanel>();
  ASSERT_NE(hud, nullptr);
  widgets::CurrencyHudWidget* counter = hud->currency.Get();
  ASSERT_NE(counter, nullptr);
  engine::Text* amount = counter->currencyAmountText.Get();
  ASSERT_NE(amount, nullptr);
  const engine::Rect box = counter->GetObject().GetComponent<engine::RectTransform>()->ScreenRect();
  const engine::Rect textBox = amount->rectTransform().ScreenRect();
  const auto inside = [](const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
  };
  EXPECT_TRUE(inside(textBox, box));
  const engine::Rect bar =
      hud->fillBar->GetObject().Parent()->GetComponent<engine::RectTransform>()->ScreenRect();
  EXPECT_TRUE(bar.x + bar.width <= box.x || box.y + box.height <= bar.y || bar.y + bar.height <= box.y)
      << "the counter covers the star bar";

  struct Case {
    int amount;
    float smallestShare;  // of the template's font size
  };
  for (const Case& c : {Case{7, 1.0f}, Case{100, 1.0f}, Case{99999, 0.7f}, Case{12345678, 0.0f}}) {
    counter->SetCurrencyAmount(c.amount);
    const engine::UiMesh& mesh = amount->Mesh();
    ASSERT_FALSE(mesh.vertices.empty()) << c.amount;
    EXPECT_EQ(amount->Layout().lines.size(), 1u) << c.amount;
    EXPECT_GE(amount->DrawnFontSize(), c.smallestShare * amount->fontSize - 1e-3f) << c.amount;
    const engine::Rect own = amount->rectTransform().rect();
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const engine::UiVertex& v : mesh.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    EXPECT_TRUE(inside(engine::Rect::MinMax(lo, hi), own)) << c.amount;
  }
}

// The shipped levels: every road joins up, and both junction paths begin where the two roads end.
TEST_F(ShippedContent, EveryLevelsRoadsJoinAndMeetTheirJunctionPaths) {
  auto scene = engine::Resources::LoadTemplate("Scenes/Game");
  ASSERT_NE(scene, nullptr) << "the game's content folder is not at " << engine::Resources::ContentRoot();
  engine::Object* root = World().Instantiate(*scene);
  ASSERT_NE(root, nullptr);
  auto* manager = root->GetComponentInChildren<game::LevelManager>();
  ASSERT_NE(manager, nullptr);
  auto* levelCreator = root->GetComponentInChildren<game::RuntimeLevelCreator>();
  ASSERT_EQ(manager->levelData.size(), 20u);
  for (const auto& entry : manager->levelData) {
    ASSERT_TRUE(entry);
    // Levels are made one at a time from the scene's own creator, checked, and destroyed at the
    // end of the pass.
    game::Level* level = levelCreator->CreateLevel(entry);
    ASSERT_NE(level, nullptr) << entry.path;
    for (const auto* road : {&level->manStages, &level->girlStages, &level->weddingStages}) {
      // Starts at 1 because each piece is compared with the one before it; a road of a single
      // piece has no joint to check.
      for (std::size_t i = 1; i < road->size(); ++i) {
        EXPECT_TRUE(Near(Start((*road)[i]), End((*road)[i - 1]))) << entry.path << " piece " << i;
        // Touching ends are not enough: the headings must agree too, within 0.001 rad (about 0.06
        // degrees), or the road would show a kink at the joint.
        EXPECT_NEAR(Yaw(StartDirection((*road)[i])), Yaw(EndDirection((*road)[i - 1])), 1e-3f) << entry.path;
      }
    }
    EXPECT_TRUE(Near(Start(level->girlStages.front()), {7.5f, 0, 0}));
    const game::JunctionData& junction = *level->junctionData;
    const spline::SplinePath& manPath = *junction.Junction(game::JunctionData::kManJunction);
    const spline::SplinePath& girlPath = *junction.Junction(game::JunctionData::kGirlJunction);
    // The man's path may start up to 0.05 from the end of his road, where the girl's is held to
    // 0.01. His heading must also carry on within 0.01 rad, about half a degree.
    EXPECT_TRUE(Near(manPath.EvaluatePosition(0.0), End(level->manStages.back()), 0.05f)) << entry.path;
    EXPECT_NEAR(Yaw(manPath.Evaluate(0.0).forward), Yaw(EndDirection(level->manStages.back())), 0.01f)
        << entry.path;
    EXPECT_TRUE(Near(girlPath.EvaluatePosition(0.0), End(level->girlStages.back()), 0.01f)) << entry.path;
    // The two paths start apart but must finish on the same point, the start of the first wedding
    // piece.
    for (const spline::SplinePath* path : {&manPath, &girlPath}) {
      EXPECT_TRUE(Near(path->EvaluatePosition(1.0), Start(level->weddingStages.front()), 0.01f))
          << entry.path;
    }
    // Removed at once and not at the end of a frame, because no frame is stepped in this loop and
    // the levels would otherwise pile up in the world.
    World().DestroyImmediate(level->GetObject());
  }
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 0u);
}

// Level 2 turns right into a narrow piece walled on both sides. A runner dragged hard right all the
// way is held by the right wall on the turned piece, on its own side of the road.
TEST_F(ShippedGame, ADragIntoTheWallOfATurnedNarrowPieceHoldsTheRunnerOnItsSide) {
  auto* manager = Load(2);
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(StepToMenu());
  ASSERT_EQ(manager->currentLevelID, 2);
  ASSERT_TRUE(manager->manManager);
  engine::Ref<game::PlayerController> runner(
      manager->manManager->GetObject().GetComponent<game::PlayerController>());
  ASSERT_TRUE(runner);

  backends::HeadlessInput input(World());
  float x = 100.0f;
  input.SetBot([&x](std::int64_t frame, backends::TouchFrameBuilder& touches) {
    if (frame == 0) {
      touches.Press(backends::ScriptPosition{{x, 600.0f}});
    } else {
      x += 8.0f;
      touches.Move(backends::ScriptPosition{{x, 600.0f}});
    }
  });
  game::GameManager::Instance()->StartGameplay(false);

  const float wallFace = 3.2f - 0.1f;
  int heldByTheWall = 0;
  int frames = 0;
  float lowest = 1e9f;
  int lowestAt = 0;
  while (runner && runner->currentRoad == game::PlayerController::RoadType::self && frames < 60 * 60) {
    Step(1);
    ++frames;
    if (frames < 60 || !runner || runner->currentRoad != game::PlayerController::RoadType::self) continue;
    if (runner->Offset() < lowest) {
      lowest = runner->Offset();
      lowestAt = frames;
    }
    if (runner->Offset() < runner->MaxOffset() - 0.05f && runner->Offset() > 0.0f &&
        runner->Offset() < wallFace) {
      ++heldByTheWall;
    }
  }
  EXPECT_GT(lowest, 2.0f) << "the runner was thrown across the road at frame " << lowestAt << " of "
                          << frames;
  EXPECT_GT(heldByTheWall, 0) << "the runner never reached the wall";
}

// Level 1 runs both characters over flat, curved and sloped pieces of their own roads, then the
// wedding pieces and the final paths. From the menu's standing pose to the final pose, the lowest
// point of each body stays on the road: the walk's hip bob lifts the hips from where the template
// stands them, it does not drop them to the feet.
TEST_F(ShippedGame, RunnersKeepTheirFeetOnTheRoadFromTheStartToTheFinalPose) {
  auto* manager = Load(1);
  ASSERT_NE(manager, nullptr);
  auto* game = game::GameManager::Instance();
  game->gameMode = game::GameManager::GameMode::BothPlaying;
  ASSERT_TRUE(StepToMenu());
  ASSERT_TRUE(manager->manManager && manager->girlManager);
  std::vector<engine::Ref<game::PlayerController>> runners;
  for (game::PlayerSlot* slot : {manager->manManager.Get(), manager->girlManager.Get()}) {
    runners.emplace_back(slot->GetObject().GetComponent<game::PlayerController>());
    ASSERT_TRUE(runners.back());
  }

  // The sink this guards against is most of a leg; the soles' thickness, a step's lift and the
  // slope under a foot are a few centimetres.
  constexpr float kBelow = 0.05f;
  constexpr float kAbove = 0.08f;
  std::vector<engine::MeshRenderer*> scratch;
  using Road = game::PlayerController::RoadType;
  // The lowest and highest foot height seen on each road type, per runner.
  std::map<std::pair<int, Road>, std::pair<float, float>> seen;
  auto look = [&](const char* when) {
    for (std::size_t i = 0; i < runners.size(); ++i) {
      if (!runners[i]) continue;
      const float h = HeightAboveRoad(*runners[i], scratch);
      auto [it, fresh] = seen.try_emplace({int(i), runners[i]->currentRoad}, h, h);
      it->second = {std::min(it->second.first, h), std::max(it->second.second, h)};
      if (h < -kBelow || h > kAbove) {
        ADD_FAILURE() << (i == 0 ? "man" : "girl") << " " << when << " on road "
                      << static_cast<int>(runners[i]->currentRoad) << " at " << runners[i]->Percent()
                      << ": lowest point " << h << " above the road";
        return false;
      }
    }
    return true;
  };
  ASSERT_TRUE(look("standing in the menu"));

  for (int i = 0; i < 60 * 10 && game->CurrentGameState() == game::GameState::Menu; ++i) {
    game->StartGameplay(false);  // refused until the start view is reached
    Step(1);
  }
  ASSERT_EQ(game->CurrentGameState(), game::GameState::Gameplay);
  int frames = 0;
  for (; frames < 60 * 200 && game->CurrentGameState() == game::GameState::Gameplay; ++frames) {
    Step(1);
    if (!look("running")) break;
  }
  // The final actions play on at the finish; the last of them settles in a few seconds.
  for (int i = 0; i < 60 * 4; ++i) {
    Step(1);
    if (!look("in the final pose")) break;
  }
  for (const Road road : {Road::self, Road::junction, Road::wedding, Road::final}) {
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(seen.count({i, road}), 1u) << (i == 0 ? "man" : "girl") << " never ran road "
                                           << static_cast<int>(road) << " in " << frames << " frames";
    }
  }
}

// The game scene with a level entry that names a road piece nobody made: the menu comes, offers no
// level, and a tap on start stays there with one line more; once the entry is mended the next tap
// builds the level and the one after that plays it.
TEST_F(ShippedGame, ABrokenLevelEntryKeepsTheGameInTheMenuUntilABuildSucceeds) {
  auto* manager = Load(1);
  ASSERT_NE(manager, nullptr);
  Step(1);
  const auto entry = manager->levelData.at(0);
  auto broken = std::make_shared<game::LevelData>(*entry.value);
  broken->manStageIDs += ", NoSuchPiece";
  manager->levelData[0] = {entry.path, broken};
  auto* game = game::GameManager::Instance();
  int ready = 0;
  auto* gameplay = root->GetComponentInChildren<game::GameplayController>();
  ASSERT_NE(gameplay, nullptr);
  gameplay->OnGameplayReady.Subscribe([&] { ++ready; });
  ASSERT_TRUE(StepToMenu());
  EXPECT_FALSE(manager->activeLevel);
  EXPECT_EQ(ready, 0);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "NoSuchPiece"));

  log.Clear();
  game->StartGameplay(false);
  Step(30);
  EXPECT_EQ(game->CurrentGameState(), game::GameState::Menu);
  EXPECT_FALSE(gameplay->IsActive);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Error, "there is no level to start"));

  manager->levelData[0] = entry;
  game->StartGameplay(false);
  EXPECT_TRUE(manager->activeLevel);
  EXPECT_EQ(ready, 1);
  for (int i = 0; i < 60 * 10 && game->CurrentGameState() == game::GameState::Menu; ++i) {
    game->StartGameplay(false);  // refused until the start view is reached
    Step(1);
  }
  EXPECT_EQ(game->CurrentGameState(), game::GameState::Gameplay);
}

}  // namespace
}  // namespace vowline::app
