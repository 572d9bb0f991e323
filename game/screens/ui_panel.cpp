/*
 * Keeps a panel's shown flag, its canvas and its events in step, with virtual hooks between flag
 * and event for derived panels.
 */
#include "game/screens/ui_panel.h"

#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace vowline::game {

// The event comes last, so a subscriber already finds IsShown true and the hook's work done.
void UIPanel::ShowPanel() {
  _isShown = true;
  OnShowPanel();
  OnPanelShown.Raise();
}

void UIPanel::HidePanel() {
  _isShown = false;
  OnHidePanel();
  OnPanelHidden.Raise();
}

void UIPanel::Initialize(GameManager* gameManager) {
  // Set first, so that an OnInitialize override can use GetGameManager.
  SetGameManager(gameManager);
  OnInitialize();
}

void UIPanel::OnHidePanel() {
  if (engine::Canvas* canvas = PanelCanvas()) canvas->SetEnabled(false);
}

void UIPanel::OnShowPanel() {
  if (engine::Canvas* canvas = PanelCanvas()) canvas->SetEnabled(true);
}

engine::Canvas* UIPanel::PanelCanvas() {
  if (!_canvas) _canvas = GetObject().GetComponent<engine::Canvas>();
  // Said once: the panel still tracks IsShown and raises its events, it just cannot be seen.
  if (!_canvas && !_reportedNoCanvas) {
    _reportedNoCanvas = true;
    engine::Log::Warning("Panel '" + GetObject().Name() + "' has no Canvas; it cannot be shown.");
  }
  return _canvas.Get();
}

}  // namespace vowline::game
