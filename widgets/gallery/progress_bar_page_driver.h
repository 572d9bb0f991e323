#pragma once
// Drives the plain progress bar on its gallery page. It sits on the bar's track, the area that takes
// touches: pressing or dragging along the track sets the fill at once to the touch's place along it
// (left edge empty, right edge full). The buttons move the fill at the bar's timed fill speed: the
// empty and fill buttons all the way, the step button `step` further (from full, back to empty).

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/pointer_events.h"
#include "widgets/progress/generic_progress_bar.h"

namespace vowline::widgets {

class ProgressBarPageDriver : public engine::Component,
                              public engine::IPointerDownHandler,
                              public engine::IDragHandler {
 public:
  engine::Ref<GenericProgressBar> bar;
  engine::Ref<engine::Button> emptyButton;
  engine::Ref<engine::Button> stepButton;
  engine::Ref<engine::Button> fillButton;
  float step = 0.2f;
  float startFill = 0.35f;  // the fill each time the page appears

  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnDrag(const engine::PointerEventData& data) override;

  BOOST_DESCRIBE_CLASS(ProgressBarPageDriver, (engine::Component),
                       (bar, emptyButton, stepButton, fillButton, step, startFill), (), ())

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void EmptyButton_OnClick();
  void StepButton_OnClick();
  void FillButton_OnClick();
  void FillAt(glm::vec2 screenPoint);

  bool _started = false;
  float _target = 0.0f;
};

}  // namespace vowline::widgets
