/*
 * Turns gameplay events into camera priority changes. Start subscribes to one gameplay controller:
 * its ready event leads to the start view or, in the one-player modes, to a timed greeting
 * routine, and its started event to the view of the character that runs first. These paths all end
 * in ActivateCamera, which relies on activeCameraType to know which set-up to demote.
 */
#include "game/characters/camera_controller.h"

#include "game/flow/game_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/reflection.h"

namespace vowline::game {

using engine::Log;

void CameraController::Start() {
  activeCameraType = CameraType::StartCamera;
  GameplayController* controller = gameplayController.Get();
  if (!controller) {
    if (GameManager* manager = GameManager::Instance()) controller = manager->gameplayController.Get();
  }
  if (!controller) {
    Log::Warning("CameraController has no gameplay controller; the start and game views will not switch.");
    return;
  }
  controller->OnGameplayStarted.Subscribe(this, &CameraController::ActivateGameCamera);
  controller->OnGameplayReady.Subscribe(this, &CameraController::ActivateStartCamera);
  // Remembers the controller actually used, which may be the manager's and not the field's, so
  // OnDestroy unsubscribes from the same one.
  _subscribed = controller;
}

void CameraController::OnDestroy() {
  if (GameplayController* controller = _subscribed.Get()) {
    controller->OnGameplayStarted.UnsubscribeOwner(this);
    controller->OnGameplayReady.UnsubscribeOwner(this);
  }
}

vcam::VirtualCamera* CameraController::GetCamera(CameraType type) const {
  switch (type) {
    case CameraType::ManCamera:
      return manCamera.Get();
    case CameraType::GirlCamera:
      return girlCamera.Get();
    case CameraType::Wedding:
      return weddingCamera.Get();
    case CameraType::Final:
      return finalCamera.Get();
    case CameraType::Hello:
      return helloCamera.Get();
    case CameraType::StartCamera:
      break;
  }
  return startCamera.Get();
}

void CameraController::ActivateCamera(CameraType cameraType, float blendTime) {
  // Demoting first and promoting last means a switch to the active set-up leaves it on top.
  DeActivateCamera(GetCamera(activeCameraType));
  activeCameraType = cameraType;
  // Only negative times are replaced: -1 becomes defaultBlendTime, while 0 stays 0 and cuts at
  // once.
  if (blendTime < 0.0f) blendTime = defaultBlendTime;
  if (vcam::CameraBrain* b = brain.Get()) {
    b->defaultBlend.time = blendTime;
  } else {
    Log::Warning("CameraController has no camera brain; the blend time is not applied.");
  }
  if (vcam::VirtualCamera* camera = GetCamera(cameraType)) {
    camera->SetPriority(kActiveCameraPriority);
  } else {
    Log::Warning("CameraController has no camera set up for the requested view; the view stays as it is.");
  }
}

void CameraController::DeActivateCamera(vcam::VirtualCamera* camera) {
  // Null is expected here, since ActivateCamera records a type as active even when no camera is
  // assigned to it.
  if (camera) camera->SetPriority(kDeActiveCameraPriority);
}

void CameraController::ActivateStartCamera() {
  // A level rebuilt while the previous greeting still runs must not be released by the old one.
  StopGreeting();
  GameManager::GameMode mode = GameManager::GameMode::BothPlaying;
  // Without a manager the mode stays BothPlaying, so there is no greeting and the level is ready
  // at once.
  if (const GameManager* manager = GameManager::Instance()) mode = manager->gameMode;
  if (mode == GameManager::GameMode::BothPlaying) {
    ActivateCamera(CameraType::StartCamera, 0.0f);
    isReady = true;
    return;
  }
  ActivateCamera(CameraType::Hello, 0.0f);
  const CameraType next =
      mode == GameManager::GameMode::GirlPlaying ? CameraType::GirlCamera : CameraType::ManCamera;
  isReady = false;
  _greetingRunning = true;
  _greeting = StartRoutine(Greeting(next));
}

void CameraController::ActivateGameCamera(bool isGirlStarted) {
  ActivateCamera(isGirlStarted ? CameraType::GirlCamera : CameraType::ManCamera, -1.0f);
}

engine::Routine CameraController::Greeting(CameraType next) {
  co_await engine::WaitSeconds{kGreetingSeconds};
  ActivateCamera(next, -1.0f);
  // The same value that -1 resolved to above, so the wait matches the blend; with the default of 1
  // second, isReady turns true about 3 seconds after the greeting began.
  co_await engine::WaitSeconds{defaultBlendTime};
  isReady = true;
  _greetingRunning = false;
}

void CameraController::StopGreeting() {
  // _greeting keeps its old id after the routine ends, so this flag alone tells whether there is
  // something to stop.
  if (!_greetingRunning) return;
  StopRoutine(_greeting);
  // A stopped routine never reaches its own last lines, so the flag is cleared here; isReady is
  // left to the caller.
  _greetingRunning = false;
}

void CameraController::SetTargets(const engine::Ref<vcam::VirtualCamera>& camera, engine::Object* target) {
  if (vcam::VirtualCamera* c = camera.Get()) {
    c->SetTargets(target);
  } else {
    Log::Warning("CameraController was handed a camera target for a view it has no camera for.");
  }
}

void RegisterCameraTypes() {
  engine::ReflectionRegistry::RegisterComponent<CameraController>("CameraController");
}

}  // namespace vowline::game
