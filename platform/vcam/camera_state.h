#pragma once
// What a camera shows: where it is, where it looks and how wide its lens is, and how the brain moves
// from one such pose to another.

#include <boost/describe.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vowline::vcam {

struct CameraState {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;  // vertical, degrees
};

// Position and lens move linearly and the rotation along the shorter arc, all by the same weight.
CameraState Interpolate(const CameraState& from, const CameraState& to, float weight);

// How the weight of the incoming camera grows over a blend. EaseInOut is smoothstep (3t^2 - 2t^3):
// it leaves and arrives with zero speed, so a switch never jerks.
enum class BlendStyle { Cut, EaseInOut, Linear, EaseIn, EaseOut };
BOOST_DESCRIBE_ENUM(BlendStyle, Cut, EaseInOut, Linear, EaseIn, EaseOut)

// The weight of the incoming camera at `progress` (0 to 1, clamped) through a blend.
float EvaluateBlend(BlendStyle style, float progress);

struct BlendDefinition {
  BlendStyle style = BlendStyle::EaseInOut;
  float time = 1.0f;  // seconds; 0 or less cuts
};
BOOST_DESCRIBE_STRUCT(BlendDefinition, (), (style, time))

}  // namespace vowline::vcam
