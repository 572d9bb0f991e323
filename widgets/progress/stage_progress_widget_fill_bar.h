#pragma once
// The bar between two stage knobs. Its pass animation fills it from 0 to 1 linearly over the pass
// duration (game time), ends at exactly 1 and calls the finish callback once.

#include <functional>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/image.h"

namespace vowline::widgets {

class StageProgressWidgetFillBar : public engine::Component {
 public:
  engine::Ref<engine::Image> fillImage;

  void Initialize(bool isFilled, float stagePassAnimationDuration);
  void PlayStagePassAnimation(std::function<void()> finishCallback);

  bool IsStagePassAnimationActive() const { return _isStagePassAnimationActive; }

  BOOST_DESCRIBE_CLASS(StageProgressWidgetFillBar, (engine::Component), (fillImage), (), ())

 protected:
  void Update() override;

 private:
  void SetFill(float fill);

  float _stagePassAnimationDuration = 0.0f;
  bool _isStagePassAnimationActive = false;
  double _stagePassAnimationStartTime = 0.0;
  std::function<void()> _stagePassAnimationFinishCallback;
};

}  // namespace vowline::widgets
