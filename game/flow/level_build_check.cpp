#include "game/flow/level_build_check.h"

#include <chrono>
#include <cstddef>
#include <string>

#include "game/flow/level.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_player_slot.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"

namespace vowline::game {
namespace {

LevelManager* FindOrCreateLevelManager(engine::World& world) {
  if (LevelManager* manager = world.FindObjectOfType<LevelManager>(true)) return manager;
  auto system = engine::Resources::LoadTemplate(kLevelSystemTemplate);
  engine::Object* copy = system ? world.Instantiate(*system) : nullptr;
  return copy ? copy->GetComponentInChildren<LevelManager>(true) : nullptr;
}

// The level and its characters go at once, not at the end of a frame that this run never steps.
void DestroyNow(engine::World& world, LevelManager& manager, Level* level) {
  manager.DestroyLevel();
  if (level) world.DestroyImmediate(level->GetObject());
  for (PlayerSlot* slot : {manager.manManager.Get(), manager.girlManager.Get()}) {
    if (slot) world.DestroyImmediate(slot->GetObject());
  }
}

}  // namespace

bool BuildAllLevels(engine::World& world, nlohmann::json& reportOut) {
  nlohmann::json levels = nlohmann::json::array();
  LevelManager* manager = FindOrCreateLevelManager(world);
  if (!manager) {
    engine::Log::Error(std::string("Build levels: no level manager in the scene and none from ") +
                       kLevelSystemTemplate);
    reportOut["levels_built"] = levels;
    return false;
  }
  const int savedIndex = manager->currentLevelIndex;
  bool ok = !manager->levelData.empty();
  if (!ok) engine::Log::Error("Build levels: the level list is empty");

  for (std::size_t i = 0; i < manager->levelData.size(); ++i) {
    const engine::Asset<LevelData>& entry = manager->levelData[i];
    nlohmann::json row = {{"index", i}};
    if (!entry) {
      // The template loader already said which entry named which missing asset.
      row["ok"] = false;
      levels.push_back(std::move(row));
      ok = false;
      continue;
    }
    row["asset"] = entry.path;
    row["levelID"] = entry->levelID;
    manager->currentLevelIndex = static_cast<int>(i);
    const auto start = std::chrono::steady_clock::now();
    manager->CreateLevelRuntime();
    const auto end = std::chrono::steady_clock::now();
    Level* level = manager->activeLevel.Get();
    row["ok"] = level != nullptr;
    if (level) {
      row["man_pieces"] = level->manStages.size();
      row["girl_pieces"] = level->girlStages.size();
      row["wedding_pieces"] = level->weddingStages.size();
      row["build_ms"] = std::chrono::duration<double, std::milli>(end - start).count();
    } else {
      ok = false;
    }
    levels.push_back(std::move(row));
    DestroyNow(world, *manager, level);
  }
  manager->currentLevelIndex = savedIndex;
  reportOut["levels_built"] = std::move(levels);
  return ok;
}

}  // namespace vowline::game
