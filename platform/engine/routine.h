#pragma once
// Routines: C++20 coroutines hosted by a component and resumed by the world's frame loop.
//
//   Routine Blink() {
//     while (true) {
//       co_await WaitSeconds{0.5f};  // game time: stretches with timeScale, stops at 0
//       Toggle();
//     }
//   }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first wait. Every wait resumes at the earliest on the next frame;
// NextFrame, the time waits, WaitFrames and WaitUntil resume in the routine step after Update,
// EndOfFrame in the end-of-frame step after rendering. A routine ends when it returns, when its host
// is destroyed or deactivated, or when stopped.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace vowline::engine {

using RoutineId = std::uint64_t;

enum class RoutineWait : std::uint8_t { None, NextFrame, GameTime, RealTime, Frames, EndOfFrame, Until };

class Routine {
 public:
  struct promise_type {
    RoutineWait wait = RoutineWait::None;
    double until = 0.0;      // GameTime / RealTime deadline
    std::int64_t frame = 0;  // frame in which the wait began, or the target frame for Frames
    const std::function<bool()>* predicate = nullptr;  // lives in the awaiter, inside the frame

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Routine frames come from a pool kept by size (main thread only, as routines are), so a routine
    // started in play reuses the frame of one that ended instead of allocating.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _handle(h) {}
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle Release() { return std::exchange(_handle, {}); }
  explicit operator bool() const { return static_cast<bool>(_handle); }

 private:
  void Reset() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  Handle _handle;
};

namespace routine_detail {
// Frame counter and clocks as seen by awaiters, provided by the time module.
std::int64_t FrameCount();
double GameTime();
double RealTime();
}  // namespace routine_detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait::NextFrame;
    h.promise().frame = routine_detail::FrameCount();
  }
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait::GameTime;
    h.promise().until = routine_detail::GameTime() + seconds;
    h.promise().frame = routine_detail::FrameCount();
  }
  void await_resume() const noexcept {}
};

struct WaitRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait::RealTime;
    h.promise().until = routine_detail::RealTime() + seconds;
    h.promise().frame = routine_detail::FrameCount();
  }
  void await_resume() const noexcept {}
};

struct WaitFrames {
  int frames;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait::Frames;
    h.promise().frame = routine_detail::FrameCount() + (frames < 1 ? 1 : frames);
  }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait::EndOfFrame;
    h.promise().frame = routine_detail::FrameCount();
  }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait::Until;
    h.promise().predicate = &predicate;
    h.promise().frame = routine_detail::FrameCount();
  }
  void await_resume() const noexcept {}
};

}  // namespace vowline::engine
