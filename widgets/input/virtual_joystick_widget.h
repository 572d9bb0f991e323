#pragma once
// An on-screen joystick: the player presses its rectangle and drags; the knob follows the touch up
// to `knobMoveRadius` interface units from the centre of the content group, and `Value` is the
// knob's offset over that radius (each component -1..1), raised with OnValueChanged whenever the
// knob moves off the centre. A touch exactly at the centre changes nothing.
//
//   joystick.OnValueChanged.Subscribe([&](glm::vec2 v) { steer = v.x; });
//
// With `resetOnInputUp` a release puts the knob back and raises OnValueChanged((0, 0)). With
// `useDynamicPositioning` each press moves the content group (base and knob) to the touch; then with
// `autoHideAtDynamicPositioning` the group fades out over `autoHideFadeDuration` once
// `autoHideFadeDelay` has passed since the last release, and shows again on the next press
// (`autoHideWaitInitialInput` keeps it shown until the first press). Times are game time.
//
// Points are converted through the canvas's camera (Canvas::RenderCamera). The offset counts from the
// content group's lower-left corner less half the widget's own size, so the widget and its content
// group are meant to be the same size. In the debug view the knob's range shows as a cyan circle.

#include <limits>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/pointer_events.h"
#include "platform/engine/ui/rect_transform.h"

namespace vowline::widgets {

class VirtualJoystickWidget : public engine::Component,
                              public engine::IPointerDownHandler,
                              public engine::IDragHandler,
                              public engine::IPointerUpHandler {
 public:
  engine::Ref<engine::CanvasGroup> contentCanvasGroup;  // the base and the knob
  engine::Ref<engine::Image> knobImage;
  bool resetOnInputUp = true;
  float knobMoveRadius = 105.0f;  // interface units
  bool useDynamicPositioning = false;
  bool autoHideAtDynamicPositioning = true;
  float autoHideFadeDelay = 0.25f;     // seconds after a release
  float autoHideFadeDuration = 0.75f;  // seconds
  bool autoHideWaitInitialInput = true;

  engine::Event<glm::vec2> OnValueChanged;

  glm::vec2 Value{0.0f};

  // The knob back to the centre, Value (0, 0), and OnValueChanged((0, 0)).
  void Reset();

  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnDrag(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;

  bool IsPointerDown() const { return _isPointerDown; }
  bool IsInitialInputDone() const { return _isInitialInputDone; }

  BOOST_DESCRIBE_CLASS(VirtualJoystickWidget, (engine::Component),
                       (contentCanvasGroup, knobImage, resetOnInputUp, knobMoveRadius, useDynamicPositioning,
                        autoHideAtDynamicPositioning, autoHideFadeDelay, autoHideFadeDuration,
                        autoHideWaitInitialInput),
                       (), ())

  static constexpr int kRangeSegments = 32;

 protected:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void UpdateKnob(glm::vec2 screenPosition);
  engine::Camera* CanvasCamera() const;
  void DrawRange() const;

  engine::Ref<engine::Canvas> _canvas;
  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<engine::RectTransform> _contentContainer;
  glm::vec2 _anchorDifference{0.0f};
  bool _isPointerDown = false;
  double _lastPointerUpTime = std::numeric_limits<float>::lowest();
  bool _isInitialInputDone = false;
};

}  // namespace vowline::widgets
