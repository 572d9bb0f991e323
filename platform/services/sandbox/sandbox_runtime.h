#pragma once
// What every sandbox client of one world shares: the scheduler that delivers their results, the event
// log they write, and the services' wall clock. The runtime hooks the world's frame loop once: in
// FramePhase::Physics (after time has advanced and Starts have run, before Update) it delivers the
// due results, then writes the frame's log lines. So a result reaches a component before its Update,
// and a routine waiting for it resumes in the same frame.
//
// Make it after the world and destroy it (after its clients) before the world.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/world.h"
#include "platform/services/sandbox/sandbox_event_log.h"
#include "platform/services/sandbox/sandbox_scheduler.h"
#include "platform/services/sandbox/sandbox_settings.h"

namespace vowline::services::sandbox {

using WallClock = std::chrono::system_clock;

class SandboxRuntime {
 public:
  // `clockStart` fixes the services' wall clock at start (tests); by default it is the system's.
  SandboxRuntime(engine::World& world, std::filesystem::path eventLogFile,
                 std::optional<WallClock::time_point> clockStart = std::nullopt);
  ~SandboxRuntime();
  SandboxRuntime(const SandboxRuntime&) = delete;
  SandboxRuntime& operator=(const SandboxRuntime&) = delete;

  engine::World& World() const { return *_world; }
  SandboxScheduler& Scheduler() { return _scheduler; }
  SandboxEventLog& EventLog() { return _log; }
  // The services' wall-clock time (fetch times, throttle ends): the clock at start plus the real time
  // that has passed since, so it moves with the frame loop.
  WallClock::time_point Now() const;

 private:
  void RunFrame();

  engine::World* _world;
  SandboxScheduler _scheduler;
  SandboxEventLog _log;
  WallClock::time_point _clockStart;
  double _realtimeAtStart;
  engine::World::HookToken _hook;
};

// True with probability `rate`, drawn from the engine's seeded generator. Rates of 0 and 1 draw
// nothing, so a sandbox on its defaults leaves the game's own random sequence as it would be.
bool Chance(double rate);

// A wall-clock time as UTC ISO 8601 to the millisecond ("2024-05-01T12:00:00.250Z"), for log lines.
std::string IsoTime(WallClock::time_point time);

// The part every sandbox client shares: its service name in the log, and its pending results, which
// go with it when it is destroyed.
class SandboxClient {
 public:
  SandboxClient(const SandboxClient&) = delete;
  SandboxClient& operator=(const SandboxClient&) = delete;

  std::string_view ServiceName() const { return _service; }

 protected:
  SandboxClient(SandboxRuntime& runtime, std::string_view service) : _runtime(&runtime), _service(service) {}
  ~SandboxClient() { _runtime->Scheduler().Cancel(this); }

  void Record(std::string_view op, SandboxJson args = SandboxJson::object()) {
    _runtime->EventLog().Record(_service, op, std::move(args));
  }
  void RecordResult(std::string_view op, SandboxJson args, SandboxJson result) {
    _runtime->EventLog().RecordResult(_service, op, std::move(args), std::move(result));
  }
  void Later(double seconds, std::function<void()> result) {
    _runtime->Scheduler().After(this, seconds, std::move(result));
  }
  SandboxRuntime& Runtime() const { return *_runtime; }

 private:
  SandboxRuntime* _runtime;
  std::string_view _service;  // a literal of the client
};

}  // namespace vowline::services::sandbox
