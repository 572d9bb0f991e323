#pragma once
// A world with a real camera carrying the brain, and helpers to place virtual cameras and targets.

#include <string>

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/engine/camera.h"
#include "platform/engine/transform.h"
#include "platform/vcam/camera_brain.h"
#include "platform/vcam/virtual_camera.h"
#include "tests/support/test_world.h"

namespace vowline::vcam {

inline ::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected,
                                       float tolerance = 1e-3f) {
  if (glm::all(glm::epsilonEqual(actual, expected, tolerance))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Yaw of a rotation in degrees, from where its forward axis points on the ground plane.
inline float YawOf(const glm::quat& q) {
  const glm::vec3 f = q * glm::vec3(0, 0, 1);
  return glm::degrees(std::atan2(f.x, f.z));
}

class VcamTest : public testing::WorldTest {
 protected:
  VcamTest() {
    engine::Object& main = World().CreateObject("Main Camera");
    camera = &main.AddComponent<engine::Camera>();
    brain = &main.AddComponent<CameraBrain>();
  }

  // A still virtual camera: no targets, no damping.
  VirtualCamera& Vcam(const std::string& name, int priority, const glm::vec3& position = {},
                      float yawDegrees = 0.0f, float fov = 60.0f) {
    engine::Object& o = World().CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetEulerAngles({0.0f, yawDegrees, 0.0f});
    auto& v = o.AddComponent<VirtualCamera>();
    v.priority = priority;
    v.fieldOfView = fov;
    v.positionDamping = glm::vec3(0.0f);
    return v;
  }

  engine::Object& Target(const std::string& name, const glm::vec3& position = {}, float yawDegrees = 0.0f) {
    engine::Object& o = World().CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetEulerAngles({0.0f, yawDegrees, 0.0f});
    return o;
  }

  glm::vec3 Shown() const { return brain->GetTransform().Position(); }

  engine::Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

}  // namespace vowline::vcam
