#pragma once
// A screen-space interface layer. The canvas object's rectangle covers the whole screen in canvas
// units (screen pixels divided by the scale factor, which a CanvasScaler on the same object sets);
// everything below it with a RectTransform is laid out inside it and drawn over the 3D scene in
// depth-first hierarchy order, later siblings on top.
//
// Several root canvases are drawn by ascending sortOrder (equal orders in the order they were
// enabled). A canvas below another canvas is part of that one's layout and order; disabling any
// canvas hides its subtree and takes it out of the pointer test, while its objects stay active.
//
// A canvas renders as an overlay on the screen (`ScreenSpaceOverlay`, the default) or on a plane
// `planeDistance` in front of `worldCamera` that fills that camera's view (`ScreenSpaceCamera`).
// The camera canvas is laid out and drawn exactly as the overlay is: the plane faces the camera and
// fills its view, so every element lands on the same pixels it would have as an overlay, and the
// interface draws over the 3D scene as before (it is not depth-sorted against the scene). What the
// camera changes is the conversion of screen points: RectTransformUtility takes the canvas's camera
// (RenderCamera) and goes through it, from the screen to the canvas plane and back into the canvas.
// Without a camera a camera canvas behaves as an overlay.
//
// Layout happens where it is needed: when the UiRenderer draws, in the pointer test, in queries;
// a world without a UiRenderer (a headless run) still lays its root canvases out after every frame's
// updates, so Transform positions of interface elements always read in screen pixels.

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include <boost/describe/enum.hpp>

#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/reflection.h"

namespace vowline::engine {

class CanvasRegistry;

enum class RenderMode : std::uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera };
BOOST_DESCRIBE_ENUM(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera)

class Canvas : public Component {
 public:
  int sortOrder = 0;
  float scaleFactor = 1.0f;  // used when no CanvasScaler sits on the canvas object
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;       // the camera of a ScreenSpaceCamera canvas
  float planeDistance = 100.0f;  // world units in front of that camera

  // The camera screen points go through for this canvas's elements: the root canvas's worldCamera
  // when it renders through a camera, else null.
  Camera* RenderCamera();

  // Screen pixels per canvas unit now.
  float ScaleFactor() const;
  // The screen in canvas units.
  glm::vec2 CanvasSize() const;
  bool isRootCanvas() const;
  // The topmost canvas at or above this one.
  Canvas& rootCanvas();

  BOOST_DESCRIBE_CLASS(Canvas, (Component), (sortOrder, scaleFactor, renderMode, worldCamera, planeDistance),
                       (), ())

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  friend class CanvasRegistry;
  std::shared_ptr<CanvasRegistry> _registry;
  std::uint64_t _enableStamp = 0;
};

}  // namespace vowline::engine
