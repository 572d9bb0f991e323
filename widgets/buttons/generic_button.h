#pragma once
// A button that dips to 0.92 of its size while pressed (see PressFeedback). With the sprite-swap
// transition it shows its disabled picture while disabled (when one is set) and its own picture
// otherwise; the swap's highlighted and pressed pictures still show over it while they apply.

#include <boost/describe.hpp>

#include "platform/engine/ui/button.h"
#include "widgets/buttons/press_feedback.h"

namespace vowline::widgets {

class GenericButton : public engine::Button {
 public:
  static constexpr float PressScaleFactor = PressFeedback::PressScaleFactor;

  float CurrentScaleFactor() const { return _feedback._currentScaleFactor; }
  float TargetScaleFactor() const { return _feedback._targetScaleFactor; }

  BOOST_DESCRIBE_CLASS(GenericButton, (engine::Button), (), (), ())

 protected:
  void Awake() override;
  void Update() override;
  void DoStateTransition(engine::SelectionState state, bool instant) override;

 private:
  PressFeedback _feedback;
};

}  // namespace vowline::widgets
