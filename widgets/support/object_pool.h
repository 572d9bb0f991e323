#pragma once
// A pool of reusable objects of one type. Get hands out a stored object, or makes a new one when
// none is stored; Release takes it back. The pool owns every object it made, for as long as it
// lives, so an object handed out stays valid until the pool goes.
//
//   ObjectPool<Path> pool(nullptr, [](Path& p) { p.Clear(); });
//   Path* path = pool.Get();
//   ...
//   pool.Release(path);
//
// Releasing an object that is already stored is a caller's mistake: it is refused with an error
// line, so the object is never handed out twice.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/log.h"

namespace vowline::widgets {

template <typename T>
class ObjectPool {
 public:
  static constexpr const char* kAlreadyReleasedError =
      "Internal error. Trying to destroy object that is already released to pool.";

  using Action = std::function<void(T&)>;

  explicit ObjectPool(Action actionOnGet = {}, Action actionOnRelease = {})
      : _actionOnGet(std::move(actionOnGet)), _actionOnRelease(std::move(actionOnRelease)) {}
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  int countAll() const { return static_cast<int>(_all.size()); }
  int countInactive() const { return static_cast<int>(_stack.size()); }
  int countActive() const { return countAll() - countInactive(); }

  T* Get() {
    T* element = nullptr;
    if (_stack.empty()) {
      _all.push_back(std::make_unique<T>());
      element = _all.back().get();
    } else {
      element = _stack.back();
      _stack.pop_back();
    }
    if (_actionOnGet) _actionOnGet(*element);
    return element;
  }

  void Release(T* element) {
    if (!element) return;
    if (std::find(_stack.begin(), _stack.end(), element) != _stack.end()) {
      engine::Log::Error(kAlreadyReleasedError);
      return;
    }
    if (_actionOnRelease) _actionOnRelease(*element);
    _stack.push_back(element);
  }

 private:
  std::vector<std::unique_ptr<T>> _all;
  std::vector<T*> _stack;
  Action _actionOnGet;
  Action _actionOnRelease;
};

}  // namespace vowline::widgets
