/*
 * Picks a picture from elapsed time on each LateUpdate and hands it to the image only when the
 * index changes. Play resets the time and index without touching the image, so the first picture
 * appears at the next LateUpdate.
 */
#include "widgets/effects/image_sequence_widget.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/object.h"
#include "platform/engine/time.h"

namespace vowline::widgets {

void ImageSequenceWidget::Awake() { _image = GetObject().GetComponent<engine::Image>(); }

void ImageSequenceWidget::OnEnable() {
  if (playOnEnable) Play();
}

void ImageSequenceWidget::Play() {
  _isPlaying = true;
  _totalPlayedTime = 0.0f;
  // No picture has index -1, so the next LateUpdate always writes one, even after a replay.
  _currentSpriteIndex = -1;
}

void ImageSequenceWidget::Stop() { _isPlaying = false; }

void ImageSequenceWidget::LateUpdate() {
  if (!_isPlaying || spriteSet.empty() || framesPerSecond <= 0) return;
  const int count = static_cast<int>(spriteSet.size());
  // With 4 pictures at 10 per second, 0.25 s gives index 2. The upper bound covers a time that
  // rounding has brought up to the full cycle, which would index past the end.
  const int index =
      std::min(static_cast<int>(std::floor(_totalPlayedTime * float(framesPerSecond))), count - 1);
  if (index != _currentSpriteIndex) {
    _currentSpriteIndex = index;
    if (engine::Image* image = _image.Get()) image->sprite = spriteSet[std::size_t(index)];
  }
  const float cycle = float(count) / float(framesPerSecond);
  _totalPlayedTime =
      std::fmod(_totalPlayedTime + engine::Time::unscaledDeltaTime() * sequenceTimeScale, cycle);
  if (_totalPlayedTime < 0.0f) _totalPlayedTime += cycle;  // a negative scale runs it backwards
}

}  // namespace vowline::widgets
