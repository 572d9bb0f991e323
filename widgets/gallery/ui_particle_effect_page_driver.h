#pragma once
// Drives the interface particle effect on its gallery page: the play button starts the effect from
// its beginning (its delay, then its burst, for its duration), the stop button stops it at once. The
// effect's own playOnEnable gives the page a burst when it appears.

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"
#include "widgets/ui_particle_effect.h"

namespace vowline::widgets {

class UIParticleEffectPageDriver : public engine::Component {
 public:
  engine::Ref<UIParticleEffect> effect;
  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::Button> stopButton;

  BOOST_DESCRIBE_CLASS(UIParticleEffectPageDriver, (engine::Component), (effect, playButton, stopButton), (),
                       ())

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void PlayButton_OnClick();
  void StopButton_OnClick();
};

}  // namespace vowline::widgets
