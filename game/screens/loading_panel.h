#pragma once
// The start-up screen. Showing it starts a timer on game time (the options panel's pause holds it);
// when the timer ends the panel reports whether this was the first wait or the extension, and the
// screen manager decides whether loading is over.
//
// While it is shown, the `dots` pulse one after another in a wave that runs on real time, so the
// screen moves even while the game time is held and never looks hung.

#include <functional>
#include <vector>

#include <boost/describe.hpp>

#include "game/screens/ui_panel.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/image.h"

namespace vowline::game {

using LoadingFinishedHandler = std::function<void(bool extended)>;

class LoadingPanel : public UIPanel {
 public:
  float loadingDuration = 3.0f;   // seconds of game time
  float extendedDuration = 3.0f;  // seconds of game time, waited once when the remote values are late
  std::vector<engine::Ref<engine::Image>> dots;  // pulsed in order
  float dotWaveSeconds = 1.2f;                   // one pass of the wave over every dot

  static constexpr float kDotRestAlpha = 0.3f;
  static constexpr float kDotRestScale = 0.75f;

  engine::Event<bool> OnLoadingFinished;  // extended

  // Nothing cancels a running wait, so each call reports once.
  void ExtendLoading();

  BOOST_DESCRIBE_CLASS(LoadingPanel, (UIPanel), (loadingDuration, extendedDuration, dots, dotWaveSeconds), (),
                       ())

 protected:
  void OnShowPanel() override;
  void Update() override;

 private:
  engine::Routine WaitLoadingDuration(bool extended);
  void PulseDots(double seconds);

  double _pulseStart = 0.0;
};

}  // namespace vowline::game
