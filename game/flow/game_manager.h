#pragma once
// The game's top-level state machine and its shared configuration: the game mode (who runs), the
// theme of the current level, the star thresholds and the final-action pools. It starts the game,
// moves from loading to the menu, starts a gameplay on request, advances mode, level and theme on a
// success and returns to the menu from the finish screens. Other components reach it through
// Instance() and follow its events.

#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/input/input.h"
#include "utilities/dynamic_settings.h"

namespace vowline::game {

// Included by what the level manager builds on, so this header names the two controllers without
// including them; include gameplay_controller.h or level_manager.h to use them.
class GameplayController;
class LevelManager;

enum class GameState : std::int32_t {
  None = 0,
  Loading = 1,
  Menu = 2,
  Gameplay = 3,
  FinishSuccess = 4,
  FinishFail = 5
};
BOOST_DESCRIBE_ENUM(GameState, None, Loading, Menu, Gameplay, FinishSuccess, FinishFail)

class GameManager : public engine::Component {
 public:
  enum class GameTheme : std::int32_t {
    Classic = 0,
    Rustic = 1,
    Beach = 2,
    ComicBook = 3,
    Christmas = 4,
    Colorful = 5
  };
  BOOST_DESCRIBE_NESTED_ENUM(GameTheme, Classic, Rustic, Beach, ComicBook, Christmas, Colorful)
  enum class GameMode : std::int32_t { BothPlaying = 0, ManPlaying = 1, GirlPlaying = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(GameMode, BothPlaying, ManPlaying, GirlPlaying)
  enum class FinalAction : std::int32_t {
    Argue = 0,
    Cry = 1,
    Disappointed = 2,
    Kiss = 3,
    Sad = 4,
    Slap = 5,
    GetHit = 6
  };
  BOOST_DESCRIBE_NESTED_ENUM(FinalAction, Argue, Cry, Disappointed, Kiss, Sad, Slap, GetHit)
  enum class CharacterTypes : std::int32_t { Normal = 0, Fun = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(CharacterTypes, Normal, Fun)

  // The pair of end-of-level animations the girl and the man play together.
  struct FinalActionSet {
    FinalAction girlFinalAction = FinalAction::Argue;
    FinalAction manFinalAction = FinalAction::Argue;
    friend bool operator==(const FinalActionSet&, const FinalActionSet&) = default;
    BOOST_DESCRIBE_CLASS(FinalActionSet, (), (girlFinalAction, manFinalAction), (), ())
  };

  engine::Ref<GameplayController> gameplayController;
  engine::Ref<utilities::DynamicSettings> dynamicSettings;
  engine::Ref<LevelManager> levelManager;
  bool isGradeSystem = false;
  bool useItemTurn = false;
  engine::Key upGradeKey = engine::Key::None;
  engine::Key downGradeKey = engine::Key::None;
  engine::Key badSmellParticle = engine::Key::None;
  engine::Key badFootPrintParticle = engine::Key::None;
  std::vector<FinalActionSet> successFinalActions;
  std::vector<FinalActionSet> failFinalActions;
  CharacterTypes girlCharacterType = CharacterTypes::Normal;
  CharacterTypes manCharacterType = CharacterTypes::Normal;
  // Changed at run time, never stored: a restart begins again with the editor's mode.
  GameMode gameMode = GameMode::BothPlaying;
  // Computed from the stored theme index.
  GameTheme gameTheme = GameTheme::Classic;
  float maxStarCount = 20.0f;
  float passStarCount = 10.0f;

  engine::Event<GameState, GameState> OnGameStateChanged;  // old, new
  // Ratio of the running character's total to maxStarCount, where the stars came from, how many.
  engine::Event<float, glm::vec3, int> OnStarRatioUpdated;
  // The theme's display text, e.g. "COMICBOOK".
  engine::Event<const std::string&> OnThemeUpdated;

  BOOST_DESCRIBE_CLASS(GameManager, (engine::Component),
                       (gameplayController, dynamicSettings, levelManager, isGradeSystem, useItemTurn,
                        upGradeKey, downGradeKey, badSmellParticle, badFootPrintParticle, successFinalActions,
                        failFinalActions, girlCharacterType, manCharacterType, gameMode, gameTheme,
                        maxStarCount, passStarCount),
                       (), ())

  // The scene's game manager; the first one created keeps the place, later ones remove themselves.
  static GameManager* Instance() { return _instance.Get(); }

  GameState CurrentGameState() const { return _currentGameState; }
  bool IsLoadingFinished() const { return _currentGameState > GameState::Loading; }

  // Stored under "IsVibrationEnabled"; true exactly when the stored value is 1 (nothing stored: 1).
  bool IsVibrationEnabled() const;
  // Writing the current value stores nothing and leaves the haptics switch alone.
  void SetIsVibrationEnabled(bool value);

  // Raises OnGameStateChanged even when the state does not change.
  void ChangeCurrentGameState(GameState newGameState);
  void CalculateGameTheme();
  void GoNextTheme();
  void UpdateTheme(GameTheme newTheme);
  // A random pair from the success or failure pool; an empty pool is logged and gives the default pair.
  FinalActionSet GetFinalAction(bool isSuccess) const;
  void InitializeAfterLoading();
  // Not clamped: the ratio passes 1 once the total passes maxStarCount.
  void UpdateStarCount(float current, const glm::vec3& startWorldPosition, int starCount);
  bool IsLevelPassed(float currentStar) const { return currentStar >= passStarCount; }
  void StartGameplay(bool isGirlStart);
  // Whether StartGameplay would take a tap now rather than ignore it (the start view still moving).
  bool AcceptsStart() const;
  void GameplayController_OnGameplayFinished(bool success);
  void FullyFinishGameplay();
  void RetryGameplay();
  void VibrationSettingChanged(bool enabled);
  void DynamicSettings_OnTestFinished(bool testPassed);
  // The in-game options panel's visibility: game time stands still while it is open.
  void OptionsPanel_OnVisibilityChanged(bool visible);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<GameManager> _instance;

  GameState _currentGameState = GameState::None;
  engine::Ref<GameplayController> _subscribedGameplayController;
  engine::Ref<utilities::DynamicSettings> _subscribedDynamicSettings;
  bool _reportedBadStarCount = false;
};

using FinalActionSet = GameManager::FinalActionSet;

}  // namespace vowline::game
