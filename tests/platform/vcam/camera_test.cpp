/*
 * Checks how a camera maps between world space and the screen: points to pixels and back, pixels
 * to rays, and depth through the projection matrix. The fixture puts one tilted camera into a
 * fresh world, and the test that needs round numbers resets that pose first. Expected values come
 * from the camera's transform, from simple lens geometry or from a round trip.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/engine/camera.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/reflection.h"
#include "platform/engine/transform.h"
#include "tests/platform/vcam/vcam_fixture.h"
#include "tests/support/test_world.h"

namespace vowline::engine {
namespace {

using vcam::Near;

class CameraTest : public testing::WorldTest {
 protected:
  CameraTest() : object(World().CreateObject("Camera")), camera(object.AddComponent<Camera>()) {
    object.GetTransform().SetPosition({1, 2, 3});
    object.GetTransform().SetEulerAngles({10, 30, 0});
  }
  // Must stay declared above camera: members are initialised in declaration order and camera is
  // built from object. Both refer to things the world owns, so they are dead once TearDown has
  // dropped it.
  Object& object;
  Camera& camera;
  const glm::vec2 portrait{1080, 1920};
};

TEST_F(CameraTest, APointStraightAheadLandsInTheScreenCentre) {
  const Transform& t = object.GetTransform();
  for (float distance : {0.5f, 10.0f, 400.0f}) {
    // Screen x and y are pixels and z is the distance along the forward axis, so the centre of a
    // 1080 x 1920 screen is (540, 960) at each distance.
    EXPECT_TRUE(Near(camera.WorldToScreenPoint(t.Position() + t.Forward() * distance, portrait),
                     {540, 960, distance}, 1e-2f));
  }
}

TEST_F(CameraTest, TheRayThroughTheCentreRunsAlongForwardFromTheNearPlane) {
  const Transform& t = object.GetTransform();
  const Ray ray = camera.ScreenPointToRay({540, 960, 0}, portrait);
  EXPECT_TRUE(Near(ray.direction, t.Forward(), 1e-5f));
  EXPECT_TRUE(Near(ray.origin, t.Position() + t.Forward() * camera.nearClipPlane, 1e-5f));
}

// With a 90 degree lens on a square screen, a point 10 ahead and 5 off to a side is half way to the
// edge. Screen y grows upwards from the bottom-left corner.
TEST_F(CameraTest, ScreenPointsCountFromTheBottomLeft) {
  object.GetTransform().SetPosition({0, 0, 0});
  // The glm constructor takes w first, so this is no rotation. World and camera axes then
  // coincide, and the table below can be worked out by hand.
  object.GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
  camera.fieldOfView = 90;
  const glm::vec2 square{1000, 1000};
  struct Case {
    glm::vec3 world;
    glm::vec3 screen;
  };
  // tan 45 = 1 makes the view 10 wide to either side at 10 ahead, so x = 5 lands at 500 + 500 * 5
  // / 10 = 750.
  const Case cases[] = {
      {{5, 0, 10}, {750, 500, 10}}, {{-5, 0, 10}, {250, 500, 10}},    {{0, 5, 10}, {500, 750, 10}},
      {{0, -10, 10}, {500, 0, 10}}, {{10, 10, 10}, {1000, 1000, 10}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(camera.WorldToScreenPoint(c.world, square), c.screen, 1e-2f));
    EXPECT_TRUE(Near(camera.ScreenToWorldPoint(c.screen, square), c.world, 1e-3f));
    const Ray ray = camera.ScreenPointToRay(c.screen, square);
    EXPECT_TRUE(Near(ray.direction, glm::normalize(c.world), 1e-5f));
  }
  EXPECT_LT(camera.WorldToScreenPoint({0, 0, -5}, square).z, 0.0f) << "behind the camera";
}

TEST_F(CameraTest, ScreenMappingRoundTripsOnAPortraitScreen) {
  for (const glm::vec3 screen : {glm::vec3(0, 0, 1), glm::vec3(1080, 1920, 50), glm::vec3(200, 1500, 7.5f)}) {
    const glm::vec3 world = camera.ScreenToWorldPoint(screen, portrait);
    EXPECT_TRUE(Near(camera.WorldToScreenPoint(world, portrait), screen, 1e-2f));
  }
}

TEST_F(CameraTest, ProjectionMapsTheClipPlanesToTheDepthRange) {
  // The probed points lie on the forward axis, so the aspect ratio has no effect on their depth.
  const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  const Transform& t = object.GetTransform();
  const auto depth = [&](float distance) {
    const glm::vec4 clip = viewProjection * glm::vec4(t.Position() + t.Forward() * distance, 1);
    return clip.z / clip.w;
  };
  EXPECT_NEAR(depth(camera.nearClipPlane), -1.0f, 1e-4);
  EXPECT_NEAR(depth(camera.farClipPlane), 1.0f, 1e-4);
  // The backend's aspect sets the horizontal spread: a narrower screen sees less to the sides.
  const glm::vec4 side = camera.ProjectionMatrix(0.5f) * glm::vec4(1, 0, 10, 1);
  const glm::vec4 wide = camera.ProjectionMatrix(2.0f) * glm::vec4(1, 0, 10, 1);
  // The horizontal scale goes with 1 / aspect, so the same point lies 2.0 / 0.5 = 4 times further
  // from the middle at the narrow aspect.
  EXPECT_NEAR(side.x / side.w, 4 * (wide.x / wide.w), 1e-5);
}

TEST_F(CameraTest, IsRegisteredWithItsLensFields) {
  RegisterEngineTypes();
  const ComponentType* type = ReflectionRegistry::FindComponent("Camera");
  // A null type has to end the test here, because the loop below calls through it.
  ASSERT_NE(type, nullptr);
  for (const char* field : {"fieldOfView", "nearClipPlane", "farClipPlane"}) {
    EXPECT_NE(type->FindField(field), nullptr) << field;
  }
  EXPECT_EQ(ReflectionRegistry::ComponentTypeName(camera), "Camera");
}

}  // namespace
}  // namespace vowline::engine
