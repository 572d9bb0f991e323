#pragma once
// When the sandbox's services answer. A service asks for a result to be delivered after a delay;
// the scheduler runs it on the main thread in the frame loop, in the first frame after the asking
// one whose real time has reached the asked moment, and never inside the call that asked. Real time,
// not game time: a service does not wait while the game is paused (time scale 0 during a full-screen
// ad), and with the headless loop's fixed step real time is as reproducible as game time.
//
// Due results run in due order, ties in the order they were asked for. A result may ask for more
// results (they wait for a later frame) or cancel others. A result that throws is logged and the
// rest still run. With nothing due, a frame's pass allocates nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace vowline::services::sandbox {

class SandboxScheduler {
 public:
  // Whose results these are; a client cancels its own when it goes away.
  using Owner = const void*;

  void After(Owner owner, double delaySeconds, std::function<void()> result);
  // Drops every result of `owner` not yet delivered, also those due in the pass under way.
  void Cancel(Owner owner);
  std::size_t PendingCount() const { return _pending.size(); }

  // The frame's pass (SandboxRuntime calls it once per frame).
  void RunDue();

 private:
  struct Entry {
    double due;
    std::int64_t frame;  // the frame that asked; the result waits for a later one
    std::uint64_t sequence;
    Owner owner;
    std::function<void()> run;
  };

  std::vector<Entry> _pending;
  static constexpr std::size_t kNotRunning = static_cast<std::size_t>(-1);
  std::vector<Entry> _due;  // the pass's results, kept for its capacity
  std::size_t _running = kNotRunning;
  std::uint64_t _lastSequence = 0;
};

}  // namespace vowline::services::sandbox
