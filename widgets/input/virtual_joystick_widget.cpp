/*
 * Turns pointer presses and drags into a knob offset and a Value of length at most 1, raised
 * through OnValueChanged. A press may first move the content group to the finger; press and drag
 * then share UpdateKnob, and release may recentre the knob. The handlers also record whether the
 * pointer is down and when it was released, from which LateUpdate works out the group's fade.
 */
#include "widgets/input/virtual_joystick_widget.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/rect_transform_utility.h"
#include "utilities/debug_lines.h"

namespace vowline::widgets {

namespace {

constexpr float kNearZero = 1e-5f;

}  // namespace

void VirtualJoystickWidget::Awake() {
  engine::Object& self = GetObject();
  engine::RectTransform* own = self.GetComponent<engine::RectTransform>();
  if (!own) own = &self.AddComponent<engine::RectTransform>();
  _rectTransform = own;
  _canvas = own->GetCanvas();
  if (engine::CanvasGroup* group = contentCanvasGroup.Get()) {
    _contentContainer = group->GetObject().GetComponent<engine::RectTransform>();
  }
  if (engine::Image* knob = knobImage.Get()) {
    engine::RectTransform& r = knob->rectTransform();
    // The size is read before the anchors change, since a stretched rect takes part of its size
    // from them. With both anchors at the centre, anchoredPosition becomes the offset from the
    // middle that UpdateKnob writes.
    const glm::vec2 size = r.size();
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.sizeDelta = size;
    r.anchoredPosition = {0.0f, 0.0f};
  }
  // Half of this rect's size as it is now; UpdateKnob uses it as the centre of the content group,
  // so the two are taken to be equally large.
  _anchorDifference = own->size() * 0.5f;
}

void VirtualJoystickWidget::OnEnable() {
  // A press cut short by disabling must not count as held afterwards, or the group would never
  // fade.
  _isPointerDown = false;
  _isInitialInputDone = false;
}

engine::Camera* VirtualJoystickWidget::CanvasCamera() const {
  engine::Canvas* canvas = _canvas.Get();
  return canvas ? canvas->RenderCamera() : nullptr;
}

void VirtualJoystickWidget::OnPointerDown(const engine::PointerEventData& data) {
  _isPointerDown = true;
  _isInitialInputDone = true;
  if (useDynamicPositioning) {
    engine::RectTransform* own = _rectTransform.Get();
    engine::RectTransform* content = _contentContainer.Get();
    glm::vec2 local;
    if (!own || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*own, data.position,
                                                                                  CanvasCamera(), local)) {
      return;
    }
    // The group moves before the knob is placed, because UpdateKnob measures the finger against
    // the group's rect.
    if (content) content->SetAnchoredPosition(local);
  }
  UpdateKnob(data.position);
}

void VirtualJoystickWidget::OnDrag(const engine::PointerEventData& data) {
  _isPointerDown = true;
  UpdateKnob(data.position);
}

void VirtualJoystickWidget::UpdateKnob(glm::vec2 screenPosition) {
  engine::RectTransform* content = _contentContainer.Get();
  if (!content) return;
  glm::vec2 p;
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*content, screenPosition,
                                                                        CanvasCamera(), p)) {
    return;
  }
  p += content->size() * content->pivot;  // from the group's lower-left corner
  p -= _anchorDifference;
  const float length = glm::length(p);
  // Pulls the offset back to the rim while keeping its direction: (30, 40) with a radius of 25
  // becomes (15, 20), giving a Value of (0.6, 0.8).
  if (length > knobMoveRadius && length > 0.0f) p *= knobMoveRadius / length;
  if (engine::Image* knob = knobImage.Get()) knob->rectTransform().SetAnchoredPosition(p);
  if (glm::length(p) > kNearZero && knobMoveRadius > 0.0f) {
    Value = p / knobMoveRadius;
    OnValueChanged(Value);
  }
}

void VirtualJoystickWidget::OnPointerUp(const engine::PointerEventData& /*data*/) {
  // Without resetOnInputUp the knob and Value stay where the finger left them.
  if (resetOnInputUp) Reset();
  _isPointerDown = false;
  _lastPointerUpTime = engine::Time::time();
}

void VirtualJoystickWidget::Reset() {
  if (engine::Image* knob = knobImage.Get()) knob->rectTransform().SetAnchoredPosition({0.0f, 0.0f});
  Value = {0.0f, 0.0f};
  OnValueChanged(Value);
}

void VirtualJoystickWidget::LateUpdate() {
  if (engine::CanvasGroup* group = contentCanvasGroup.Get()) {
    if (!autoHideAtDynamicPositioning || !useDynamicPositioning || _isPointerDown ||
        (!_isInitialInputDone && autoHideWaitInitialInput)) {
      group->alpha = 1.0f;
    } else {
      // Until the delay has passed alpha is not touched, so it keeps the 1 from the press. With a
      // delay of 1 and a duration of 0.5, 1.25 seconds after release t is 0.5 and so is alpha; a
      // duration of 0 hides the group at once.
      const double sinceRelease = engine::Time::time() - _lastPointerUpTime;
      if (sinceRelease >= autoHideFadeDelay) {
        const double t =
            autoHideFadeDuration > 0.0f ? (sinceRelease - autoHideFadeDelay) / autoHideFadeDuration : 1.0;
        group->alpha = static_cast<float>(std::clamp(1.0 - t, 0.0, 1.0));
      }
    }
  }
  DrawRange();
}

// The knob's range around the content group's centre, in the plane the overlay's transforms live in
// (screen pixels), as the scene view would show it.
void VirtualJoystickWidget::DrawRange() const {
  utilities::DebugLines* lines = utilities::DebugLines::Shown(GetObject().GetWorld());
  const engine::Image* knob = knobImage.Get();
  if (!lines || !knob) return;
  const engine::Transform* parent = knob->GetTransform().Parent();
  if (!parent) return;
  const glm::vec3 center = parent->Position();
  engine::Canvas* canvas = _canvas.Get();
  // The radius is in canvas units, so it is scaled to pixels: 80 at a scale of 1.5 draws as 120.
  const float radius = knobMoveRadius * (canvas ? canvas->rootCanvas().ScaleFactor() : 1.0f);
  const engine::Color cyan{0.0f, 1.0f, 1.0f, 1.0f};
  glm::vec3 previous = center + glm::vec3(radius, 0.0f, 0.0f);
  // Counting through kRangeSegments itself makes the last line end at a full turn, which closes
  // the circle.
  for (int i = 1; i <= kRangeSegments; ++i) {
    const float a = 2.0f * 3.14159265358979f * float(i) / float(kRangeSegments);
    const glm::vec3 point = center + glm::vec3(std::cos(a), std::sin(a), 0.0f) * radius;
    lines->Add(previous, point, cyan, 0.0f);
    previous = point;
  }
}

}  // namespace vowline::widgets
