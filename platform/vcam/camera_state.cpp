/*
 * The arithmetic of a blend, with no state of its own: EvaluateBlend turns progress into a weight
 * and Interpolate mixes two camera states by it.
 */
#include "platform/vcam/camera_state.h"

#include <algorithm>
#include <cmath>

namespace vowline::vcam {

CameraState Interpolate(const CameraState& from, const CameraState& to, float weight) {
  const float w = std::clamp(weight, 0.0f, 1.0f);
  CameraState out;
  out.position = glm::mix(from.position, to.position, w);
  out.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, w));
  out.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * w;
  return out;
}

float EvaluateBlend(BlendStyle style, float progress) {
  // Progress that is not finite counts as a finished blend, which gives weight 1.
  const float t = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 1.0f;
  switch (style) {
    case BlendStyle::Cut:
      return 1.0f;
    case BlendStyle::Linear:
      return t;
    case BlendStyle::EaseIn:
      return t * t;
    case BlendStyle::EaseOut:
      // Halfway this gives 0.75, where EaseIn gives 0.25.
      return t * (2.0f - t);
    case BlendStyle::EaseInOut:
      break;
  }
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace vowline::vcam
