#pragma once
// Shared pools of lists, one per element type, for code that needs a scratch list for a moment:
//
//   std::vector<Ref<Image>>* found = ListPool<Ref<Image>>::Get();  // empty, capacity kept
//   ...
//   ListPool<Ref<Image>>::Release(found);                          // cleared and stored again
//
// A released list keeps its storage, so a caller that runs every frame stops allocating once its
// list has grown. Like the engine, the pools belong to the main thread.

#include <vector>

#include "widgets/support/object_pool.h"

namespace vowline::widgets {

template <typename T>
class ListPool {
 public:
  static std::vector<T>* Get() { return Pool().Get(); }
  static void Release(std::vector<T>* list) { Pool().Release(list); }

  static int countAll() { return Pool().countAll(); }
  static int countInactive() { return Pool().countInactive(); }

 private:
  static ObjectPool<std::vector<T>>& Pool() {
    static ObjectPool<std::vector<T>> pool(nullptr, [](std::vector<T>& list) { list.clear(); });
    return pool;
  }
};

}  // namespace vowline::widgets
