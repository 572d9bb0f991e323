#pragma once
// Weak handles to scene things. Objects and components register in one process-wide slot table;
// a Ref<T> holds a slot index plus the generation it was made for, so once the target is destroyed
// the slot's generation moves on and every Ref to it reads as empty (`if (item)` is "if it still
// exists"). The world is the only owner of what a Ref points at. Main thread only.

#include <cstdint>
#include <type_traits>

namespace vowline::engine {

struct HandleId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  friend bool operator==(HandleId, HandleId) = default;
};

class HandleTarget;

class HandleTable {
 public:
  static HandleId Register(HandleTarget* target);
  static void Release(HandleId id);
  static HandleTarget* Resolve(HandleId id);
  static std::uint32_t LiveCount();
};

class HandleTarget {
 public:
  HandleTarget() : _handle(HandleTable::Register(this)) {}
  HandleTarget(const HandleTarget&) = delete;
  HandleTarget& operator=(const HandleTarget&) = delete;
  virtual ~HandleTarget() { HandleTable::Release(_handle); }
  HandleId Handle() const { return _handle; }

 private:
  HandleId _handle;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}                                           // NOLINT(google-explicit-constructor)
  Ref(T* target) : _id(target ? target->Handle() : HandleId{}) {}  // NOLINT(google-explicit-constructor)
  Ref(T& target) : _id(target.Handle()) {}                         // NOLINT(google-explicit-constructor)
  template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : _id(other.Id()) {}  // NOLINT(google-explicit-constructor)

  T* Get() const { return static_cast<T*>(HandleTable::Resolve(_id)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  HandleId Id() const { return _id; }
  void Reset() { _id = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  HandleId _id;
};

}  // namespace vowline::engine
