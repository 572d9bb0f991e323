#pragma once
// One stage of a StageProgressWidget: a background (standard or active picture), an optional icon
// and a check mark for a passed stage. Its pass animation shows the check mark at a large scale and
// transparent and, over the pass duration (game time), shrinks it linearly to scale 1 while it fades
// in; it ends at scale 1 and alpha 1 exactly and calls the finish callback once.

#include <functional>
#include <memory>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/image.h"

namespace vowline::widgets {

class StageProgressWidgetKnob : public engine::Component {
 public:
  engine::Ref<engine::Image> backgroundImage;
  engine::Ref<engine::Image> iconImage;
  engine::Ref<engine::Image> checkImage;
  std::shared_ptr<const engine::Texture> standardBackgroundSprite;
  std::shared_ptr<const engine::Texture> activeBackgroundSprite;

  void Initialize(bool isActive, bool isTickShown, float stagePassAnimationDuration,
                  float stagePassAnimationStartScale);
  // The icon image is shown exactly when it has a picture.
  void SetIcon(std::shared_ptr<const engine::Texture> iconSprite);
  // Hides the check mark and takes the active background.
  void SetAsActiveItem();
  void PlayStagePassAnimation(std::function<void()> finishCallback);

  bool IsStagePassAnimationActive() const { return _isStagePassAnimationActive; }

  BOOST_DESCRIBE_CLASS(StageProgressWidgetKnob, (engine::Component),
                       (backgroundImage, iconImage, checkImage, standardBackgroundSprite,
                        activeBackgroundSprite),
                       (), ())

 protected:
  void Update() override;

 private:
  void SetBackground(bool active);
  void ShowCheck(bool shown);
  void SetCheckLook(float scale, float alpha);

  float _stagePassAnimationDuration = 0.0f;
  float _stagePassAnimationStartScale = 1.0f;
  bool _isStagePassAnimationActive = false;
  double _stagePassAnimationStartTime = 0.0;
  std::function<void()> _stagePassAnimationFinishCallback;
};

}  // namespace vowline::widgets
