#pragma once
// A flip-book: the image on the same object shows the pictures of `spriteSet` in turn,
// `framesPerSecond` of them per second of real time (times `sequenceTimeScale`), over and over, so
// it keeps moving while the game is paused. Without pictures or with no positive rate it shows
// nothing new.

#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/render/texture_asset.h"
#include "platform/engine/ui/image.h"

namespace vowline::widgets {

class ImageSequenceWidget : public engine::Component {
 public:
  std::vector<std::shared_ptr<const engine::Texture>> spriteSet;
  bool playOnEnable = true;
  int framesPerSecond = 10;
  float sequenceTimeScale = 1.0f;

  void Play();
  void Stop();
  bool IsPlaying() const { return _isPlaying; }
  int CurrentSpriteIndex() const { return _currentSpriteIndex; }

  BOOST_DESCRIBE_CLASS(ImageSequenceWidget, (engine::Component),
                       (spriteSet, playOnEnable, framesPerSecond, sequenceTimeScale), (), ())

 protected:
  void Awake() override;
  void OnEnable() override;
  // After the frame's updates, like the rest of the frame's animation.
  void LateUpdate() override;

 private:
  bool _isPlaying = false;
  engine::Ref<engine::Image> _image;
  float _totalPlayedTime = 0.0f;
  int _currentSpriteIndex = -1;
};

}  // namespace vowline::widgets
