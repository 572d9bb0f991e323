/*
 * Runs the multiplier widget from three buttons and writes its state as a line of text. Enabling
 * the page starts the widget; the handlers then stop, resume or reset it, and each passes its line
 * to ShowResult. MultiplierLine does the number formatting and depends on no object.
 */
#include "widgets/gallery/multiplier_page_driver.h"

#include <cmath>
#include <utility>

namespace vowline::widgets {

std::string MultiplierPageDriver::MultiplierLine(float multiplier) {
  // Rounding to whole tenths first lets a carry reach the integer part: 1.96 becomes 20 tenths and
  // prints "x2", 1.54 becomes 15 and prints "x1.5".
  const long tenths = std::lround(std::abs(multiplier) * 10.0f);
  // A negative value that rounds to zero loses its sign: -0.04 gives "x0", -0.5 gives "x-0.5".
  std::string line = multiplier < 0.0f && tenths > 0 ? "x-" : "x";
  line += std::to_string(tenths / 10);
  if (tenths % 10 != 0) {
    line += '.';
    line += static_cast<char>('0' + tenths % 10);
  }
  return line;
}

void MultiplierPageDriver::Awake() {
  if (engine::Button* b = stopButton.Get())
    b->onClick.Subscribe(this, &MultiplierPageDriver::StopButton_OnClick);
  if (engine::Button* b = resumeButton.Get())
    b->onClick.Subscribe(this, &MultiplierPageDriver::ResumeButton_OnClick);
  if (engine::Button* b = resetButton.Get())
    b->onClick.Subscribe(this, &MultiplierPageDriver::ResetButton_OnClick);
}

void MultiplierPageDriver::OnDestroy() {
  for (const engine::Ref<engine::Button>* ref : {&stopButton, &resumeButton, &resetButton}) {
    if (engine::Button* b = ref->Get()) b->onClick.UnsubscribeOwner(this);
  }
}

void MultiplierPageDriver::OnEnable() {
  if (MultiplierAccuracyWidget* m = multiplier.Get()) m->StartWidget();
  ShowResult(swingingText);
}

void MultiplierPageDriver::StopButton_OnClick() {
  MultiplierAccuracyWidget* m = multiplier.Get();
  if (!m) return;
  m->StopWidget();
  ShowResult(MultiplierLine(m->GetMultiplier()));
}

void MultiplierPageDriver::ResumeButton_OnClick() {
  if (MultiplierAccuracyWidget* m = multiplier.Get()) m->ResumeWidget();
  ShowResult(swingingText);
}

void MultiplierPageDriver::ResetButton_OnClick() {
  MultiplierAccuracyWidget* m = multiplier.Get();
  if (!m) return;
  m->ResetWidget();
  // IsPlaying is read after the reset, and a resting arrow leaves the line blank.
  ShowResult(m->IsPlaying ? swingingText : std::string());
}

void MultiplierPageDriver::ShowResult(std::string line) {
  engine::Text* t = resultText.Get();
  if (t && t->text != line) t->text = std::move(line);
}

}  // namespace vowline::widgets
