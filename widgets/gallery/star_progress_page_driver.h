#pragma once
// Drives the star row on its gallery page: button i plays the row with i stars filled (the stars pop
// in one after another, then fill), the reset button empties it. While a play runs the buttons do
// nothing, since the row's animations cannot be cancelled (they keep their look, so the page does
// not flash grey at every play); `statusText` (optional) tells how the last play ended.
//
// With `demoOnEnable` the page plays `demoStars` stars by itself `demoDelay` seconds (game time)
// after it appears.

#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "widgets/progress/star_progress_widget.h"

namespace vowline::widgets {

class StarProgressPageDriver : public engine::Component {
 public:
  engine::Ref<StarProgressWidget> stars;
  std::vector<engine::Ref<engine::Button>> playButtons;  // button i plays Play(i)
  engine::Ref<engine::Button> resetButton;
  engine::Ref<engine::Text> statusText;  // optional
  bool demoOnEnable = false;
  float demoDelay = 0.4f;
  int demoStars = 3;

  bool IsPlaying() const { return _playing; }

  BOOST_DESCRIBE_CLASS(StarProgressPageDriver, (engine::Component),
                       (stars, playButtons, resetButton, statusText, demoOnEnable, demoDelay, demoStars), (),
                       ())

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Play(int filledStarCount);
  void ResetButton_OnClick();
  void Stars_OnPlayFinished();
  void SetStatus(const std::string& status);
  engine::Routine Demo();

  bool _playing = false;
};

}  // namespace vowline::widgets
