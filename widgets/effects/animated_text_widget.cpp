/*
 * Reveals a text by writing ever longer prefixes of a stored copy. Awake takes the copy and notes
 * where each code point ends; StartAnimation sets the start time, and Update derives the character
 * index from the elapsed time alone, so a slow frame skips ahead rather than lagging. A negative
 * start time means nothing is running.
 */
#include "widgets/effects/animated_text_widget.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/object.h"
#include "platform/engine/time.h"

namespace vowline::widgets {

namespace {
// Frame times that land on a character's moment show it in that frame, not one later, despite
// rounding in the division.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

void AnimatedTextWidget::Awake() {
  if (!textMesh) textMesh = GetObject().GetComponent<engine::Text>();
  engine::Text* text = textMesh.Get();
  if (!text) return;
  _fullText = text->text;
  for (std::size_t i = 0; i < _fullText.size(); ++i) {
    const auto byte = static_cast<unsigned char>(_fullText[i]);
    const bool continuation = (byte & 0xC0u) == 0x80u;
    // A byte that is not a continuation starts a character, so its offset ends the one before: the
    // bytes 61 C3 A9 (two characters) give the ends 1 and 3.
    if (!continuation && i > 0) _characterEnds.push_back(i);
  }
  if (!_fullText.empty()) _characterEnds.push_back(_fullText.size());
  text->text.clear();
  text->text.reserve(_fullText.size());
}

void AnimatedTextWidget::OnEnable() {
  if (startOnEnable) StartAnimation();
}

void AnimatedTextWidget::StartAnimation() {
  _animationStartTime = engine::Time::time();
  _currentCharacterIndex = -1;
  ShowCharacters(0);
}

void AnimatedTextWidget::ShowCharacters(int count) {
  engine::Text* text = textMesh.Get();
  if (!text) return;
  const std::size_t bytes = count <= 0 ? 0 : _characterEnds[std::size_t(count - 1)];
  text->text.assign(_fullText, 0, bytes);
}

void AnimatedTextWidget::Update() {
  if (_animationStartTime < 0.0) return;
  const double t = engine::Time::time() - _animationStartTime;
  const int length = static_cast<int>(_characterEnds.size());
  int index = -1;
  if (t < double(startDelay)) {
    index = -1;
  } else if (t > double(startDelay) + double(endDelay) + double(timePerCharacter) * (length + 1)) {
    index = length;
  } else if (timePerCharacter > 0.0f) {
    const double steps = std::floor((t - double(startDelay)) / double(timePerCharacter) + kTimeTolerance);
    // At 0.1 s each and no delays, t = 0.3 gives 3 steps and index 2; the cap holds the last index
    // during the end delay.
    index = static_cast<int>(std::min(steps - 1.0, double(length - 1)));
  } else {
    index = length - 1;  // no time per character: everything at once until the end delay is over
  }

  if (index == length) {
    if (loop) {
      StartAnimation();
    } else {
      _currentCharacterIndex = -1;
      _animationStartTime = -1.0;
    }
    // Raised after the state is settled, so a handler may call StartAnimation itself.
    OnAnimationFinished.Raise();
    return;
  }
  if (index != _currentCharacterIndex) {
    _currentCharacterIndex = index;
    ShowCharacters(index + 1);
  }
}

}  // namespace vowline::widgets
