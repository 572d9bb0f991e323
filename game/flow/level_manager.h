#pragma once
// Knows which level to play, builds it with its two characters, starts the first runner, follows
// both characters from road to road and decides when the second runner starts, when the couple
// walks the wedding road and when the level is won or lost. The gameplay controller drives it and
// listens to OnLevelFinished and OnPlayerCompletedRoad.
//
// The level list loops: the stored level number N plays entry (N - 1) modulo the list's length.
// A temporary level (CreateTempLevel) plays an entry now without reading or writing the stored
// number: a later start carries on where the player left off.

#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "game/flow/level_data.h"
#include "game/flow/level_road_types.h"
#include "game/flow/stage_contents.h"
#include "game/flow/wedding_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/resources.h"
#include "platform/engine/template.h"

namespace vowline::game {

class Level;
class PlayerSlot;
class RuntimeLevelCreator;

class LevelManager : public engine::Component {
 public:
  enum class LevelState { ReadyToStart = 0, GirlPlaying = 1, MenPlaying = 2, Wedding = 3, Final = 4 };
  BOOST_DESCRIBE_NESTED_ENUM(LevelState, ReadyToStart, GirlPlaying, MenPlaying, Wedding, Final)

  LevelState currentState = LevelState::ReadyToStart;
  engine::Ref<RuntimeLevelCreator> runtimeLevelCreator;
  // Dressed by the gates the man slot passes.
  engine::Ref<WeddingManager> weddingManager;
  // Every level in play order; must not be empty.
  std::vector<engine::Asset<LevelData>> levelData;

  // Run time.
  engine::Ref<Level> activeLevel;
  int currentLevelID = 0;
  engine::Asset<LevelData> activeLevelData;
  engine::Ref<PlayerSlot> manManager;
  engine::Ref<PlayerSlot> girlManager;
  int levelCount = 0;
  int currentLevelIndex = 0;
  bool isGirlStartLevel = false;
  bool isLevelCompleted = false;
  // Above 0: the entry (from 1) played in place of the stored level; see CreateTempLevel.
  int tempLevel = 0;

  engine::Event<Level&> OnLevelStarted;
  engine::Event<Level&, bool> OnLevelFinished;
  // The level entered a new phase; the gameplay controller switches the camera.
  engine::Event<LevelState> OnPlayerCompletedRoad;
  // A level and its characters were built; the argument is the real time it took, in milliseconds.
  // Run reports watch it: the first build also loads the level's assets.
  engine::Event<double> OnLevelBuilt;

  BOOST_DESCRIBE_CLASS(LevelManager, (engine::Component),
                       (currentState, runtimeLevelCreator, weddingManager, levelData), (), ())

  // Plays entry `entry` (from 1) of the list from the next build on, leaving the stored level alone;
  // finishing it moves on (or back) through the list in memory only. False, with nothing changed,
  // for an entry the list does not have.
  bool CreateTempLevel(int entry);
  // Back to the stored level from the next build on.
  void DeleteTempLevel();

  // Reads the stored level number (or the temporary level) into levelCount and currentLevelIndex.
  void CalculateCurrentLevelIndex();
  void IncreaseLevel();
  // Never below level 1.
  void DecreaseLevel();

  // Builds the level at currentLevelIndex and its characters. On a build that fails (logged by the
  // level creator) there is no active level afterwards.
  void CreateLevelRuntime();
  // Removes the active level and both characters; the references read empty once the frame ends.
  void DestroyLevel();
  void PrepareCurrentLevel();
  // Loads and compiles the road pieces of the level at currentLevelIndex and lets the stage
  // catalogue go of every other piece. Runs on Start (under the loading screen) and whenever the
  // level number moves on (on the end screens of a won level), so the next build copies from
  // compiled pieces instead of reading them.
  void PrepareLevelTemplates();
  void StartLevel(bool isGirlStart);
  void UpdateState(LevelState newState) { currentState = newState; }
  // Ends the level once: a second call on the same level does nothing.
  void FinishLevel(bool isSuccess);

  void StartFinalControl();
  void StartWeddingControl();
  void StartWeddingCamera();

  // Handlers of the characters' and the level's events.
  void OnPlayerItemCollect(int totalStarCount, PlayerSlot& player, glm::vec3 starPosition,
                           int collectedStarCount);
  // Only the man slot's gates reach it; the wedding takes the gate's kind, theme and quality.
  void OnGatePassed(IGate& gate);
  void PlayerStartedRoad(PlayerSlot& manager, RoadType startedRoad);
  void PlayerCompletedRoad(PlayerSlot& manager, RoadType finishedRoad);

  // Debug keys.
  void UpgradePlayer();
  void DownGradePlayer();
  void StartBadSmell();
  void StartBadFootPrint();

  void Fire_OnLevelStarted();
  void Fire_OnLevelFinished(bool success);
  // The active level's weight on a lone runner's star total at the junction (1 without a level).
  float StarMultiplier() const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // A character made from `source`, or null when there is no template or the template carries no
  // PlayerSlot (a copy that nothing could drive is removed again).
  PlayerSlot* CreateCharacter(const engine::Template* source);
  void BuildLevelRuntime();
  void CreateColorfulManagers(bool girlsPlay);
  void TwoRunnerRules(PlayerSlot& manager, RoadType finishedRoad);
  void OneRunnerRules(PlayerSlot& manager, RoadType finishedRoad);
  void UnsubscribeCharacters();
};

}  // namespace vowline::game
