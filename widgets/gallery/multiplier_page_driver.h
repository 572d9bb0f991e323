#pragma once
// Drives the multiplier page: the arrow swings from the moment the page shows; Stop holds it and
// shows the multiplier it points at ("x1.5"), Resume swings it on from there, Reset brings it back
// to its start (swinging on if it was). While the arrow swings `resultText` shows `swingingText`.

#include <string>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "widgets/input/multiplier_accuracy_widget.h"

namespace vowline::widgets {

class MultiplierPageDriver : public engine::Component {
 public:
  engine::Ref<MultiplierAccuracyWidget> multiplier;
  engine::Ref<engine::Text> resultText;
  engine::Ref<engine::Button> stopButton;
  engine::Ref<engine::Button> resumeButton;
  engine::Ref<engine::Button> resetButton;
  std::string swingingText = "Press Stop";

  // "x2", "x1.5": the multiplier to one decimal place, the place left out when it is 0.
  static std::string MultiplierLine(float multiplier);

  BOOST_DESCRIBE_CLASS(MultiplierPageDriver, (engine::Component),
                       (multiplier, resultText, stopButton, resumeButton, resetButton, swingingText), (), ())

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void StopButton_OnClick();
  void ResumeButton_OnClick();
  void ResetButton_OnClick();
  void ShowResult(std::string line);
};

}  // namespace vowline::widgets
