#pragma once
// Turns this frame's touches into interface events. One per world, placed in the scene; while it is
// enabled it is the world's EventSystem service and runs in FramePhase::Input, after the backend
// filled Input (its hook is added when it is first enabled, after the backend's).
//
// For each touch (see pointer_events.h for who receives what):
//   down   the element under the touch (RaycastUi) is entered; the first object from it upwards with
//          a pointer-down handler takes the press (or, without one, the first with a click handler);
//          the first with a drag handler will take the drags
//   move   enter/exit follow the element under the touch; once the touch has moved
//          pixelDragThreshold pixels from where it went down, drags start: a press on another object
//          than the dragged one is released there and can no longer click
//   up     the pressed object gets pointer-up, then a click when the first click handler above the
//          element under the touch now is that same object; the touch exits
//   cancel (or a touch that vanished from the list) pointer-up and exit, no click
// Whether a button or toggle reacts is its own decision (interactable, canvas groups).
//
// Do not DestroyImmediate the event system from one of its handlers; Destroy is fine.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/input/input.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui/pointer_events.h"
#include "platform/engine/world.h"

namespace vowline::engine {

class EventSystem : public Component {
 public:
  int pixelDragThreshold = 10;

  static EventSystem* current(const World& world) { return world.GetService<EventSystem>(); }

  // Whether the touch with this finger id is over an interface element (this frame, as of the
  // event system's step; also in the frame the touch ended).
  bool IsPointerOverGameObject(int fingerId) const;
  // The pointer step; the frame hook calls it.
  void Process();

  BOOST_DESCRIBE_CLASS(EventSystem, (Component), (pixelDragThreshold), (), ())

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  enum class PointerState : std::uint8_t { Free, Hover, Down, Released };
  struct Pointer {
    PointerState state = PointerState::Free;
    bool seen = false;
    PointerEventData data;
    Ref<Object> over;
  };

  Pointer* Slot(int fingerId, bool create);
  Object* HitObject(glm::vec2 position);
  void Press(Pointer& p, const Touch& touch);
  void Move(Pointer& p, glm::vec2 position);
  void Release(Pointer& p, glm::vec2 position, bool allowClick);
  void Enter(Pointer& p, Object* target);
  template <typename Handler>
  static Object* FindHandler(Object* start);
  template <typename Handler, typename Call>
  void Send(Object* target, Call&& call);

  std::array<Pointer, Input::kMaxTouches> _pointers{};
  std::vector<Ref<Component>> _targets;
  std::vector<Ref<Object>> _chain;
  World::HookToken _hook = 0;
};

}  // namespace vowline::engine
