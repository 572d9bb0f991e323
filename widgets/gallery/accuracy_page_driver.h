#pragma once
// Drives the accuracy page: every score the bar raises shows in `scoreText` as its verdict and the
// score to two places ("Perfect! 0.96", "Good 0.41", "Miss 0.00"): at least `perfectScore` is
// perfect, anything above 0 is good, 0 is a miss. The text is rewritten only when a tap scores.

#include <string>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/text.h"
#include "widgets/input/accuracy_mechanic_widget.h"

namespace vowline::widgets {

class AccuracyPageDriver : public engine::Component {
 public:
  engine::Ref<AccuracyMechanicWidget> accuracy;
  engine::Ref<engine::Text> scoreText;
  float perfectScore = 0.9f;

  // The line shown for `score`.
  static std::string ScoreLine(float score, float perfectScore);

  BOOST_DESCRIBE_CLASS(AccuracyPageDriver, (engine::Component), (accuracy, scoreText, perfectScore), (), ())

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Accuracy_OnUserClicked(float score);
};

}  // namespace vowline::widgets
