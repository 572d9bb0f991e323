#pragma once
// A toggle with the press-scale feedback of GenericButton. In every transition mode it shows its
// disabled picture while disabled (when one is set) and its own picture otherwise.

#include <boost/describe.hpp>

#include "platform/engine/ui/toggle.h"
#include "widgets/buttons/press_feedback.h"

namespace vowline::widgets {

class GenericToggle : public engine::Toggle {
 public:
  static constexpr float PressScaleFactor = PressFeedback::PressScaleFactor;

  float CurrentScaleFactor() const { return _feedback._currentScaleFactor; }

  BOOST_DESCRIBE_CLASS(GenericToggle, (engine::Toggle), (), (), ())

 protected:
  void Awake() override;
  void Update() override;
  void DoStateTransition(engine::SelectionState state, bool instant) override;

 private:
  PressFeedback _feedback;
};

}  // namespace vowline::widgets
