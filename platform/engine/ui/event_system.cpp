/*
 * Matches touches to a fixed set of pointer slots and turns their changes into handler calls on
 * scene objects. Process frees the slots released in the last step, feeds the touch list to Press,
 * Move and Release, then releases pointers whose touch has gone. Those three set the object under
 * the touch, let Enter update the hover chain, and use FindHandler and Send to pick and call
 * receivers. A slot goes from Free to Hover or Down, then to Released, and is free again one step
 * later. Pending receivers sit in `_targets` and `_chain`, which nested calls share as stacks.
 */
#include "platform/engine/ui/event_system.h"

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/ui_raycast.h"

namespace vowline::engine {

namespace {

// Null `o` gives false, so when Enter has no new target its search for a common ancestor climbs
// past the root and the whole old chain exits.
bool IsAncestorOrSelf(const Object* ancestor, const Object* o) {
  for (; o; o = o->Parent()) {
    if (o == ancestor) return true;
  }
  return false;
}

}  // namespace

// Skips disabled components, so a disabled handler lets the search carry on to the parent. A null
// start returns null.
template <typename Handler>
Object* EventSystem::FindHandler(Object* start) {
  for (Object* o = start; o; o = o->Parent()) {
    for (const auto& c : o->Components()) {
      if (c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return o;
    }
  }
  return nullptr;
}

// Collects the receivers first and calls them afterwards, so a handler may change the component
// list. A Send made from inside a handler appends above its own `base` and trims back to it,
// leaving the outer call's entries alone.
template <typename Handler, typename Call>
void EventSystem::Send(Object* target, Call&& call) {
  if (!target) return;
  const std::size_t base = _targets.size();
  for (const auto& c : target->Components()) {
    if (dynamic_cast<Handler*>(c.get())) _targets.push_back(c.get());
  }
  // By index, because a nested Send may reallocate the vector.
  for (std::size_t i = base; i < _targets.size(); ++i) {
    Component* c = _targets[i].Get();
    // Checked again here, since an earlier handler may have destroyed or disabled this receiver.
    if (c && c->IsActiveAndEnabled()) call(*dynamic_cast<Handler*>(c));
  }
  _targets.resize(base);
}

void EventSystem::OnEnable() {
  World& world = GetWorld();
  if (EventSystem* other = world.GetService<EventSystem>(); other && other != this) {
    Log::Warning("EventSystem: more than one in the scene; " + GetObject().Path() + " takes over");
  }
  world.SetService<EventSystem>(this);
  // The hook stays until the component goes: removing it here could happen from inside the hook.
  if (_hook == 0) {
    // The hook outlives a disable, so the callback itself has to check that the component is
    // active.
    _hook = world.AddPhaseHook(FramePhase::Input, [this] {
      if (IsActiveAndEnabled()) Process();
    });
  }
}

// Pointers in use are released without a click, so pressed objects hear pointer-up and hovered
// ones hear the exit before the slots are wiped.
void EventSystem::OnDisable() {
  for (Pointer& p : _pointers) {
    if (p.state == PointerState::Down || p.state == PointerState::Hover) Release(p, p.data.position, false);
    p = Pointer{};
  }
  // Another event system may have taken the service over; its registration must stay.
  if (GetWorld().GetService<EventSystem>() == this) GetWorld().SetService<EventSystem>(nullptr);
}

void EventSystem::OnDestroy() {
  if (_hook != 0) GetWorld().RemovePhaseHook(_hook);
  _hook = 0;
  if (GetWorld().GetService<EventSystem>() == this) GetWorld().SetService<EventSystem>(nullptr);
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const {
  for (const Pointer& p : _pointers) {
    if (p.state != PointerState::Free && p.data.fingerId == fingerId) return static_cast<bool>(p.over);
  }
  return false;
}

// A new slot stays Free until the caller changes its state. Null means the finger is not tracked
// and either `create` is false or no slot is free.
EventSystem::Pointer* EventSystem::Slot(int fingerId, bool create) {
  Pointer* free = nullptr;
  for (Pointer& p : _pointers) {
    if (p.state != PointerState::Free && p.data.fingerId == fingerId) return &p;
    if (!free && p.state == PointerState::Free) free = &p;
  }
  if (!create || !free) return nullptr;
  *free = Pointer{};
  free->data.fingerId = fingerId;
  return free;
}

void EventSystem::Process() {
  for (Pointer& p : _pointers) {
    if (p.state == PointerState::Released) p = Pointer{};
    p.seen = false;
  }
  for (const Touch& touch : Input::touches()) {
    const bool ending = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    // An ending touch gets no new slot: without a tracked pointer there is nothing to release.
    Pointer* p = Slot(touch.fingerId, !ending);
    if (!p) continue;
    p->seen = true;
    switch (touch.phase) {
      case TouchPhase::Began:
        // A second Began with no end in between closes the old press first, so its object still
        // gets pointer-up.
        if (p->state == PointerState::Down) Release(*p, p->data.position, false);
        Press(*p, touch);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        // A touch first seen after it began (the event system came later) only hovers: pressing it
        // now could click something the player never pressed.
        if (p->state == PointerState::Free) {
          p->state = PointerState::Hover;
          p->data.position = touch.position;
        }
        if (touch.phase == TouchPhase::Moved || touch.position != p->data.position) Move(*p, touch.position);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        Release(*p, touch.position, touch.phase == TouchPhase::Ended);
        break;
    }
  }
  for (Pointer& p : _pointers) {
    if (!p.seen && (p.state == PointerState::Down || p.state == PointerState::Hover)) {
      Release(p, p.data.position, false);
    }
  }
}

Object* EventSystem::HitObject(glm::vec2 position) {
  Graphic* g = RaycastUi(GetWorld(), position);
  return g ? &g->GetObject() : nullptr;
}

void EventSystem::Press(Pointer& p, const Touch& touch) {
  p.state = PointerState::Down;
  PointerEventData& d = p.data;
  d.position = d.pressPosition = touch.position;
  d.delta = glm::vec2(0.0f);
  d.dragging = false;
  d.eligibleForClick = true;
  Object* hit = HitObject(touch.position);
  p.over = hit;
  Enter(p, hit);
  Object* press = FindHandler<IPointerDownHandler>(hit);
  // A click-only object is remembered for the later click but gets no pointer-down.
  d.pointerPress = press ? press : FindHandler<IPointerClickHandler>(hit);
  d.pointerDrag = FindHandler<IDragHandler>(hit);
  if (press) Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
}

void EventSystem::Move(Pointer& p, glm::vec2 position) {
  PointerEventData& d = p.data;
  d.delta = position - d.position;
  d.position = position;
  Object* hit = HitObject(position);
  p.over = hit;
  Enter(p, hit);
  if (p.state != PointerState::Down) return;
  Object* drag = d.pointerDrag.Get();
  if (!drag) return;
  if (!d.dragging) {
    const glm::vec2 moved = position - d.pressPosition;
    const float threshold = static_cast<float>(pixelDragThreshold);
    // Compares squared lengths: with a threshold of 10, a move of (6, 7) gives 85 and waits, while
    // (6, 8) gives 100 and starts the drag. `d.delta` holds just the latest step, so the first
    // drag event leaves out the earlier distance.
    if (glm::dot(moved, moved) < threshold * threshold) return;
    d.dragging = true;
    // When press and drag are the same object, the press survives the drag and can still end in a
    // click.
    if (Object* press = d.pointerPress.Get(); press && press != drag) {
      // Dragging something else (a list under a button) ends the press without a click.
      Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
      d.eligibleForClick = false;
      // Cleared so that Release does not send a second pointer-up.
      d.pointerPress.Reset();
    }
  }
  Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void EventSystem::Release(Pointer& p, glm::vec2 position, bool allowClick) {
  PointerEventData& d = p.data;
  d.delta = position - d.position;
  d.position = position;
  // A cancelled touch clicks nothing, so it needs no pointer test (it may come while the scene is
  // being taken down).
  Object* hit = allowClick ? HitObject(position) : nullptr;
  p.over = hit;
  if (p.state == PointerState::Down) {
    if (Object* press = d.pointerPress.Get()) {
      Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
      // The click handler is searched upwards from the release point, so sliding from a button's
      // label to its background still clicks.
      if (allowClick && d.eligibleForClick &&
          FindHandler<IPointerClickHandler>(hit) == d.pointerPress.Get()) {
        Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
      }
    }
  }
  d.eligibleForClick = false;
  d.dragging = false;
  d.pointerPress.Reset();
  d.pointerDrag.Reset();
  Enter(p, nullptr);
  p.state = PointerState::Released;
}

// Sends exits and enters only below the nearest common ancestor. If a panel holds buttons A and B,
// moving from A's label to B exits the label and A, then enters B; the panel hears nothing. Both
// chains run from the innermost object outwards.
void EventSystem::Enter(Pointer& p, Object* target) {
  Object* old = p.data.pointerEnter.Get();
  if (old == target) return;
  const Object* common = old;
  while (common && !IsAncestorOrSelf(common, target)) common = common->Parent();
  // Handlers may destroy objects, so the chains are taken as references before anyone hears.
  const std::size_t base = _chain.size();
  for (Object* o = old; o && o != common; o = o->Parent()) _chain.push_back(o);
  // Set before any handler runs, so exit handlers already see the new target in the event data.
  p.data.pointerEnter = target;
  const std::size_t exits = _chain.size();
  for (Object* o = target; o && o != common; o = o->Parent()) _chain.push_back(o);
  for (std::size_t i = base; i < _chain.size(); ++i) {
    Object* o = _chain[i].Get();
    if (!o) continue;
    if (i < exits) {
      Send<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    } else {
      Send<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
    }
  }
  _chain.resize(base);
}

}  // namespace vowline::engine
