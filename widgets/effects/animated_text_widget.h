#pragma once
// Typewriter text: the text element's text appears one character at a time, `timePerCharacter`
// seconds of game time apart, the first one `timePerCharacter` after `startDelay`. Once the whole
// text has stood for `endDelay` plus one more character's time the animation finishes: it raises
// OnAnimationFinished and starts over with `loop`, else stops with the full text shown.
//
// Characters are counted in UTF-8 code points, so a multi-byte letter never shows half-drawn. The
// text is rewritten only when a character appears, into storage reserved when the widget wakes.

#include <cstddef>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/text.h"

namespace vowline::widgets {

class AnimatedTextWidget : public engine::Component {
 public:
  float timePerCharacter = 0.1f;
  float startDelay = 0.0f;
  float endDelay = 0.0f;
  bool loop = true;
  bool startOnEnable = true;
  engine::Ref<engine::Text> textMesh;  // empty: the text on the same object

  engine::Event<> OnAnimationFinished;

  void StartAnimation();
  const std::string& fullText() const { return _fullText; }
  int currentCharacterIndex() const { return _currentCharacterIndex; }
  bool IsAnimating() const { return _animationStartTime >= 0.0; }

  BOOST_DESCRIBE_CLASS(AnimatedTextWidget, (engine::Component),
                       (timePerCharacter, startDelay, endDelay, loop, startOnEnable, textMesh), (), ())

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void ShowCharacters(int count);

  std::string _fullText;
  std::vector<std::size_t> _characterEnds;  // byte length of the first i + 1 characters
  int _currentCharacterIndex = -1;
  double _animationStartTime = -1.0;
};

}  // namespace vowline::widgets
