#pragma once
// A plain bar: a SlicedFilledImage fill, an optional text and an optional colour ramp.
//
//   bar.SetFill(0.257f, false, "");       // text "25%"
//   bar.SetFill(0.5f, true, "Level 3");   // the text shows "Level 3" instead of a percentage
//
// The text is the custom text when one was given with the last accepted SetFill, else
// floor(fill x 100) followed by "%"; it is rewritten only when it changes. With useDynamicColoring
// the fill's colour blends from startDynamicColor (empty) to endDynamicColor (full). With
// useTimedFill a SetFill that is not instant moves the fill at timedFillSpeed per second and raises
// OnTimedFillFinished once on arrival.

#include <string>

#include <boost/describe.hpp>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/sliced_filled_image.h"
#include "platform/engine/ui/text.h"

namespace vowline::widgets {

class GenericProgressBar : public engine::Component {
 public:
  engine::Ref<engine::SlicedFilledImage> fillImage;
  engine::Ref<engine::Text> progressText;  // optional
  bool useDynamicColoring = false;
  engine::Color startDynamicColor = engine::Color::White();
  engine::Color endDynamicColor = engine::Color::White();
  bool useTimedFill = false;
  float timedFillSpeed = 1.0f;

  engine::Event<> OnTimedFillFinished;

  // The image's fill (0 without one).
  float FillAmount() const;
  // An empty percentageText shows the percentage.
  void SetFill(float fillAmount, bool instant, const std::string& percentageText = {});

  BOOST_DESCRIBE_CLASS(GenericProgressBar, (engine::Component),
                       (fillImage, progressText, useDynamicColoring, startDynamicColor, endDynamicColor,
                        useTimedFill, timedFillSpeed),
                       (), ())

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void ApplyFill(float fill);

  float _timedFillTargetAmount = 0.0f;
  int _timedFillDirectionSign = 1;
  bool _useCustomPercentageText = false;
  std::string _customPercentageText;
  int _shownPercent = -1;  // -1 while the text shows something else
};

}  // namespace vowline::widgets
