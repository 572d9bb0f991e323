#pragma once
// The finish piece at the end of the wedding road, in the form the level and the characters need
// now: the two final paths the characters walk after the wedding road, and the target of the final
// camera. The wedding finale fills in the decoration platforms and the camera hand-over.

#include <boost/describe.hpp>

#include "game/flow/stage_base.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"
#include "platform/spline/spline_path.h"
#include "platform/tween/tween.h"

namespace vowline::game {

class FinishController : public StageBase {
 public:
  static constexpr float kCamTargetTurnSeconds = 4.5f;

  engine::Ref<spline::SplinePath> girlRoad;
  engine::Ref<spline::SplinePath> manRoad;
  engine::Ref<engine::Object> camTarget;
  tween::Tween turnTween;

  BOOST_DESCRIBE_CLASS(FinishController, (StageBase), (girlRoad, manRoad, camTarget), (), ())

  // Turns the final camera's target to face back along the road, so the closing shot swings round
  // the couple.
  void RotateWeddingCamTarget();

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace vowline::game
