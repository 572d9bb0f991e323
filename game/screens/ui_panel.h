#pragma once
// The base of every full-screen panel. A panel is visible exactly while the canvas on its own object
// is enabled; the object itself stays active, so the panel's routines and subscriptions survive being
// hidden. Panels get their game manager only when loading ends (UIManager), so nothing a panel does
// before the menu may rely on it.

#include <boost/describe.hpp>

#include "game/flow/game_manager.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/canvas.h"

namespace vowline::game {

class UIPanel : public engine::Component {
 public:
  engine::Event<> OnPanelShown;
  engine::Event<> OnPanelHidden;

  bool IsShown() const { return _isShown; }
  // Null until loading has finished.
  GameManager* GetGameManager() const { return _gameManager.Get(); }
  void SetGameManager(GameManager* gameManager) { _gameManager = gameManager; }

  void ShowPanel();
  void HidePanel();
  void Initialize(GameManager* gameManager);

  BOOST_DESCRIBE_CLASS(UIPanel, (engine::Component), (), (), ())

 protected:
  virtual void OnInitialize() {}
  // Overrides run these first: the canvas goes off before a panel resets its own pieces.
  virtual void OnHidePanel();
  virtual void OnShowPanel();

 private:
  // The panel's canvas, found on first use: the screen manager may hide a panel before its Awake.
  engine::Canvas* PanelCanvas();

  engine::Ref<engine::Canvas> _canvas;
  bool _reportedNoCanvas = false;
  bool _isShown = false;
  engine::Ref<GameManager> _gameManager;
};

}  // namespace vowline::game
