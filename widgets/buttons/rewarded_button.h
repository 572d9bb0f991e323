#pragma once
// The button that offers a rewarded ad: a GenericButton whose shine (the ShinyEffect on the same
// object) sweeps across it at ShinyEffectSpeed locations per second while it takes input, and rests
// off the button (location 0) while it is disabled.

#include <boost/describe.hpp>

#include "platform/engine/handle.h"
#include "widgets/buttons/generic_button.h"
#include "widgets/effects/shiny_effect.h"

namespace vowline::widgets {

class RewardedButton : public GenericButton {
 public:
  static constexpr float ShinyEffectSpeed = 0.5f;

  ShinyEffect* shinyEffect() const { return _shinyEffect.Get(); }

  BOOST_DESCRIBE_CLASS(RewardedButton, (GenericButton), (), (), ())

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<ShinyEffect> _shinyEffect;
};

}  // namespace vowline::widgets
