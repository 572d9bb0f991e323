#pragma once
// The finish piece at the end of the wedding road: the two final paths the characters walk after
// the wedding road, the target of the final camera, and decoration platforms of its own whose looks
// follow the gates the man passes.

#include <vector>

#include <boost/describe.hpp>

#include "game/flow/game_manager.h"
#include "game/flow/platform_accessories.h"
#include "game/flow/stage_base.h"
#include "game/flow/stage_contents.h"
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
  // Every platform below the piece, inactive ones included, gathered when the piece is made.
  std::vector<engine::Ref<PlatformGroupType>> groups;
  tween::Tween turnTween;

  BOOST_DESCRIBE_CLASS(FinishController, (StageBase), (girlRoad, manRoad, camTarget), (), ())

  // The first of the piece's platforms showing `groupType` takes the looks of (doorType, isGood).
  void OpenPlatformAccessories(GroupType groupType, GameManager::GameTheme doorType, bool isGood);
  // Turns the final camera's target to face back along the road, so the closing shot swings round
  // the couple.
  void RotateWeddingCamTarget();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Scratch for a platform's looks, sized when the piece is made: a gate pass must not allocate.
  std::vector<PlatformAccessoriesType*> _looks;
};

}  // namespace vowline::game
