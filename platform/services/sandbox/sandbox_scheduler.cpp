#include "platform/services/sandbox/sandbox_scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>
#include <string>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace vowline::services::sandbox {
namespace {
// Real time is a sum of frame steps; a result asked for 0.5 s ahead at 60 frames a second is due in
// the thirtieth frame even when the sum lands a rounding error short of it.
constexpr double kDueTolerance = 1e-9;
}  // namespace

void SandboxScheduler::After(Owner owner, double delaySeconds, std::function<void()> result) {
  if (!result) return;
  const double delay = std::isfinite(delaySeconds) && delaySeconds > 0.0 ? delaySeconds : 0.0;
  _pending.push_back(Entry{engine::Time::realtimeSinceStartup() + delay, engine::Time::frameCount(),
                           ++_lastSequence, owner, std::move(result)});
}

void SandboxScheduler::Cancel(Owner owner) {
  std::erase_if(_pending, [owner](const Entry& e) { return e.owner == owner; });
  for (std::size_t i = 0; i < _due.size(); ++i) {
    // The result that is running stays whole until it returns.
    if (_due[i].owner == owner && i != _running) _due[i].run = nullptr;
  }
}

void SandboxScheduler::RunDue() {
  if (_pending.empty()) return;
  const double now = engine::Time::realtimeSinceStartup() + kDueTolerance;
  const std::int64_t frame = engine::Time::frameCount();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < _pending.size(); ++i) {
    Entry& e = _pending[i];
    if (e.due <= now && e.frame < frame) {
      _due.push_back(std::move(e));
    } else {
      if (kept != i) _pending[kept] = std::move(e);
      ++kept;
    }
  }
  _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(kept), _pending.end());
  if (_due.empty()) return;
  std::sort(_due.begin(), _due.end(), [](const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  for (_running = 0; _running < _due.size(); ++_running) {
    Entry& e = _due[_running];
    if (!e.run) continue;  // cancelled by an earlier result of this pass
    try {
      e.run();
    } catch (const std::exception& error) {
      engine::Log::Exception(std::string("Sandbox: a service result failed: ") + error.what());
    }
  }
  _running = kNotRunning;
  _due.clear();
}

}  // namespace vowline::services::sandbox
