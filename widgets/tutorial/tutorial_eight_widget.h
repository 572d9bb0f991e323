#pragma once
// A hand that runs a horizontal figure eight, `shapeSize` wide and high, once per `animationTime`.
// It is placed directly every frame from game time, so every copy on the screen moves in step.

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/image.h"

namespace vowline::widgets {

class TutorialEightWidget : public engine::Component {
 public:
  engine::Ref<engine::Image> handImage;
  engine::Ref<engine::Image> tapImage;  // the touch ring, kept where the hand is
  float animationTime = 2.0f;
  glm::vec2 shapeSize{200.0f, 70.0f};

  // The hand's place at `f` periods: (x sin 2πf, −y sin 4πf) of the shape size.
  glm::vec2 ShapePoint(float f) const;

  BOOST_DESCRIBE_CLASS(TutorialEightWidget, (engine::Component),
                       (handImage, tapImage, animationTime, shapeSize), (), ())

 protected:
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  glm::vec3 _handStartPosition{0.0f};
};

}  // namespace vowline::widgets
