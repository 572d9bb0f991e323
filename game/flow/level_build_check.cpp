#include "game/flow/level_build_check.h"

#include <algorithm>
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

// A built level's objects: the level and its two characters.
struct BuiltLevel {
  engine::Ref<engine::Object> level, man, girl;
};

BuiltLevel Capture(LevelManager& manager) {
  BuiltLevel built;
  if (Level* level = manager.activeLevel.Get()) built.level = &level->GetObject();
  if (PlayerSlot* man = manager.manManager.Get()) built.man = &man->GetObject();
  if (PlayerSlot* girl = manager.girlManager.Get()) built.girl = &girl->GetObject();
  return built;
}

// The objects go at once, not at the end of a frame that this run never steps.
void DestroyNow(engine::World& world, BuiltLevel& built) {
  for (engine::Ref<engine::Object>* object : {&built.level, &built.man, &built.girl}) {
    if (engine::Object* o = object->Get()) world.DestroyImmediate(*o);
    object->Reset();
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
    reportOut["first_level_build_ms"] = nullptr;
    reportOut["level_build_ms_max"] = 0.0;
    return false;
  }
  const int savedIndex = manager->currentLevelIndex;
  bool ok = !manager->levelData.empty();
  BuiltLevel previous;
  double firstMs = -1.0;
  double maxMs = 0.0;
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
    // As in play, a later level's pieces are compiled before its build (on the previous level's end
    // screens); the first build reads its own.
    if (i > 0) manager->PrepareLevelTemplates();
    // As in play, the previous level is let go (and removed only after the next one is built), so
    // what both use stays loaded and the timing is the one a player meets.
    manager->DestroyLevel();
    const auto start = std::chrono::steady_clock::now();
    manager->CreateLevelRuntime();
    const auto end = std::chrono::steady_clock::now();
    DestroyNow(world, previous);
    Level* level = manager->activeLevel.Get();
    row["ok"] = level != nullptr;
    if (level) {
      row["man_pieces"] = level->manStages.size();
      row["girl_pieces"] = level->girlStages.size();
      row["wedding_pieces"] = level->weddingStages.size();
      const double ms = std::chrono::duration<double, std::milli>(end - start).count();
      row["build_ms"] = ms;
      if (firstMs < 0.0) firstMs = ms;
      maxMs = std::max(maxMs, ms);
    } else {
      ok = false;
    }
    levels.push_back(std::move(row));
    previous = Capture(*manager);
  }
  manager->DestroyLevel();
  DestroyNow(world, previous);
  manager->currentLevelIndex = savedIndex;
  reportOut["levels_built"] = std::move(levels);
  reportOut["first_level_build_ms"] = firstMs >= 0.0 ? nlohmann::json(firstMs) : nlohmann::json();
  reportOut["level_build_ms_max"] = maxMs;
  return ok;
}

}  // namespace vowline::game
