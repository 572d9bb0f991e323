/*
 * Turns a level number into an entry of the level list, has that entry built together with two
 * characters, and then advances play by answering events. A build subscribes this object to the
 * level's road events and to the characters' item and gate events, and teardown takes the same
 * subscriptions off again. During play, each finished road goes to one of two rule sets, chosen by
 * game mode, which start the next runner, the wedding walk or the end of the level. The slots, the
 * active level and the state are shared by all these steps, and a slot may be empty, so each use
 * checks it first.
 */
#include "game/flow/level_manager.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "game/flow/catalogues.h"
#include "game/flow/game_manager.h"
#include "game/flow/level.h"
#include "game/flow/level_data.h"
#include "game/flow/level_player_slot.h"
#include "game/flow/level_save_data.h"
#include "game/flow/runtime_level_creator.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"

namespace vowline::game {
namespace {

using GameMode = GameManager::GameMode;

// Lateral places of the two look-alike characters on the shared wedding road in the Colorful theme.
constexpr float kColorfulJunctionOffset = 0.45f;

// Without a game manager the level runs by the two-character rules.
GameMode CurrentGameMode() {
  const GameManager* manager = GameManager::Instance();
  return manager ? manager->gameMode : GameMode::BothPlaying;
}

}  // namespace

void LevelManager::Start() {
  // Must come first, because PrepareLevelTemplates picks its entry by currentLevelIndex.
  CalculateCurrentLevelIndex();
  // The first level is built once loading is done; its pieces are compiled while the loading screen
  // shows.
  PrepareLevelTemplates();
}

// Only detaches the handlers, which are registered with this object's pointer and must not outlive
// it. The level and the characters stay in the world; removing them is DestroyLevel's work.
void LevelManager::OnDestroy() {
  if (Level* level = activeLevel.Get()) {
    level->OnPlayerFinishedRoad.UnsubscribeOwner(this);
    level->OnPlayerStartedRoad.UnsubscribeOwner(this);
  }
  UnsubscribeCharacters();
}

bool LevelManager::CreateTempLevel(int entry) {
  // Entries count from 1, so a list of five accepts 1 to 5. Refusing 0 matters because tempLevel 0
  // means that no temporary level is set.
  if (entry < 1 || entry > static_cast<int>(levelData.size())) return false;
  tempLevel = entry;
  CalculateCurrentLevelIndex();
  return true;
}

void LevelManager::DeleteTempLevel() {
  tempLevel = 0;
  CalculateCurrentLevelIndex();
}

void LevelManager::CalculateCurrentLevelIndex() {
  const int level = tempLevel > 0 ? tempLevel : LevelSaveData::GetLevel();
  // Keeps the number as it stands, not wrapped to the list; only currentLevelIndex is wrapped.
  levelCount = level;
  if (levelData.empty()) {
    // The loop needs at least one entry; say so instead of dividing by zero.
    engine::Log::Error("LevelManager: the level list is empty; there is no level to play");
    currentLevelIndex = 0;
    return;
  }
  const int count = static_cast<int>(levelData.size());
  // With five entries, level 7 gives 6 % 5 = 1, the second entry. Adding count before the second
  // modulo keeps the index from going negative, since % in C++ takes the sign of its left operand:
  // level 0 would give -1, then 4.
  currentLevelIndex = ((level - 1) % count + count) % count;
}

void LevelManager::IncreaseLevel() {
  if (tempLevel > 0) {
    // Wraps at the end of the list: with five entries 4 becomes 5 and 5 becomes 1. The max keeps
    // an empty list from causing a division by zero.
    tempLevel = tempLevel % std::max<int>(static_cast<int>(levelData.size()), 1) + 1;
    CalculateCurrentLevelIndex();
    PrepareLevelTemplates();
    return;
  }
  levelCount = LevelSaveData::IncreaseLevel();
  CalculateCurrentLevelIndex();
  PrepareLevelTemplates();
}

void LevelManager::DecreaseLevel() {
  if (tempLevel > 0) {
    // Stops at the first entry; unlike IncreaseLevel, it does not wrap around.
    tempLevel = std::max(tempLevel - 1, 1);
    CalculateCurrentLevelIndex();
    PrepareLevelTemplates();
    return;
  }
  levelCount = LevelSaveData::DecreaseLevel();
  CalculateCurrentLevelIndex();
  PrepareLevelTemplates();
}

void LevelManager::PrepareLevelTemplates() {
  // Also covers the empty list, where the index is 0 and the size is 0.
  if (currentLevelIndex < 0 || currentLevelIndex >= static_cast<int>(levelData.size())) return;
  const engine::Asset<LevelData>& entry = levelData[static_cast<std::size_t>(currentLevelIndex)];
  if (!entry) return;
  std::vector<std::string> ids{std::string(RuntimeLevelCreator::kJunctionStageID)};
  for (const std::string* chain : {&entry->manStageIDs, &entry->girlStageIDs, &entry->weddingStageIDs}) {
    for (std::string& id : ParseStageIDs(*chain)) ids.push_back(std::move(id));
  }
  // The list has to be complete, with the junction piece and all three chains, because the
  // catalogue drops pieces that are not named in it.
  StageSaveHandler::HoldParts(ids);
}

PlayerSlot* LevelManager::CreateCharacter(const engine::Template* source) {
  if (!source) return nullptr;
  engine::Object* copy = GetWorld().Instantiate(*source);
  if (!copy) return nullptr;
  if (PlayerSlot* slot = copy->GetComponent<PlayerSlot>()) return slot;
  // A copy without a slot is removed at once, so it does not linger in the world until the frame
  // ends.
  GetWorld().DestroyImmediate(*copy);
  return nullptr;
}

void LevelManager::CreateLevelRuntime() {
  const auto start = std::chrono::steady_clock::now();
  BuildLevelRuntime();
  // BuildLevelRuntime returns nothing; an empty activeLevel is how a failed build shows, and then
  // no build time is reported.
  if (activeLevel) {
    OnLevelBuilt.Raise(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
}

void LevelManager::BuildLevelRuntime() {
  // Cleared before the checks, so that every early return below leaves no active level, even when
  // the previous one is only destroyed at the end of the frame.
  activeLevel = nullptr;
  if (levelData.empty() || currentLevelIndex < 0 || currentLevelIndex >= static_cast<int>(levelData.size())) {
    engine::Log::Error("LevelManager: no level entry " + std::to_string(currentLevelIndex) +
                       " in a list of " + std::to_string(levelData.size()));
    return;
  }
  activeLevelData = levelData[static_cast<std::size_t>(currentLevelIndex)];
  RuntimeLevelCreator* creator = runtimeLevelCreator.Get();
  if (!creator) {
    engine::Log::Error("LevelManager: no runtime level creator to build the level with");
    return;
  }
  Level* level = creator->CreateLevel(activeLevelData);
  if (!level) return;

  const GameManager* game = GameManager::Instance();
  if (game && game->gameTheme == GameManager::GameTheme::Colorful) {
    // Set early here because CreateColorfulManagers reads the stages through activeLevel.
    activeLevel = level;
    CreateColorfulManagers(game->gameMode == GameMode::GirlPlaying);
  } else {
    girlManager = CreateCharacter(PlayerSaveHandler::GetGirlPlayer().get());
    manManager = CreateCharacter(PlayerSaveHandler::GetMenPlayer().get());
  }
  // The wedding is the man's to dress: the girl's gates change only her looks.
  if (PlayerSlot* man = manManager.Get()) man->OnPassedFromGate.Subscribe(this, &LevelManager::OnGatePassed);

  activeLevel = level;
  isLevelCompleted = false;
  currentLevelID = activeLevelData->levelID;
  // The characters must exist by now, and the subscriptions for items and roads follow, so
  // whatever SetPlayers raises on those events does not reach this object.
  level->SetPlayers(manManager.Get(), girlManager.Get());
  for (PlayerSlot* slot : {manManager.Get(), girlManager.Get()}) {
    if (slot) slot->OnItemCollected.Subscribe(this, &LevelManager::OnPlayerItemCollect);
  }
  level->OnPlayerFinishedRoad.Subscribe(this, &LevelManager::PlayerCompletedRoad);
  level->OnPlayerStartedRoad.Subscribe(this, &LevelManager::PlayerStartedRoad);
}

// Makes both characters from one template and then tells them apart by role, side of the road and
// control type. The slot whose body is of the other kind gets its control type switched, because
// the road rules ask GetControllerType, not the slot, who has finished. With girlsPlay, for
// example, the man slot holds a girl's body but must still report man.
void LevelManager::CreateColorfulManagers(bool girlsPlay) {
  const auto source = girlsPlay ? PlayerSaveHandler::GetGirlPlayer() : PlayerSaveHandler::GetMenPlayer();
  girlManager = CreateCharacter(source.get());
  manManager = CreateCharacter(source.get());
  PlayerSlot* girl = girlManager.Get();
  PlayerSlot* man = manManager.Get();
  if (girl) {
    girl->SetManagerType(ManagerType::Waiter);
    girl->UpdateJunctionOffset(kColorfulJunctionOffset);
    if (!girlsPlay) girl->UpdateControlType(ControllerType::girl);
  }
  if (man) {
    man->SetManagerType(ManagerType::Runner);
    man->UpdateJunctionOffset(-kColorfulJunctionOffset);
    if (girlsPlay) man->UpdateControlType(ControllerType::man);
  }
  // Both bodies are of one kind, so every item gives that kind's looks, whatever road it is on.
  const Level* level = activeLevel.Get();
  if (!level) return;
  const CollectibleTypeBase type = girlsPlay ? CollectibleTypeBase::Girl : CollectibleTypeBase::Man;
  for (const auto* stages : {&level->manStages, &level->girlStages, &level->weddingStages}) {
    for (const auto& stage : *stages) {
      if (!stage) continue;
      for (const auto& item : stage->CollectibleItems()) {
        if (auto* collectible = dynamic_cast<ICollectibleItem*>(item.Get())) {
          collectible->Create(glm::vec3(0.0f, 0.0f, 1.0f), type);
        }
      }
    }
  }
}

// Mirrors the subscriptions of BuildLevelRuntime: items on both slots, gates on the man slot only.
void LevelManager::UnsubscribeCharacters() {
  for (PlayerSlot* slot : {manManager.Get(), girlManager.Get()}) {
    if (slot) slot->OnItemCollected.UnsubscribeOwner(this);
  }
  if (PlayerSlot* man = manManager.Get()) man->OnPassedFromGate.UnsubscribeOwner(this);
}

// Handlers come off before the objects are destroyed, since destruction waits for the end of the
// frame and an event raised until then would still arrive here.
void LevelManager::DestroyLevel() {
  if (Level* level = activeLevel.Get()) {
    level->OnPlayerFinishedRoad.UnsubscribeOwner(this);
    level->OnPlayerStartedRoad.UnsubscribeOwner(this);
    GetWorld().Destroy(level->GetObject());
  }
  UnsubscribeCharacters();
  if (PlayerSlot* man = manManager.Get()) GetWorld().Destroy(man->GetObject());
  if (PlayerSlot* girl = girlManager.Get()) GetWorld().Destroy(girl->GetObject());
  engine::Resources::UnloadUnusedAssets();
}

void LevelManager::PrepareCurrentLevel() {
  DestroyLevel();
  CreateLevelRuntime();
  // Set whether or not the build succeeded; activeLevel tells whether there is a level to start.
  currentState = LevelState::ReadyToStart;
}

void LevelManager::StartLevel(bool isGirlStart) {
  // Raised before the fields below change, so a listener still sees the previous state and
  // starter.
  Fire_OnLevelStarted();
  isGirlStartLevel = isGirlStart;
  if (isGirlStart) {
    if (PlayerSlot* girl = girlManager.Get()) girl->StartConrol();
    currentState = LevelState::GirlPlaying;
  } else {
    if (PlayerSlot* man = manManager.Get()) man->StartConrol();
    currentState = LevelState::MenPlaying;
  }
}

float LevelManager::StarMultiplier() const {
  return activeLevelData ? activeLevelData->starMultiplier : 1.0f;
}

void LevelManager::OnPlayerItemCollect(int totalStarCount, PlayerSlot& /*player*/, glm::vec3 starPosition,
                                       int collectedStarCount) {
  if (GameManager* game = GameManager::Instance()) {
    // The multiplier weighs the running total, while the item's own stars are passed on unscaled:
    // at 1.5, a total of 10 is reported as 15.
    game->UpdateStarCount(StarMultiplier() * static_cast<float>(totalStarCount), starPosition,
                          collectedStarCount);
  }
}

void LevelManager::OnGatePassed(IGate& gate) {
  WeddingManager* wedding = weddingManager.Get();
  if (!wedding) {
    engine::Log::Warning("LevelManager: no wedding manager to take gate " + std::to_string(gate.ID()));
    return;
  }
  wedding->GatePassed(gate.GetGroupType(), gate.GetGateType(), gate.IsGood());
}

void LevelManager::PlayerStartedRoad(PlayerSlot& manager, RoadType startedRoad) {
  // Only the man's start counts, because StartFinalControl acts on both characters and would
  // otherwise raise its event once for each.
  if (startedRoad == RoadType::final && manager.GetControllerType() == ControllerType::man)
    StartFinalControl();
}

void LevelManager::StartFinalControl() {
  if (PlayerSlot* girl = girlManager.Get()) girl->StartFinalRoad();
  if (PlayerSlot* man = manManager.Get()) man->StartFinalRoad();
  // Set before the event, so a handler that reads currentState finds the new phase.
  currentState = LevelState::Final;
  OnPlayerCompletedRoad.Raise(LevelState::Final);
}

void LevelManager::StartWeddingCamera() {
  currentState = LevelState::Wedding;
  OnPlayerCompletedRoad.Raise(LevelState::Wedding);
}

void LevelManager::StartWeddingControl() {
  if (Level* level = activeLevel.Get()) level->StartWeddingControl();
}

void LevelManager::PlayerCompletedRoad(PlayerSlot& manager, RoadType finishedRoad) {
  if (CurrentGameMode() == GameMode::BothPlaying) {
    TwoRunnerRules(manager, finishedRoad);
  } else {
    OneRunnerRules(manager, finishedRoad);
  }
}

// The first runner's end of road starts the other, and the second's end moves on to the wedding.
// If the girl started, her finish gives false != true, so she ran first; the man's gives true !=
// true, so he ran second. These rules never end a level as lost.
void LevelManager::TwoRunnerRules(PlayerSlot& manager, RoadType finishedRoad) {
  const bool isMan = manager.GetControllerType() == ControllerType::man;
  // Whether the finishing character is the one who ran first.
  const bool ranFirst = isMan != isGirlStartLevel;
  switch (finishedRoad) {
    case RoadType::self:
      if (ranFirst) {
        PlayerSlot* next = isMan ? girlManager.Get() : manManager.Get();
        if (next) next->StartConrol();
        currentState = isMan ? LevelState::GirlPlaying : LevelState::MenPlaying;
        OnPlayerCompletedRoad.Raise(currentState);
      } else {
        engine::Log::Info("Update Camera");
        StartWeddingCamera();
      }
      break;
    case RoadType::junction:
      // The first runner's arrival is ignored; the couple sets off only when the second has
      // reached the junction.
      if (!ranFirst) {
        engine::Log::Info(isMan ? "start Together" : "start Together2");
        StartWeddingControl();
      }
      break;
    case RoadType::wedding:
      break;
    case RoadType::final:
      if (isMan) FinishLevel(true);
      break;
  }
}

// The junction is where a lone runner wins or loses the right to go on: with a multiplier of 2 and
// 30 stars, IsLevelPassed is asked about 60.
void LevelManager::OneRunnerRules(PlayerSlot& manager, RoadType finishedRoad) {
  switch (finishedRoad) {
    case RoadType::self:
      StartWeddingCamera();
      break;
    case RoadType::junction: {
      const float stars = StarMultiplier() * manager.GetTotalStarCount();
      const GameManager* game = GameManager::Instance();
      if (game && game->IsLevelPassed(stars)) {
        engine::Log::Info("start Together");
        StartWeddingControl();
      } else {
        FinishLevel(false);
      }
      break;
    }
    case RoadType::wedding:
      break;
    case RoadType::final:
      FinishLevel(true);
      break;
  }
}

void LevelManager::FinishLevel(bool isSuccess) {
  if (isLevelCompleted) return;
  // Set first: a handler of what follows that ends the level again must find it ended.
  isLevelCompleted = true;
  GameManager::FinalActionSet pair;
  // Without a game manager both characters get the default actions of an empty pair.
  if (const GameManager* game = GameManager::Instance()) pair = game->GetFinalAction(isSuccess);
  if (Level* level = activeLevel.Get()) level->RotateWeddingCamTarget();
  if (PlayerSlot* girl = girlManager.Get()) girl->RoadCompleted(pair.girlFinalAction);
  if (PlayerSlot* man = manManager.Get()) man->RoadCompleted(pair.manFinalAction);
  Fire_OnLevelFinished(isSuccess);
}

void LevelManager::UpgradePlayer() {
  for (PlayerSlot* slot : {manManager.Get(), girlManager.Get()}) {
    // Applies only to a character moving on its own road, not on the junction, wedding or final
    // road.
    if (slot && slot->IsActive() && slot->CurrentRoad() == RoadType::self) slot->Upgrade();
  }
}

void LevelManager::DownGradePlayer() {
  for (PlayerSlot* slot : {manManager.Get(), girlManager.Get()}) {
    if (slot && slot->IsActive() && slot->CurrentRoad() == RoadType::self) slot->DownGrade();
  }
}

void LevelManager::StartBadSmell() {
  for (PlayerSlot* slot : {manManager.Get(), girlManager.Get()}) {
    // Unlike the upgrade keys, this works on whichever road the character is moving.
    if (slot && slot->IsActive()) slot->StartBadSmell();
  }
}

void LevelManager::StartBadFootPrint() {
  for (PlayerSlot* slot : {manManager.Get(), girlManager.Get()}) {
    if (slot && slot->IsActive()) slot->StartBadFootPrint();
  }
}

void LevelManager::Fire_OnLevelStarted() {
  if (Level* level = activeLevel.Get()) OnLevelStarted.Raise(*level);
}

void LevelManager::Fire_OnLevelFinished(bool success) {
  // Without an active level nothing is raised, as the event must carry a level.
  if (Level* level = activeLevel.Get()) OnLevelFinished.Raise(*level, success);
}

}  // namespace vowline::game
