#include "platform/engine/routine.h"

#include <array>
#include <new>

namespace vowline::engine {

namespace {

// Frames are pooled in classes of kGrain bytes up to kLargest; larger ones go to the heap each time.
// A freed frame keeps its class's storage for the next routine of that class, for the life of the
// process: the pool only ever holds as many frames as were alive at once.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kLargest = 2048;
constexpr std::size_t kClasses = kLargest / kGrain;

struct FreeFrame {
  FreeFrame* next;
};

std::array<FreeFrame*, kClasses>& FreeLists() {
  static std::array<FreeFrame*, kClasses> lists{};
  return lists;
}

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  if (size == 0 || size > kLargest) return ::operator new(size);
  const std::size_t sizeClass = ClassOf(size);
  FreeFrame*& head = FreeLists()[sizeClass];
  if (FreeFrame* frame = head) {
    head = frame->next;
    return frame;
  }
  return ::operator new((sizeClass + 1) * kGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  if (size == 0 || size > kLargest) {
    ::operator delete(frame);
    return;
  }
  FreeFrame*& head = FreeLists()[ClassOf(size)];
  head = ::new (frame) FreeFrame{head};
}

}  // namespace vowline::engine
