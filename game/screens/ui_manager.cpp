/*
 * Collects the panels that are set into one list, then turns events from the game manager and the
 * loading panel into calls on them. A state change runs through ShowPanelRef, which hides whatever
 * is shown before it shows the new panel, while theme and star events go straight to the panels
 * concerned. The end of loading either extends the wait or initializes the game manager and then
 * the panels. Awake must have filled the list before hiding or initializing can reach a panel.
 */
#include "game/screens/ui_manager.h"

#include <string_view>

#include "marketing/core/marketing_sdk.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace vowline::game {

using engine::Log;

void UIManager::Awake() {
  // An unset reference is reported and left out, so the list may hold fewer than five entries. A
  // listed panel can still be gone later, which is why the loops over the list test Get() again.
  const auto append = [this](const engine::Ref<UIPanel>& panel, std::string_view field) {
    if (panel) {
      allPanels.push_back(panel);
    } else {
      Log::Warning("UIManager on '" + GetObject().Name() + "' has no " + std::string(field) +
                   "; its game state shows no panel.");
    }
  };
  append(loadingPanel, "loadingPanel");
  append(menuPanel, "menuPanel");
  append(gameplayPanel, "gameplayPanel");
  append(finishSuccessPanel, "finishSuccessPanel");
  append(finishFailPanel, "finishFailPanel");

  // Forced, because IsShown starts out false: an unforced pass would skip the panels and leave on
  // screen each canvas the scene had enabled.
  HideAllPanels(true);

  if (GameManager* manager = gameManager.Get()) {
    manager->OnGameStateChanged.Subscribe(this, &UIManager::GameManager_OnGameStateChanged);
    manager->OnStarRatioUpdated.Subscribe(this, &UIManager::GameManager_OnStarRatioChanged);
    manager->OnThemeUpdated.Subscribe(this, &UIManager::GameManager_OnThemeUpdated);
    _subscribedGameManager = manager;
  } else {
    Log::Error("UIManager on '" + GetObject().Name() + "' has no gameManager; the screens never change.");
  }
  if (LoadingPanel* panel = loadingPanel.Get()) {
    panel->OnLoadingFinished.Subscribe(this, &UIManager::LoadingPanel_OnLoadingFinished);
    _subscribedLoadingPanel = panel;
  }
}

void UIManager::OnDestroy() {
  if (GameManager* manager = _subscribedGameManager.Get()) {
    manager->OnGameStateChanged.UnsubscribeOwner(this);
    manager->OnStarRatioUpdated.UnsubscribeOwner(this);
    manager->OnThemeUpdated.UnsubscribeOwner(this);
  }
  if (LoadingPanel* panel = _subscribedLoadingPanel.Get()) panel->OnLoadingFinished.UnsubscribeOwner(this);
}

void UIManager::HideAllPanels(bool forceHide) {
  for (const engine::Ref<UIPanel>& ref : allPanels) {
    UIPanel* panel = ref.Get();
    if (panel && (panel->IsShown() || forceHide)) panel->HidePanel();
  }
}

void UIManager::ShowPanel(UIPanel& panel) {
  HideAllPanels(false);
  panel.ShowPanel();
}

void UIManager::ShowPanelRef(const engine::Ref<UIPanel>& panel) {
  if (UIPanel* target = panel.Get()) {
    ShowPanel(*target);
  } else {
    // The state has no screen in this scene; at least the previous one must not stay up.
    HideAllPanels(false);
  }
}

void UIManager::GameManager_OnGameStateChanged(GameState /*oldGameState*/, GameState newGameState) {
  switch (newGameState) {
    case GameState::Loading:
      ShowPanelRef(loadingPanel);
      break;
    case GameState::Menu:
      ShowPanelRef(menuPanel);
      // Empties the bar while its panel is hidden, so the last level's ratio is not what the next
      // one opens with.
      if (GameplayPanel* panel = gameplayPanel.Get()) panel->SetFillBarRatio(0.0f);
      break;
    case GameState::Gameplay:
      ShowPanelRef(gameplayPanel);
      break;
    case GameState::FinishSuccess:
      ShowPanelRef(finishSuccessPanel);
      break;
    case GameState::FinishFail:
      ShowPanelRef(finishFailPanel);
      break;
    default:
      HideAllPanels(false);
      break;
  }
}

void UIManager::GameManager_OnThemeUpdated(const std::string& text) {
  if (MenuPanel* panel = menuPanel.Get()) panel->UpdateThemeText(text);
  if (GameplayPanel* panel = gameplayPanel.Get()) panel->UpdateThemeText(text);
}

// The amount handed on is 10 for a count of 1 as for a count of 5; the count travels as a separate
// argument.
void UIManager::GameManager_OnStarRatioChanged(float ratio, glm::vec3 position, int count) {
  GameplayPanel* panel = gameplayPanel.Get();
  if (!panel) return;
  panel->SetFillBarRatio(ratio);
  panel->AddCurrency(kCurrencyPerStarUpdate, position, count);
}

// Can run twice per load. With nothing fetched, the first call (extended false) asks for more time
// and returns; the second (extended true) goes on even if the values are still missing. Without a
// loading panel to extend, the first call goes on too.
void UIManager::LoadingPanel_OnLoadingFinished(bool extended) {
  // No remote configuration manager at all (an offline start) counts as "not fetched yet".
  const marketing::RemoteConfigManagerApi* remote = marketing::MarketingSDK::RemoteConfig();
  const bool fetched = remote && remote->IsRemoteFetched();
  if (!extended && !fetched) {
    if (LoadingPanel* panel = loadingPanel.Get()) {
      panel->ExtendLoading();
      return;
    }
  }
  GameManager* manager = gameManager.Get();
  if (!manager) {
    Log::Error("UIManager has no gameManager; loading cannot end.");
    return;
  }
  // Runs before the loop, so a panel's OnInitialize meets a manager that has already done its own
  // setup.
  manager->InitializeAfterLoading();
  for (const engine::Ref<UIPanel>& ref : allPanels) {
    if (UIPanel* panel = ref.Get()) panel->Initialize(manager);
  }
}

}  // namespace vowline::game
