/*
 * Turns each score raised by the accuracy widget into a line of text. Awake subscribes and
 * OnDestroy unsubscribes, so the widget keeps no callback to a destroyed driver.
 */
#include "widgets/gallery/accuracy_page_driver.h"

#include <algorithm>
#include <cmath>

namespace vowline::widgets {

std::string AccuracyPageDriver::ScoreLine(float score, float perfectScore) {
  const float s = std::clamp(score, 0.0f, 1.0f);
  // The verdict uses the unrounded score, so with a perfect score of 0.9, 0.896 reads "Good 0.90".
  const char* verdict = s >= perfectScore ? "Perfect!" : s > 0.0f ? "Good" : "Miss";
  // Hundredths by hand, so the device's number format plays no part.
  const long hundredths = std::lround(s * 100.0f);
  std::string line = verdict;
  line += ' ';
  line += std::to_string(hundredths / 100);
  line += '.';
  // For 41 hundredths these two lines append '4' and then '1'; the tens digit keeps its zero, as
  // in "0.05".
  line += static_cast<char>('0' + hundredths % 100 / 10);
  line += static_cast<char>('0' + hundredths % 10);
  return line;
}

void AccuracyPageDriver::Awake() {
  if (AccuracyMechanicWidget* a = accuracy.Get())
    a->OnUserClicked.Subscribe(this, &AccuracyPageDriver::Accuracy_OnUserClicked);
}

void AccuracyPageDriver::OnDestroy() {
  if (AccuracyMechanicWidget* a = accuracy.Get()) a->OnUserClicked.UnsubscribeOwner(this);
}

void AccuracyPageDriver::Accuracy_OnUserClicked(float score) {
  if (engine::Text* t = scoreText.Get()) t->text = ScoreLine(score, perfectScore);
}

}  // namespace vowline::widgets
