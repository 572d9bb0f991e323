#pragma once
// A sun-ray burst behind a reward: it pops from nothing to full size over `popDuration` seconds of
// game time, showing its group, while its ray images turn about their centres at `turnSpeed` degrees
// per second, odd ones clockwise and even ones counter-clockwise, so the rays shimmer against each
// other. A pop duration of 0 shows it at full size at once.

#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"

namespace vowline::widgets {

class JapaneseSunPop : public engine::Component {
 public:
  static constexpr float kHiddenScale = 0.01f;

  engine::Ref<engine::CanvasGroup> parentCanvasGroup;
  std::vector<engine::Ref<engine::Image>> sunImages;
  bool playPopOnEnable = false;
  float popDuration = 0.3f;
  float turnSpeed = 10.0f;  // degrees per second

  void PlayPop();
  bool IsPopAnimationActive() const { return isPopAnimationActive; }

  BOOST_DESCRIBE_CLASS(JapaneseSunPop, (engine::Component),
                       (parentCanvasGroup, sunImages, playPopOnEnable, popDuration, turnSpeed), (), ())

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  bool isPopAnimationActive = false;
  double popAnimationStartTime = 0.0;
};

}  // namespace vowline::widgets
