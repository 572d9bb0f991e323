#pragma once
// Drives the unlock picture on its gallery page. The step button moves the fill `step` further (up
// to full), the fill and empty buttons move it all the way; each runs at the widget's timed fill
// speed. `statusText` (optional) says "Unlocked!" once a fill arrives at full and "Locked" otherwise.
//
// With `demoOnEnable` the picture starts empty each time the page appears and fills to `demoFill`
// by itself `demoDelay` seconds (game time) later.

#include <string>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "widgets/progress/unlock_progress_widget.h"

namespace vowline::widgets {

class UnlockProgressPageDriver : public engine::Component {
 public:
  engine::Ref<UnlockProgressWidget> unlock;
  engine::Ref<engine::Button> stepButton;
  engine::Ref<engine::Button> fillButton;
  engine::Ref<engine::Button> emptyButton;
  engine::Ref<engine::Text> statusText;  // optional
  float step = 0.25f;
  bool demoOnEnable = false;
  float demoDelay = 0.4f;
  float demoFill = 0.75f;

  // Where the last button sent the fill.
  float Target() const { return _target; }

  BOOST_DESCRIBE_CLASS(UnlockProgressPageDriver, (engine::Component),
                       (unlock, stepButton, fillButton, emptyButton, statusText, step, demoOnEnable,
                        demoDelay, demoFill),
                       (), ())

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void StepButton_OnClick() { FillTo(_target + step); }
  void FillButton_OnClick() { FillTo(1.0f); }
  void EmptyButton_OnClick() { FillTo(0.0f); }
  void Unlock_OnTimedFillFinished();
  void FillTo(float target);
  void SetStatus(const char* status);
  void Begin();
  engine::Routine Demo();

  bool _started = false;
  float _target = 0.0f;
};

}  // namespace vowline::widgets
