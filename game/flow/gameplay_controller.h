#pragma once
// Between the game manager and the level manager: builds the current level on request, starts a
// gameplay, reports every start and end to analytics, follows the level's phases with the cameras
// and holds back the end of a gameplay while the final animations play.

#include <functional>

#include <boost/describe.hpp>

#include "game/flow/level_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"

namespace vowline::game {

class Level;

// What the gameplay flow needs of the scene's camera controller; the camera controller derives from
// it. The flow reads `isReady` before it accepts a start and switches set-ups as the level advances.
class CameraControllerBase : public engine::Component {
 public:
  enum class CameraType { StartCamera = 0, ManCamera = 1, GirlCamera = 2, Wedding = 3, Final = 4, Hello = 5 };
  BOOST_DESCRIBE_NESTED_ENUM(CameraType, StartCamera, ManCamera, GirlCamera, Wedding, Final, Hello)

  // The start view has settled and a level may be started.
  bool isReady = false;

  // A blendTime of -1 asks for the controller's default blend.
  virtual void ActivateCamera(CameraType cameraType, float blendTime) = 0;

  // The object each set-up follows and looks at; null leaves the set-up where it is.
  virtual void SetManCameraTargets(engine::Object* /*target*/) {}
  virtual void SetGirlCameraTargets(engine::Object* /*target*/) {}
  virtual void SetHelloCameraTargets(engine::Object* /*target*/) {}
  virtual void SetWeddingCameraTargets(engine::Object* /*target*/) {}
  virtual void SetFinalCameraTargets(engine::Object* /*target*/) {}
};

class GameplayController : public engine::Component {
 public:
  static constexpr float kFinishDelaySeconds = 2.5f;

  // True from StartGameplay until a FinishGameplay begins.
  bool IsActive = false;
  engine::Ref<LevelManager> levelManager;
  engine::Event<bool> OnGameplayFinished;
  engine::Event<> OnGameplayReady;
  engine::Event<bool> OnGameplayStarted;
  // Others reach the camera controller through this field.
  engine::Ref<CameraControllerBase> cameraController;

  BOOST_DESCRIBE_CLASS(GameplayController, (engine::Component), (levelManager, cameraController), (), ())

  // Rebuilds the level and raises OnGameplayReady. A build that fails (the level creator logs why)
  // leaves no level and raises nothing, so the menu never offers a level that is not there.
  // Returns whether a level is ready.
  bool CreateCurrentLevel();
  // The level manager's last build failed. A controller without a level manager has nothing to miss.
  bool IsLevelMissing() const;
  void StartGameplay(bool isGirlStart);
  // Ends at once: reports, plays the haptic pattern and raises OnGameplayFinished.
  void FinishGameplay(bool success);
  // Reports at once and raises OnGameplayFinished `delay` real-time seconds later (the time scale
  // does not stretch it); `onFinished` runs just before the event. Nothing cancels a scheduled end
  // but the destruction of this controller.
  void FinishGameplay(bool success, float delay, std::function<void()> onFinished);
  void RetryGameplay() { CreateCurrentLevel(); }
  void RestartLevel() { CreateCurrentLevel(); }
  // Steps the stored level back (never below 1) and raises a successful end.
  void PrevLevel();
  void UpdatePlayerCamera(LevelManager::LevelState newState);

  // Game time at which the last gameplay started.
  double LastStartTime() const { return _lastStartTime; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void LevelManager_OnLevelFinished(Level& level, bool success);
  void ReportFinish(bool success);
  void RaiseFinished(bool success);
  engine::Routine DelayedFinish(float delay, bool success, std::function<void()> onFinished);

  double _lastStartTime = 0.0;
  engine::Ref<LevelManager> _subscribedLevelManager;
};

}  // namespace vowline::game
