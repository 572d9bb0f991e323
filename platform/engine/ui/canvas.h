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
// Layout happens where it is needed: when the UiRenderer draws, in the pointer test, in queries;
// a world without a UiRenderer (a headless run) still lays its root canvases out after every frame's
// updates, so Transform positions of interface elements always read in screen pixels.

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace vowline::engine {

class CanvasRegistry;

class Canvas : public Component {
 public:
  int sortOrder = 0;
  float scaleFactor = 1.0f;  // used when no CanvasScaler sits on the canvas object

  // Screen pixels per canvas unit now.
  float ScaleFactor() const;
  // The screen in canvas units.
  glm::vec2 CanvasSize() const;
  bool isRootCanvas() const;
  // The topmost canvas at or above this one.
  Canvas& rootCanvas();

  BOOST_DESCRIBE_CLASS(Canvas, (Component), (sortOrder, scaleFactor), (), ())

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
