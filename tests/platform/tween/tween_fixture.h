#pragma once
// A world stepped at 1/60 s with a tween runner attached, and helpers to make scene objects.

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween_runner.h"
#include "tests/support/test_world.h"

namespace vowline::tween {

class TweenTest : public testing::WorldTest {
 protected:
  TweenTest() : runner(std::make_unique<TweenRunner>(World())) {}
  // The runner detaches from the world, so it goes first.
  void TearDown() override {
    runner.reset();
    WorldTest::TearDown();
  }

  engine::Transform& MakeTransform(const std::string& name = "item",
                                   glm::vec3 localPosition = glm::vec3(0.0f)) {
    engine::Transform& t = World().CreateObject(name).GetTransform();
    t.SetLocalPosition(localPosition);
    return t;
  }

  std::unique_ptr<TweenRunner> runner;
};

// The smallest rotation angle between two orientations, in degrees.
inline float AngleBetween(const glm::quat& a, const glm::quat& b) {
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

}  // namespace vowline::tween
