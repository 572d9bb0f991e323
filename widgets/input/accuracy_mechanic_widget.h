#pragma once
// A timing bar: a pin sweeps left and right across a bar (one sweep there and back every
// `pinLoopDuration` seconds of game time, starting at the centre moving right) and a tap scores how
// close the pin was to the centre of the "correct" zone: 1 at the centre, falling linearly to 0 at
// the zone's edges, 0 outside. A `correctAreaSolidifyFactor` s makes the inner s of the zone score 1.
// The bar is drawn by a GradientColorImage: `falseAreaColor` with the zone in `correctAreaColor`.
//
//   bar.OnUserClicked.Subscribe([&](float score) { Reward(score); });
//   bar.SetCorrectAreaPosition(0.8f);  // 0 is the leftmost place the zone fits, 1 the rightmost
//
// A tap is the primary pointer going down anywhere on the screen while the widget runs.

#include <boost/describe.hpp>

#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/image.h"
#include "widgets/effects/gradient_color_image.h"

namespace vowline::widgets {

class AccuracyMechanicWidget : public engine::Component {
 public:
  engine::Ref<GradientColorImage> gradientColorImage;  // the bar
  engine::Ref<engine::Image> pinImage;
  engine::Color falseAreaColor{0.96f, 0.65f, 0.13f, 1.0f};
  engine::Color correctAreaColor{0.56f, 0.83f, 0.16f, 1.0f};
  float correctAreaPosition = 0.5f;  // the zone's centre, 0..1 along the bar
  float correctAreaWidth = 0.25f;    // fraction of the bar
  float correctAreaSolidifyFactor = 0.0f;
  float pinLoopDuration = 2.0f;  // seconds
  bool autoRandomPosition = false;

  engine::Event<float> OnUserClicked;

  // Places the zone so that it stays inside the bar: 0 at the left end, 1 at the right.
  void SetCorrectAreaPosition(float position);
  void SetRandomCorrectAreaPosition();
  // The score of a tap with the pin at `pinFactor` (0 left end .. 1 right end) for these settings.
  static float Score(float pinFactor, float areaPosition, float areaWidth, float solidifyFactor);

  // The pin's place along the bar, 0..1, as of the last frame.
  float LastMovementFactor() const { return _lastMovementFactor; }

  BOOST_DESCRIBE_CLASS(AccuracyMechanicWidget, (engine::Component),
                       (gradientColorImage, pinImage, falseAreaColor, correctAreaColor, correctAreaPosition,
                        correctAreaWidth, correctAreaSolidifyFactor, pinLoopDuration, autoRandomPosition),
                       (), ())

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Redraw();

  double _pinMovementTime = 0.0;
  float _lastMovementFactor = 0.0f;
};

}  // namespace vowline::widgets
