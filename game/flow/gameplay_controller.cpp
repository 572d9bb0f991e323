#include "game/flow/gameplay_controller.h"

#include <string>
#include <utility>

#include "game/flow/game_manager.h"
#include "game/flow/level.h"
#include "game/flow/level_save_data.h"
#include "marketing/core/marketing_sdk.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/haptics/haptics.h"
#include "platform/tween/tween_runner.h"
#include "platform/tween/tweens.h"

namespace vowline::game {

using engine::Log;
using marketing::LevelStatus;
using marketing::MarketingSDK;

namespace {

void PlayOutcomeHaptics(bool success) {
  if (success) {
    haptics::Haptics::PlaySuccess();
  } else {
    haptics::Haptics::PlayFailure();
  }
}

}  // namespace

void GameplayController::Awake() {
  LevelManager* manager = levelManager.Get();
  if (!manager) {
    Log::Warning("GameplayController has no level manager; levels will not be built.");
    return;
  }
  manager->OnLevelFinished.Subscribe(this, &GameplayController::LevelManager_OnLevelFinished);
  manager->OnPlayerCompletedRoad.Subscribe(this, &GameplayController::UpdatePlayerCamera);
  // levelManager is a public field and may point elsewhere later, so OnDestroy unsubscribes from
  // the manager remembered here.
  _subscribedLevelManager = manager;
}

void GameplayController::OnDestroy() {
  if (LevelManager* manager = _subscribedLevelManager.Get()) {
    manager->OnLevelFinished.UnsubscribeOwner(this);
    manager->OnPlayerCompletedRoad.UnsubscribeOwner(this);
  }
}

bool GameplayController::CreateCurrentLevel() {
  if (LevelManager* manager = levelManager.Get()) {
    manager->DestroyLevel();
    manager->CreateLevelRuntime();
    manager->currentState = LevelManager::LevelState::ReadyToStart;
  }
  if (IsLevelMissing()) return false;
  OnGameplayReady.Raise();
  return true;
}

bool GameplayController::IsLevelMissing() const {
  const LevelManager* manager = levelManager.Get();
  return manager && !manager->activeLevel;
}

namespace {

// The level number the analytics hear of: a temporary level's own, so playing one reads no stored
// progress (reading it stores level 1 when there is none).
int PlayedLevelNumber(const LevelManager* manager) {
  return manager && manager->tempLevel > 0 ? manager->levelCount : LevelSaveData::GetLevel();
}

}  // namespace

void GameplayController::StartGameplay(bool isGirlStart) {
  IsActive = true;
  LevelManager* manager = levelManager.Get();
  if (manager) manager->StartLevel(isGirlStart);
  _lastStartTime = engine::Time::time();
  if (auto* analytics = MarketingSDK::Analytics()) {
    // The start carries the bare level number and a present time of zero.
    analytics->LogLevelEvent(PlayedLevelNumber(manager),
                             std::to_string(manager ? manager->currentLevelID : 0), LevelStatus::Start, 0.0f,
                             nullptr);
  }
  OnGameplayStarted.Raise(isGirlStart);
}

void GameplayController::ReportFinish(bool success) {
  IsActive = false;
  auto* analytics = MarketingSDK::Analytics();
  if (!analytics) return;
  const LevelManager* manager = levelManager.Get();
  // The mode is the one the level was played in: the game manager changes it only when the end
  // event arrives, after this report.
  std::string levelID = std::to_string(manager ? manager->currentLevelID : 0);
  if (const GameManager* game = GameManager::Instance()) {
    levelID += ' ';
    levelID += engine::EnumName(game->gameMode);
  }
  const auto played = static_cast<float>(engine::Time::time() - _lastStartTime);
  analytics->LogLevelEvent(PlayedLevelNumber(manager), levelID,
                           success ? LevelStatus::Success : LevelStatus::Fail, played, nullptr);
}

void GameplayController::FinishGameplay(bool success) {
  ReportFinish(success);
  PlayOutcomeHaptics(success);
  OnGameplayFinished.Raise(success);
}

void GameplayController::FinishGameplay(bool success, float delay, std::function<void()> onFinished) {
  Log::Info("FinishGameplay");
  ReportFinish(success);
  if (GetWorld().GetService<tween::TweenRunner>()) {
    // Tied to this controller so a destroyed controller is never called back; the level being
    // rebuilt or destroyed in the meantime does not cancel the end.
    // The level's own end passes no callback; its call then holds only what fits in place, so the
    // frame that ends play allocates nothing.
    if (!onFinished) {
      tween::DelayedCall(
          *this, delay,
          [this, success] {
            Log::Info("FinishGameplay delayedd ");
            RaiseFinished(success);
          },
          /*realTime=*/true);
      return;
    }
    tween::DelayedCall(
        *this, delay,
        [this, success, onFinished = std::move(onFinished)] {
          Log::Info("FinishGameplay delayedd ");
          onFinished();
          RaiseFinished(success);
        },
        /*realTime=*/true);
    return;
  }
  // Without a tween runner the end must still arrive, or the game would stay in its gameplay state.
  StartRoutine(DelayedFinish(delay, success, std::move(onFinished)));
}

// The parameters are taken by value because the coroutine outlives the call; a reference to the
// caller's function could dangle before the wait is over.
engine::Routine GameplayController::DelayedFinish(float delay, bool success,
                                                  std::function<void()> onFinished) {
  co_await engine::WaitRealtime{delay};
  Log::Info("FinishGameplay delayedd ");
  if (onFinished) onFinished();
  RaiseFinished(success);
}

void GameplayController::RaiseFinished(bool success) {
  OnGameplayFinished.Raise(success);
  PlayOutcomeHaptics(success);
}

// Goes through the level manager when there is one, so that its level index is worked out again
// along with the stored number. IsActive stays as it is and the event is raised without delay.
void GameplayController::PrevLevel() {
  if (LevelManager* manager = levelManager.Get()) {
    manager->DecreaseLevel();
  } else {
    LevelSaveData::DecreaseLevel();
  }
  OnGameplayFinished.Raise(true);
  haptics::Haptics::PlaySuccess();
}

// StartLevel sets its state without raising OnPlayerCompletedRoad, so the subscription brings only
// later changes: when the man ran first, the end of his road arrives as GirlPlaying and selects
// GirlCamera.
void GameplayController::UpdatePlayerCamera(LevelManager::LevelState newState) {
  using State = LevelManager::LevelState;
  using Camera = CameraControllerBase::CameraType;
  Camera camera;
  switch (newState) {
    case State::GirlPlaying:
      camera = Camera::GirlCamera;
      break;
    case State::MenPlaying:
      camera = Camera::ManCamera;
      break;
    case State::Wedding:
      camera = Camera::Wedding;
      break;
    case State::Final:
      camera = Camera::Final;
      break;
    default:  // ReadyToStart: the start camera comes with OnGameplayReady
      return;
  }
  if (CameraControllerBase* controller = cameraController.Get()) controller->ActivateCamera(camera, -1.0f);
}

void GameplayController::LevelManager_OnLevelFinished(Level& /*level*/, bool success) {
  FinishGameplay(success, kFinishDelaySeconds, {});
}

}  // namespace vowline::game
