/*
 * Waits out the loading time in a routine, started by showing the panel or by an extension, and
 * raises OnLoadingFinished with the flag that start passed in.
 */
#include "game/screens/loading_panel.h"

namespace vowline::game {

void LoadingPanel::OnShowPanel() {
  UIPanel::OnShowPanel();
  StartRoutine(WaitLoadingDuration(false));
}

void LoadingPanel::ExtendLoading() { StartRoutine(WaitLoadingDuration(true)); }

engine::Routine LoadingPanel::WaitLoadingDuration(bool extended) {
  co_await engine::WaitSeconds{extended ? extendedDuration : loadingDuration};
  OnLoadingFinished.Raise(extended);
}

}  // namespace vowline::game
