#pragma once
// What the event system tells interface components about a touch. A component receives an event by
// implementing the matching interface. Down, up, click and drag go to the first object, from the
// touched element up through its parents, that has a component implementing it (every such component
// on that object hears it); enter and exit go to every object between the element and the parent it
// shares with the previous one. See EventSystem for the rules of pressing, dragging and clicking.

#include <glm/glm.hpp>

#include "platform/engine/handle.h"

namespace vowline::engine {

class Object;

struct PointerEventData {
  int fingerId = 0;
  glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
  glm::vec2 delta{0.0f};          // since the previous event of this touch
  glm::vec2 pressPosition{0.0f};  // where the touch went down
  Ref<Object> pointerEnter;       // the element under the touch now
  Ref<Object> pointerPress;       // the object that took the press
  Ref<Object> pointerDrag;        // the object that takes the drags
  bool dragging = false;
  bool eligibleForClick = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& data) = 0;
};

}  // namespace vowline::engine
