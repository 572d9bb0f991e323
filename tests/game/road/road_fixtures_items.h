#pragma once
// Shared pieces of the item-spot and gate tests: type registration, a content folder written on the
// fly, a game manager that holds the theme and the grade switch without running the game, and
// building objects from template JSON the way the level does.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "game/flow/collectible_save_handler.h"
#include "game/flow/game_manager.h"
#include "game/road/road_types.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"
#include "platform/engine/world.h"
#include "tests/support/test_world.h"

namespace vowline::game::roadtest {

using Json = nlohmann::json;
using GameTheme = GameManager::GameTheme;

inline ::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
  if (glm::length(a - b) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within "
                                       << eps << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

class RoadItemsTest : public testing::WorldTest {
 protected:
  RoadItemsTest() {
    engine::RegisterEngineTypes();
    RegisterRoadTypes();
    engine::Resources::SetContentRoot(content.Path());
  }
  ~RoadItemsTest() override {
    engine::Resources::SetContentRoot(engine::Resources::DefaultContentRoot());
    // The identifier table is process-wide; leave it as the real content has it.
    if (engine::Resources::Resolve("CollectibleInfos")) CollectibleSaveHandler::InitializeStages();
  }

  void WriteJson(const std::string& name, const Json& value) {
    const auto file = content.Path() / (name + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << value.dump(1);
  }

  // Holds the theme and the grade switch; disabled, so it never starts the game's own flow.
  GameManager& MakeGameManager(GameTheme theme, bool gradeSystem = false) {
    GameManager& game = World().CreateObject("Game").AddComponent<GameManager>();
    game.SetEnabled(false);
    game.gameTheme = theme;
    game.isGradeSystem = gradeSystem;
    return game;
  }

  engine::Object& Build(const Json& node, engine::Object* parent = nullptr) {
    auto source = engine::Template::Parse(node.dump(), node.value("name", std::string("Template")));
    engine::Object* copy = source ? World().Instantiate(*source, parent) : nullptr;
    EXPECT_NE(copy, nullptr);
    return *copy;
  }

  static engine::Object& Child(engine::Object& root, const char* path) {
    engine::Object* found = root.Find(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }

  testing::TempDir content;
};

}  // namespace vowline::game::roadtest
