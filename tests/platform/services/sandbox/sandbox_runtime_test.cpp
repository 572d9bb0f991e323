// The sandbox's frame loop: results come on the main thread in a later frame than the asking one,
// once their real-time delay has passed, in due order; cancelled ones never; a throwing one does not
// stop the rest. With nothing to do, a frame allocates nothing.

#include "platform/services/sandbox/sandbox_runtime.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/time.h"
#include "tests/support/test_world.h"

namespace vowline::services::sandbox {
namespace {

class SandboxRuntimeTest : public testing::WorldTest {
 protected:
  SandboxRuntimeTest() : runtime(std::make_unique<SandboxRuntime>(World(), data.Path() / "events.jsonl")) {}
  void TearDown() override {
    runtime.reset();
    WorldTest::TearDown();
  }
  SandboxScheduler& Scheduler() { return runtime->Scheduler(); }

  std::unique_ptr<SandboxRuntime> runtime;
};

TEST_F(SandboxRuntimeTest, AResultComesOnTheMainThreadInALaterFrameOnceItsDelayHasPassed) {
  struct Case {
    double delay;
    int frames;  // at 60 frames a second
  };
  for (const Case c : {Case{0.0, 1}, Case{0.01, 1}, Case{0.1, 6}, Case{0.5, 30}, Case{-3.0, 1}}) {
    SCOPED_TRACE(c.delay);
    Step(7);  // asked in the middle of a run, as a game would
    std::int64_t deliveredIn = -1;
    std::thread::id thread;
    const std::int64_t asked = engine::Time::frameCount();
    Scheduler().After(this, c.delay, [&] {
      deliveredIn = engine::Time::frameCount();
      thread = std::this_thread::get_id();
    });
    EXPECT_EQ(deliveredIn, -1) << "never inside the call";
    Step(c.frames - 1);
    EXPECT_EQ(deliveredIn, -1);
    Step();
    EXPECT_EQ(deliveredIn, asked + c.frames);
    EXPECT_EQ(thread, std::this_thread::get_id());
  }
}

TEST_F(SandboxRuntimeTest, DelaysRunOnRealTimeSoAPausedGameStillHearsItsServices) {
  engine::Time::SetTimeScale(0.0f);
  bool delivered = false;
  Scheduler().After(this, 0.5, [&] { delivered = true; });
  Step(30);
  EXPECT_TRUE(delivered);
  EXPECT_EQ(engine::Time::time(), 0.0);
}

TEST_F(SandboxRuntimeTest, DueResultsRunInDueOrderTiesInTheOrderAsked) {
  std::vector<std::string> order;
  Scheduler().After(this, 0.2, [&] { order.push_back("late"); });
  Scheduler().After(this, 0.1, [&] { order.push_back("first"); });
  Scheduler().After(this, 0.1, [&] {
    order.push_back("second");
    // Asked from a result: waits for a later frame even with no delay.
    Scheduler().After(this, 0.0, [&] { order.push_back("asked from a result"); });
  });
  Step(1, 0.25);  // one long frame: all three are due in its pass
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "late"}));
  Step();
  EXPECT_EQ(order.back(), "asked from a result");
}

TEST_F(SandboxRuntimeTest, CancelledResultsNeverComeEvenWhenDueInTheSamePass) {
  int owner = 0;
  std::vector<std::string> order;
  Scheduler().After(this, 0.1, [&] {
    order.push_back("cancels");
    Scheduler().Cancel(&owner);
  });
  Scheduler().After(&owner, 0.1, [&] { order.push_back("cancelled in the pass"); });
  Scheduler().After(&owner, 1.0, [&] { order.push_back("cancelled while waiting"); });
  Scheduler().After(this, 0.1, [&] { order.push_back("kept"); });
  Step(120);
  EXPECT_EQ(order, (std::vector<std::string>{"cancels", "kept"}));
  EXPECT_EQ(Scheduler().PendingCount(), 0u);
}

TEST_F(SandboxRuntimeTest, AResultThatThrowsIsLoggedAndTheOthersStillRun) {
  bool after = false;
  Scheduler().After(this, 0.0, [] { throw std::runtime_error("adapter bug"); });
  Scheduler().After(this, 0.0, [&] { after = true; });
  Step();
  EXPECT_TRUE(after);
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Exception, "adapter bug"));
}

// A result that waits for something by asking again each frame, as a held push message does.
struct Holder {
  SandboxScheduler* scheduler;
  int frames = 0;
  void Wait() {
    ++frames;
    scheduler->After(this, 0.0, [this] { Wait(); });
  }
};

TEST_F(SandboxRuntimeTest, AFrameWithNothingToDoAllocatesNothing) {
  // Warm: results delivered and lines written, so the buffers have grown once.
  for (int i = 0; i < 4; ++i) {
    Scheduler().After(this, 0.0, [this] { runtime->EventLog().Record("svc", "Op", SandboxJson{{"n", 1}}); });
  }
  Step(3);
  std::uint64_t before = engine::HeapAllocationCount();
  Step(60);
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u) << "nothing pending";

  Scheduler().After(this, 30.0, [] {});
  Holder holder{&Scheduler()};
  holder.Wait();
  Step(3);
  before = engine::HeapAllocationCount();
  Step(60);
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u) << "results waiting, one asking again each frame";
  EXPECT_EQ(holder.frames, 64);
  Scheduler().Cancel(&holder);
}

TEST_F(SandboxRuntimeTest, TheWallClockMovesWithRealTime) {
  runtime.reset();
  const WallClock::time_point start{std::chrono::seconds(1714564800)};
  runtime = std::make_unique<SandboxRuntime>(World(), data.Path() / "events.jsonl", start);
  Step(90);
  EXPECT_EQ(IsoTime(runtime->Now()), "2024-05-01T12:00:01.500Z");
}

}  // namespace
}  // namespace vowline::services::sandbox
