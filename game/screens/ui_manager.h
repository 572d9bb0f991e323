#pragma once
// The screen manager: shows exactly the panel of the game manager's current state, passes the theme
// text and the star updates on to the panels that show them, and ends loading, after the loading
// panel's timer when the remote values have arrived, or after one extension of it in any case.
// Everything it subscribes to is wired when it wakes, before the game manager's first event.

#include <string>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "game/flow/game_manager.h"
#include "game/screens/finish_fail_panel.h"
#include "game/screens/finish_success_panel.h"
#include "game/screens/gameplay_panel.h"
#include "game/screens/loading_panel.h"
#include "game/screens/menu_panel.h"
#include "game/screens/ui_panel.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace vowline::game {

class UIManager : public engine::Component {
 public:
  // The star bar's collect always adds this much currency, whatever the stars were worth.
  static constexpr int kCurrencyPerStarUpdate = 10;

  engine::Ref<GameManager> gameManager;
  engine::Ref<LoadingPanel> loadingPanel;
  engine::Ref<MenuPanel> menuPanel;
  engine::Ref<GameplayPanel> gameplayPanel;
  engine::Ref<FinishSuccessPanel> finishSuccessPanel;
  engine::Ref<FinishFailPanel> finishFailPanel;

  // Run time: loading, menu, gameplay, finish success, finish failure, as far as they are set.
  std::vector<engine::Ref<UIPanel>> allPanels;

  // Hides the shown panels, or every panel when forced (each runs its hide step once).
  void HideAllPanels(bool forceHide);
  // Hides whichever panel is shown first, so at most one panel is visible.
  void ShowPanel(UIPanel& panel);

  void GameManager_OnGameStateChanged(GameState oldGameState, GameState newGameState);
  void GameManager_OnThemeUpdated(const std::string& text);
  void GameManager_OnStarRatioChanged(float ratio, glm::vec3 position, int count);
  void LoadingPanel_OnLoadingFinished(bool extended);

  BOOST_DESCRIBE_CLASS(UIManager, (engine::Component),
                       (gameManager, loadingPanel, menuPanel, gameplayPanel, finishSuccessPanel,
                        finishFailPanel),
                       (), ())

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowPanelRef(const engine::Ref<UIPanel>& panel);

  // What Awake subscribed to, so OnDestroy leaves exactly those, even if the fields changed since.
  engine::Ref<GameManager> _subscribedGameManager;
  engine::Ref<LoadingPanel> _subscribedLoadingPanel;
};

}  // namespace vowline::game
