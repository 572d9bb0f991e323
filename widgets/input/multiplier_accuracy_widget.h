#pragma once
// A swinging arrow over a dial of multiplier sectors: while playing, the arrow's angle about z follows
// `angleLimits` (degrees over animation time), the animation time running forwards to 1 and back to
// 0 and forwards again, `arrowMovementSpeed` scaling how far along the curve it reads. GetMultiplier
// gives the multiplier of the first sector (in array order) that holds the arrow's angle, both limits
// included and in either order, or 1 when none does.
//
//   widget.StartWidget();
//   ... on the player's tap:  widget.StopWidget(); reward *= widget.GetMultiplier();

#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/animation_curve.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/object.h"

namespace vowline::widgets {

struct MultiplierPart {
  glm::vec2 angleLimits{0.0f};  // degrees bounding the sector, either order
  float multiplier = 1.0f;
};
BOOST_DESCRIBE_STRUCT(MultiplierPart, (), (angleLimits, multiplier))

class MultiplierAccuracyWidget : public engine::Component {
 public:
  engine::Ref<engine::Object> arrowPivot;
  engine::AnimationCurve angleLimits;  // animation time to degrees about z
  float arrowMovementSpeed = 1.0f;
  std::vector<MultiplierPart> multiplierParts;

  // Arrow to angleLimits(0), time 0, moving forwards; then playing.
  void StartWidget();
  void StopWidget() { IsPlaying = false; }
  void ResumeWidget() { IsPlaying = true; }
  void ResetWidget();
  float GetMultiplier() const;
  // The arrow's angle about z in degrees, in (-180, 180]; 0 without an arrow.
  float ArrowAngle() const;

  bool IsPlaying = false;
  float AnimationTime() const { return _animationTime; }
  int Side() const { return _side; }

  BOOST_DESCRIBE_CLASS(MultiplierAccuracyWidget, (engine::Component),
                       (arrowPivot, angleLimits, arrowMovementSpeed, multiplierParts), (), ())

 protected:
  void Update() override;

 private:
  void SetArrowAngle(float degrees);

  float _animationTime = 0.0f;
  int _side = 1;
};

}  // namespace vowline::widgets
