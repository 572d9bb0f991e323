/*
 * Polls the game manager each frame, times how long its current state has lasted, and calls the
 * one manager method that moves on from it.
 */
#include "game/flow/screenless_flow.h"

#include "game/flow/game_manager.h"
#include "platform/engine/input/input.h"
#include "platform/engine/time.h"

namespace vowline::game {

void ScreenlessFlow::Update() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  const GameState state = manager->CurrentGameState();
  // Both waits count real seconds from the first update that sees a new state, not from the moment
  // the manager entered it.
  if (static_cast<int>(state) != _lastState) {
    _lastState = static_cast<int>(state);
    _stateSince = engine::Time::realtimeSinceStartup();
  }
  const double inState = engine::Time::realtimeSinceStartup() - _stateSince;
  switch (state) {
    case GameState::Loading:
      if (inState >= loadingSeconds) manager->InitializeAfterLoading();
      break;
    case GameState::Menu: {
      bool start = engine::Input::GetKeyDown(engine::Key::Space);
      bool girl = false;
      // Read after the key, so a touch beginning in the same frame decides the side; on a screen
      // 1080 wide, x = 540 already picks the girl.
      if (engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began) {
        start = true;
        girl = engine::Input::GetTouch(0).position.x >= static_cast<float>(engine::Screen::width()) * 0.5f;
      }
      if (start) manager->StartGameplay(girl);
      break;
    }
    case GameState::FinishSuccess:
      if (inState >= finishSeconds) manager->FullyFinishGameplay();
      break;
    case GameState::FinishFail:
      if (inState >= finishSeconds) manager->RetryGameplay();
      break;
    default:
      break;
  }
}

}  // namespace vowline::game
