/*
 * Moves the shine along after the base button's own update, using the effect looked up once in
 * Awake; without an effect only the button part runs.
 */
#include "widgets/buttons/rewarded_button.h"

#include <cmath>

#include "platform/engine/object.h"
#include "platform/engine/time.h"

namespace vowline::widgets {

void RewardedButton::Awake() {
  GenericButton::Awake();
  _shinyEffect = GetObject().GetComponent<ShinyEffect>();
}

void RewardedButton::Update() {
  GenericButton::Update();
  ShinyEffect* effect = _shinyEffect.Get();
  if (!effect) return;
  if (currentSelectionState() == engine::SelectionState::Disabled) {
    effect->location = 0.0f;
  } else {
    const float next = effect->location + engine::Time::deltaTime() * ShinyEffectSpeed;
    // Keeps the fraction only, so the sweep wraps without a jump: 0.99 plus a 0.04 second frame
    // gives 1.01, stored as 0.01.
    effect->location = next - std::floor(next);
  }
  effect->SetVerticesDirty();
}

}  // namespace vowline::widgets
