/*
 * Turns raw pointer and key reports into one consistent touch list and key state per frame.
 * Reports change a fixed table of contacts; EndFrame sorts the used ones by arrival and publishes
 * them through Input, and the next BeginFrame retires or restarts those that ended. Changes that
 * would hide an earlier one in the same frame are parked in deferred, repress or _pendingKeyUp
 * until that BeginFrame.
 */
#include "platform/engine/input/input_feed.h"

#include <algorithm>

namespace vowline::engine {

void InputFeed::BeginFrame() {
  // Runs before the parked releases are applied, so the previous-key table still holds those keys
  // as down and GetKeyUp reads true for them this frame.
  Input::BeginFrame();
  for (std::size_t i = 0; i < _pendingKeyUp.size(); ++i) {
    if (_pendingKeyUp[i]) Input::SetKey(static_cast<Key>(i), false);
  }
  _pendingKeyUp.fill(false);

  for (Contact& c : _contacts) {
    if (!c.used) continue;
    // This end was set before the last EndFrame, which published it, so the slot can now be
    // restarted or freed.
    if (c.ending) {
      if (c.repress) {
        // A fresh touch under the same finger id: it counts as the newest arrival.
        c.position = c.published = *c.repress;
        c.arrival = _nextArrival++;
        c.began = true;
        c.ending.reset();
        c.repress.reset();
      } else {
        c = Contact{};
      }
      continue;
    }
    c.began = false;
    // Last frame showed Began; the parked release now becomes this frame's end. Pressed at (10,
    // 10) and released at (14, 10) in one frame: Began at (10, 10) with no delta, then Ended at
    // (14, 10) with delta (4, 0).
    if (c.deferred) {
      c.position = c.deferredAt;
      c.ending = c.deferred;
      c.deferred.reset();
    }
  }
}

void InputFeed::EndFrame() {
  std::array<Contact*, Input::kMaxTouches> order{};
  std::size_t count = 0;
  for (Contact& c : _contacts) {
    if (c.used) order[count++] = &c;
  }
  // Arrival numbers are unique, so the order is fully determined, and the oldest contact lands at
  // index 0, where Input's mouse reads look.
  std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count),
            [](const Contact* a, const Contact* b) { return a->arrival < b->arrival; });

  std::array<Touch, Input::kMaxTouches> touches{};
  for (std::size_t i = 0; i < count; ++i) {
    Contact& c = *order[i];
    Touch& t = touches[i];
    t.fingerId = c.fingerId;
    t.position = c.position;
    // A contact can move in the frame it began, so position may already differ from published; the
    // delta is still reported as zero.
    t.deltaPosition = c.began ? glm::vec2(0.0f) : c.position - c.published;
    if (c.began) {
      t.phase = TouchPhase::Began;
    } else if (c.ending) {
      t.phase = *c.ending;
    } else {
      t.phase = c.position != c.published ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    // Updated only after the delta and phase above have been worked out from the old value.
    c.published = c.position;
  }
  Input::SetTouches({touches.data(), count});
}

void InputFeed::Press(SourceId source, glm::vec2 position, int preferredFinger) {
  if (Contact* c = Find(source)) {
    // The end has yet to be published, so the new press waits in repress and leaves position,
    // where the touch ended, untouched.
    if (c->ending) {
      c->repress = position;
    } else {
      // Down again before the release was seen (or a duplicate report): the touch simply goes on.
      c->deferred.reset();
      c->position = position;
    }
    return;
  }
  // Each used contact holds a different id and there are as many ids as slots, so a free id
  // guarantees a free slot in the loop below.
  const int finger = FreeFinger(preferredFinger);
  if (finger < 0) return;
  for (Contact& c : _contacts) {
    if (c.used) continue;
    c = Contact{};
    c.used = true;
    c.source = source;
    c.fingerId = finger;
    c.arrival = _nextArrival++;
    c.position = c.published = position;
    c.began = true;
    return;
  }
}

void InputFeed::Move(SourceId source, glm::vec2 position) {
  Contact* c = Find(source);
  if (!c) return;
  // After a release the end position is fixed. Further moves only shift a press that is waiting to
  // begin.
  if (!c->ending && !c->deferred) {
    c->position = position;
  } else if (c->repress) {
    c->repress = position;
  }
}

void InputFeed::End(SourceId source, std::optional<glm::vec2> position, TouchPhase phase) {
  Contact* c = Find(source);
  if (!c) return;
  if (c->ending) {
    // Up, down and up again within one frame: the second press is too short to be seen.
    c->repress.reset();
    return;
  }
  // Ending it now would replace the Began phase before anyone saw it, so the end is parked for the
  // next BeginFrame.
  if (c->began) {
    c->deferred = phase;
    c->deferredAt = position.value_or(c->position);
  } else {
    c->ending = phase;
    if (position) c->position = *position;
  }
}

void InputFeed::CancelAll() {
  for (Contact& c : _contacts) {
    if (c.used) End(c.source, std::nullopt, TouchPhase::Canceled);
  }
  // Starts at 1 to skip Key::None. A key that went down this frame is still released a frame
  // later, through SetKey.
  for (std::size_t i = 1; i < _pendingKeyUp.size(); ++i) SetKey(static_cast<Key>(i), false);
}

void InputFeed::SetKey(Key key, bool down) {
  if (key == Key::None || key >= Key::Count) return;
  const auto i = static_cast<std::size_t>(key);
  if (down) {
    // The key still reads down in Input, so withdrawing the parked release is enough to keep it
    // held.
    if (_pendingKeyUp[i]) {
      _pendingKeyUp[i] = false;
    } else {
      Input::SetKey(key, true);
    }
  } else if (Input::GetKeyDown(key)) {
    _pendingKeyUp[i] = true;
  } else {
    Input::SetKey(key, false);
  }
}

bool InputFeed::IsDown(SourceId source) const {
  const Contact* c = Find(source);
  // A contact whose release is deferred still counts as down until the next BeginFrame; an ending
  // one counts only if it was pressed again.
  return c && (!c->ending || c->repress);
}

std::optional<glm::vec2> InputFeed::PositionOf(SourceId source) const {
  const Contact* c = Find(source);
  if (!c) return std::nullopt;
  if (!c->ending) return c->position;
  return c->repress;
}

void InputFeed::Reset() {
  _contacts.fill(Contact{});
  // Numbering can restart because no contact is left to compare against.
  _nextArrival = 0;
  _pendingKeyUp.fill(false);
  Input::Reset();
}

InputFeed::Contact* InputFeed::Find(SourceId source) {
  for (Contact& c : _contacts) {
    if (c.used && c.source == source) return &c;
  }
  return nullptr;
}

const InputFeed::Contact* InputFeed::Find(SourceId source) const {
  for (const Contact& c : _contacts) {
    if (c.used && c.source == source) return &c;
  }
  return nullptr;
}

int InputFeed::FreeFinger(int preferred) const {
  auto taken = [this](int id) {
    return std::any_of(_contacts.begin(), _contacts.end(),
                       [id](const Contact& c) { return c.used && c.fingerId == id; });
  };
  // With ids 0 and 2 taken, asking for 2 yields 1, the lowest free id.
  if (preferred >= 0 && preferred < static_cast<int>(Input::kMaxTouches) && !taken(preferred))
    return preferred;
  for (int id = 0; id < static_cast<int>(Input::kMaxTouches); ++id) {
    if (!taken(id)) return id;
  }
  return -1;
}

}  // namespace vowline::engine
