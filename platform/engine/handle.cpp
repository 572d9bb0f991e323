/*
 * Hands out slot numbers paired with a generation and turns them back into pointers through one
 * shared table. Register reuses a freed slot or grows the table, Release empties the slot and
 * moves its generation on, and Resolve needs both numbers to match.
 */
#include "platform/engine/handle.h"

#include <vector>

namespace vowline::engine {
namespace {

struct Slot {
  HandleTarget* target = nullptr;
  std::uint32_t generation = 1;
};

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a default HandleId never resolves
  std::vector<std::uint32_t> freeList;
  std::uint32_t live = 0;
};

// Built on first use, so a target constructed during static initialisation can already register.
Table& TableInstance() {
  static Table table;
  return table;
}

}  // namespace

HandleId HandleTable::Register(HandleTarget* target) {
  Table& t = TableInstance();
  std::uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[index].target = target;
  ++t.live;
  return {index, t.slots[index].generation};
}

void HandleTable::Release(HandleId id) {
  Table& t = TableInstance();
  if (id.index == 0 || id.index >= t.slots.size()) return;
  Slot& slot = t.slots[id.index];
  // A stale or repeated release stops here, so no slot enters the free list twice.
  if (slot.generation != id.generation) return;
  slot.target = nullptr;
  // After {5, 1} is released, slot 5 is next handed out as {5, 2}, and old copies of {5, 1}
  // resolve to null.
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;  // wrapped: 0 is reserved for "never valid"
  t.freeList.push_back(id.index);
  --t.live;
}

HandleTarget* HandleTable::Resolve(HandleId id) {
  const Table& t = TableInstance();
  if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[id.index];
  return slot.generation == id.generation ? slot.target : nullptr;
}

std::uint32_t HandleTable::LiveCount() { return TableInstance().live; }

}  // namespace vowline::engine
