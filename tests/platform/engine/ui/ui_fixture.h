#pragma once
// A world with a screen of a chosen size, one scaled canvas (1080x1920 reference, matching width),
// helpers that make rectangles, and scripted touches for the event system.

#include <cmath>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "platform/engine/input/input.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/rect_transform.h"
#include "tests/support/test_world.h"

namespace vowline::engine {

class UiTest : public testing::WorldTest {
 protected:
  UiTest() {
    Input::Reset();
    SetScreen(720, 1280);
    // Plays the backend's part: touches fed for a frame are seen as they are; in the frames after,
    // ended ones are gone and the rest stand still. Added first, so it runs before the event system.
    World().AddPhaseHook(FramePhase::Input, [this] {
      if (_fed) {
        _fed = false;
      } else {
        Input::BeginFrame();
      }
    });
  }
  ~UiTest() override {
    Input::Reset();
    Screen::Set(720, 1280, Screen::kFallbackDpi);
    Screen::SetSafeArea({});
  }

  static void SetScreen(int width, int height) {
    Screen::Set(width, height, Screen::kFallbackDpi);
    Screen::SetSafeArea({});
  }

  Canvas& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    Object& o = World().CreateObject(name);
    o.AddComponent<RectTransform>();
    o.AddComponent<CanvasScaler>();
    Canvas& canvas = o.AddComponent<Canvas>();
    canvas.sortOrder = sortOrder;
    return canvas;
  }

  // A rectangle under `parent` with equal anchors at `anchor`, placed by its pivot.
  RectTransform& MakeRect(Object& parent, const std::string& name, glm::vec2 size,
                          glm::vec2 position = {0, 0}, glm::vec2 anchor = {0.5f, 0.5f},
                          glm::vec2 pivot = {0.5f, 0.5f}) {
    Object& o = World().CreateObject(name, &parent);
    RectTransform& r = o.AddComponent<RectTransform>();
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = pivot;
    r.sizeDelta = size;
    r.anchoredPosition = position;
    return r;
  }

  // The touches of the next frame.
  void Feed(std::span<const engine::Touch> touches) {
    Input::SetTouches(touches);
    _fed = true;
  }
  // Feeds one frame's touches and steps it.
  void Touches(std::initializer_list<engine::Touch> touches) {
    std::vector<engine::Touch> list(touches);
    Feed(list);
    Step();
  }
  void Tap(glm::vec2 down, glm::vec2 up, int finger = 0) {
    Touches({{finger, down, {0, 0}, TouchPhase::Began}});
    Touches({{finger, up, up - down, TouchPhase::Ended}});
    Touches({});
  }

 private:
  bool _fed = false;
};

inline bool Near(glm::vec2 a, glm::vec2 b, float eps = 1e-3f) {
  return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps;
}

}  // namespace vowline::engine
