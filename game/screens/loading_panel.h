#pragma once
// The start-up screen. Showing it starts a timer on game time (the options panel's pause holds it);
// when the timer ends the panel reports whether this was the first wait or the extension, and the
// screen manager decides whether loading is over.

#include <functional>

#include <boost/describe.hpp>

#include "game/screens/ui_panel.h"
#include "platform/engine/event.h"
#include "platform/engine/routine.h"

namespace vowline::game {

using LoadingFinishedHandler = std::function<void(bool extended)>;

class LoadingPanel : public UIPanel {
 public:
  float loadingDuration = 3.0f;   // seconds of game time
  float extendedDuration = 3.0f;  // seconds of game time, waited once when the remote values are late

  engine::Event<bool> OnLoadingFinished;  // extended

  // Nothing cancels a running wait, so each call reports once.
  void ExtendLoading();

  BOOST_DESCRIBE_CLASS(LoadingPanel, (UIPanel), (loadingDuration, extendedDuration), (), ())

 protected:
  void OnShowPanel() override;

 private:
  engine::Routine WaitLoadingDuration(bool extended);
};

}  // namespace vowline::game
