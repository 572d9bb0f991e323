#pragma once
// A big-number countdown on the image of its own object: each number picture shows for
// `numberDuration`, the last of `numberSprites` first, growing and fading by the two curves (over
// 0 to 1 of the picture's time), then the optional final picture for `finalSpriteDuration`. The
// widget is hidden while idle.
//
// OnCountdownFinished comes once per countdown: when the final picture comes up, or, with
// `waitFinalSprite`, when the final picture has had its time. A countdown with no final picture
// finishes when its last number has had its time.

#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/animation_curve.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/render/texture_asset.h"
#include "platform/engine/ui/image.h"

namespace vowline::widgets {

class CountdownImageWidget : public engine::Component {
 public:
  std::vector<std::shared_ptr<const engine::Texture>> numberSprites;  // ascending: 1, 2, 3
  std::shared_ptr<const engine::Texture> finalSprite;
  engine::AnimationCurve scaleAnimationCurve;
  engine::AnimationCurve alphaAnimationCurve;
  float endScale = 1.5f;
  float endAlpha = 0.0f;
  float numberDuration = 0.75f;
  float finalSpriteDuration = 0.75f;

  engine::Event<> OnCountdownFinished;

  void StartCountdown(bool waitFinalSprite);

  bool IsRunning() const { return countdownStartTime >= 0.0; }
  engine::Image* image() const { return _image.Get(); }

  BOOST_DESCRIBE_CLASS(CountdownImageWidget, (engine::Component),
                       (numberSprites, finalSprite, scaleAnimationCurve, alphaAnimationCurve, endScale,
                        endAlpha, numberDuration, finalSpriteDuration),
                       (), ())

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Show(bool visible);
  void ShowSprite(const std::shared_ptr<const engine::Texture>& sprite);
  void Animate(float f);

  engine::Ref<engine::Image> _image;
  bool waitFinalSprite = false;
  double countdownStartTime = -1.0;
  float countdownTotalDuration = 0.0f;
  int stageCount = 0;
};

}  // namespace vowline::widgets
