#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/camera.h"
#include "platform/engine/ui/rect_transform_utility.h"
#include "tests/platform/engine/ui/ui_fixture.h"

namespace vowline::engine {
namespace {

class CameraCanvasTest : public UiTest {
 protected:
  CameraCanvasTest() {
    SetScreen(1080, 1920);
    Object& cameraObject = World().CreateObject("Camera");
    camera = &cameraObject.AddComponent<Camera>();
    camera->aspect = 1080.0f / 1920.0f;
    canvas.renderMode = RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = camera;
    canvas.planeDistance = 10.0f;
    Step();
  }

  Canvas& canvas = MakeCanvas();
  Camera* camera = nullptr;
  // A 200x100 rectangle, pivot at its lower-left corner, 100 units right of the screen's centre.
  RectTransform& rect = MakeRect(canvas.GetObject(), "Rect", {200, 100}, {100, 0}, {0.5f, 0.5f}, {0, 0});
};

TEST_F(CameraCanvasTest, ScreenPointsGoThroughTheCanvasCamera) {
  EXPECT_EQ(canvas.RenderCamera(), camera);
  EXPECT_EQ(rect.GetCanvas()->RenderCamera(), camera) << "a child asks its root canvas";
  // Wherever the camera is and however it turns, the plane fills its view, so the point is found
  // where the overlay would find it.
  const struct {
    glm::vec3 position;
    glm::vec3 eulerDegrees;
  } cameras[] = {{{0, 0, 0}, {0, 0, 0}}, {{5, -3, 20}, {30, 45, 0}}};
  for (const auto& c : cameras) {
    camera->GetTransform().SetPosition(c.position);
    camera->GetTransform().SetRotation(glm::quat(glm::radians(c.eulerDegrees)));
    glm::vec2 local(-1.0f);
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {540 + 150, 960 + 40}, camera, local));
    EXPECT_TRUE(Near(local, {50, 40}, 1e-2f)) << local.x << ", " << local.y;
  }
  glm::vec2 overlay;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {540 + 150, 960 + 40}, nullptr,
                                                                       overlay));
  EXPECT_TRUE(Near(overlay, {50, 40}));
}

TEST_F(CameraCanvasTest, APlaneNotInFrontOfTheCameraConvertsNothing) {
  canvas.planeDistance = 0.0f;
  glm::vec2 local(7.0f);
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {540, 960}, camera, local));
  EXPECT_EQ(local, glm::vec2(7.0f)) << "left as it was";
  // An overlay canvas ignores a camera it is handed.
  canvas.renderMode = RenderMode::ScreenSpaceOverlay;
  EXPECT_EQ(canvas.RenderCamera(), nullptr);
  EXPECT_TRUE(
      RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {540 + 100, 960}, camera, local));
  EXPECT_TRUE(Near(local, {0, 0}));
}

}  // namespace
}  // namespace vowline::engine
