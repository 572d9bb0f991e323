#pragma once
// A character's movement tuning, authored per character as a data asset
// ("@Characters/ControllerData_Man"). A new asset starts with the values below.

#include <boost/describe.hpp>
#include <glm/glm.hpp>

namespace vowline::game {

struct ControllerData {
  // Distance along the first own stage at which the character is placed.
  float startDistance = 3.0f;
  // Lateral limits while steering.
  float clampLimitMin = -3.0f;
  float clampLimitMax = 3.0f;
  // Share of the lateral offset the camera marker takes, so the camera sways less than the body.
  float trackerCoef = 0.5f;
  float moveSpeed = 4.0f;                      // world units per second
  float horizontalSpeed = 3.0f;                // lateral offset per inch of drag
  float horizontalMoveLerpSpeed = 8.0f;        // shown offset towards target, per second
  float rotationLerpSpeed = 5.0f;              // root rotation towards the path's, per second
  glm::vec2 lookRotationClamp{-30.0f, 30.0f};  // lowest (x) and highest (y) local yaw, degrees
  float lookDirectionMultiplier = 16.0f;       // degrees of yaw per unit of lateral step
  float localLookLerp = 4.0f;                  // yaw back towards 0, per second
  float checkRadiusOffset = 0.0f;              // added to the capsule radius for the separator test
  float separatorHitBackForce = 0.0f;          // extra push-back distance from a separator
};
BOOST_DESCRIBE_STRUCT(ControllerData, (),
                      (startDistance, clampLimitMin, clampLimitMax, trackerCoef, moveSpeed, horizontalSpeed,
                       horizontalMoveLerpSpeed, rotationLerpSpeed, lookRotationClamp, lookDirectionMultiplier,
                       localLookLerp, checkRadiusOffset, separatorHitBackForce))

}  // namespace vowline::game
