#pragma once
// Keeps a rectangle inside the screen's safe area (clear of notches, rounded corners and the home
// indicator): every frame it sets the rectangle's anchors to the part of its parent rectangle that
// lies in Screen::safeArea(), with a zero anchoredPosition and sizeDelta. Each edge can be left
// alone (a background that should run under the notch keeps `top` false). Meant for full-screen
// panels whose parent is axis-aligned (the canvas or a stretched child of it).

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace vowline::engine {

class SafeAreaFitter : public Component {
 public:
  bool left = true;
  bool bottom = true;
  bool right = true;
  bool top = true;

  // Fits the rectangle now (it also does so when enabled and after every frame's updates).
  void Fit();

  BOOST_DESCRIBE_CLASS(SafeAreaFitter, (Component), (left, bottom, right, top), (), ())

 protected:
  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }
};

}  // namespace vowline::engine
