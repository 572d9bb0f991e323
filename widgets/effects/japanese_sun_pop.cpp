/*
 * Scales an object up over a set time while turning its ray images. Awake hides the object and its
 * group, PlayPop shows the group and stamps the start time, and Update derives the scale from that
 * stamp. The rays turn in Update whether or not a pop is running.
 */
#include "widgets/effects/japanese_sun_pop.h"

#include <algorithm>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"

namespace vowline::widgets {

namespace {
constexpr float kSmallestFloat = std::numeric_limits<float>::denorm_min();
}  // namespace

void JapaneseSunPop::Awake() {
  // Without a pop to reveal them, the scale and the group's alpha must stay as they were set up.
  if (popDuration <= kSmallestFloat) return;
  GetTransform().SetLocalScale(glm::vec3(kHiddenScale));
  if (engine::CanvasGroup* group = parentCanvasGroup.Get()) group->alpha = 0.0f;
}

void JapaneseSunPop::OnEnable() {
  if (playPopOnEnable) PlayPop();
}

void JapaneseSunPop::PlayPop() {
  GetTransform().SetLocalScale(glm::vec3(kHiddenScale));
  if (engine::CanvasGroup* group = parentCanvasGroup.Get()) group->alpha = 1.0f;
  isPopAnimationActive = true;
  popAnimationStartTime = engine::Time::time();
}

void JapaneseSunPop::Update() {
  if (isPopAnimationActive) {
    const double elapsed = engine::Time::time() - popAnimationStartTime;
    const float ratio = popDuration > kSmallestFloat
                            ? static_cast<float>(std::clamp(elapsed / double(popDuration), 0.0, 1.0))
                            : 1.0f;
    // Halfway through, the scale is 0.01 + 0.99 * 0.5 = 0.505. The ratio is clamped to 1, so the
    // last step lands exactly on full size before the flag drops.
    GetTransform().SetLocalScale(glm::vec3(kHiddenScale + (1.0f - kHiddenScale) * ratio));
    if (ratio >= 1.0f) isPopAnimationActive = false;
  }
  const float step = glm::radians(turnSpeed * engine::Time::deltaTime());
  for (std::size_t i = 0; i < sunImages.size(); ++i) {
    engine::Image* image = sunImages[i].Get();
    if (!image) continue;
    // Positive turns about z are counter-clockwise on the screen.
    const float angle = i % 2 == 1 ? -step : step;
    engine::Transform& t = image->GetTransform();
    // Multiplying on the right adds the step to the current rotation about the image's own z axis,
    // so any starting angle is kept.
    t.SetLocalRotation(t.LocalRotation() * glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)));
  }
}

}  // namespace vowline::widgets
