/*
 * Runs coroutines on a host component, steps the world frame by frame and checks on which frame
 * each one goes on and what ends it. The fixture starts at frame 0, and Mark records the current
 * frame number in a list that the tests compare. A lambda's captures live in the lambda object and
 * not in the coroutine's frame, so the lambda must outlive the routine it started; the tests keep
 * theirs in local variables for that reason.
 */
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "tests/support/test_world.h"

namespace vowline::engine {
namespace {

class Host : public Component {};

class Routines : public testing::WorldTest {
 public:
  Host& host = World().CreateObject("host").AddComponent<Host>();
  std::vector<std::int64_t> resumedAt;  // frame numbers at which a routine went past a wait
  void Mark() { resumedAt.push_back(Time::frameCount()); }
};

TEST_F(Routines, RunAtOnceUpToTheFirstWaitThenResumeOnTheNextFrame) {
  auto routine = [this]() -> Routine {
    Mark();
    co_await NextFrame{};
    Mark();
    co_await NextFrame{};
    Mark();
  };
  host.StartRoutine(routine());
  EXPECT_EQ(resumedAt, (std::vector<std::int64_t>{0}));
  // Two steps would finish the routine. The third shows that nothing more is recorded after its
  // end.
  Step(3);
  EXPECT_EQ(resumedAt, (std::vector<std::int64_t>{0, 1, 2}));
}

// A routine started once another of its kind has ended takes that one's frame: starting and
// finishing routines in play allocates nothing after the first.
TEST_F(Routines, ARoutineReusesTheFrameOfOneThatEnded) {
  auto routine = [this](int extra) -> Routine {
    // The array is read again after the wait, so it must live in the coroutine's frame and makes
    // that frame large.
    std::array<char, 200> scratch{};
    scratch[0] = static_cast<char>(extra);
    co_await NextFrame{};
    if (scratch[0] == 1) Mark();
  };
  // Two routines run at the same time, so two frames are left over for the two started later.
  host.StartRoutine(routine(0));
  host.StartRoutine(routine(0));
  Step(2);
  const std::uint64_t before = HeapAllocationCount();
  host.StartRoutine(routine(1));
  host.StartRoutine(routine(1));
  // The count is taken before stepping, so it covers just the starts and not the growth of the
  // list in Mark.
  const std::uint64_t started = HeapAllocationCount() - before;
  Step(2);
  EXPECT_EQ(started, 0u);
  EXPECT_EQ(resumedAt.size(), 2u);
}

TEST_F(Routines, EachAwaitableResumesWhenItsConditionHolds) {
  struct Case {
    const char* name;
    // The fixture comes in as a parameter, which is copied into the coroutine's frame.
    std::function<Routine(Routines*)> make;
    std::int64_t expectedFrame;
  };
  bool flag = false;
  // The times fall between frames on purpose: 0.505 s at 60 frames per second is 30.3 frames, so
  // the routine goes on at frame 31, and 0.255 s is 15.3 frames, so 16.
  const std::vector<Case> cases = {
      {"WaitSeconds 0.505 at 60 fps",
       [](Routines* t) -> Routine {
         co_await WaitSeconds{0.505f};
         t->Mark();
       },
       31},
      {"WaitSeconds 0 still waits a frame",
       [](Routines* t) -> Routine {
         co_await WaitSeconds{0.0f};
         t->Mark();
       },
       1},
      {"WaitRealtime 0.255",
       [](Routines* t) -> Routine {
         co_await WaitRealtime{0.255f};
         t->Mark();
       },
       16},
      {"WaitFrames 4",
       [](Routines* t) -> Routine {
         co_await WaitFrames{4};
         t->Mark();
       },
       4},
      {"EndOfFrame",
       [](Routines* t) -> Routine {
         co_await EndOfFrame{};
         t->Mark();
       },
       1},
      {"WaitUntil flag",
       [&flag](Routines* t) -> Routine {
         co_await WaitUntil{[&flag] { return flag; }};
         t->Mark();
       },
       7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resumedAt.clear();
    flag = false;
    const std::int64_t start = Time::frameCount();
    host.StartRoutine(c.make(this));
    // The limit turns a wait that never ends into a failed check. The longest wait here needs 31
    // steps.
    for (int i = 0; i < 40 && resumedAt.empty(); ++i) {
      // The flag is set after six frames, so the seventh is the first to find it true.
      if (Time::frameCount() - start == 6) flag = true;
      Step();
    }
    ASSERT_EQ(resumedAt.size(), 1u);
    EXPECT_EQ(resumedAt[0] - start, c.expectedFrame);
  }
}

TEST_F(Routines, GameTimeWaitsStopAtTimeScaleZeroWhileRealTimeWaitsGoOn) {
  bool gameDone = false;
  bool realDone = false;
  auto game = [&]() -> Routine {
    co_await WaitSeconds{1.0f};
    gameDone = true;
  };
  auto real = [&]() -> Routine {
    co_await WaitRealtime{1.0f};
    realDone = true;
  };
  host.StartRoutine(game());
  host.StartRoutine(real());
  Time::SetTimeScale(0.0f);
  // This is 2 s of real time, twice what the real-time wait needs, while game time stands still.
  Step(120);
  EXPECT_FALSE(gameDone);
  EXPECT_TRUE(realDone);
  Time::SetTimeScale(2.0f);
  // At scale 2 a frame adds 1/30 s, so 31 frames make just over 1 s.
  Step(31);
  EXPECT_TRUE(gameDone) << "1 s of game time takes 0.5 s of real time at scale 2";
}

TEST_F(Routines, EndWithTheirHostDestroyedOrDeactivatedAndWhenStopped) {
  int ticks = 0;
  auto forever = [&]() -> Routine {
    for (;;) {
      co_await NextFrame{};
      ++ticks;
    }
  };
  host.StartRoutine(forever());
  Step(2);
  EXPECT_EQ(ticks, 2);
  // Both switches happen between two steps, so even a moment of inactivity is enough to end the
  // routine.
  host.GetObject().SetActive(false);
  host.GetObject().SetActive(true);
  Step(2);
  EXPECT_EQ(ticks, 2) << "deactivation ends the routine for good";

  const RoutineId id = host.StartRoutine(forever());
  Step();
  host.StopRoutine(id);
  Step(2);
  EXPECT_EQ(ticks, 3);

  host.StartRoutine(forever());
  // The third routine has not had a step yet, so it adds no tick and the count stays at 3.
  World().Destroy(host.GetObject());
  Step(3);
  EXPECT_EQ(ticks, 3);
}

TEST_F(Routines, ARoutineMayStopItselfOrDestroyItsHostWhileRunning) {
  int after = 0;
  // The id is known just once StartRoutine has returned. The routine captures it by reference and
  // reads it after its first wait, when it has been set.
  RoutineId self = 0;
  auto stopper = [&]() -> Routine {
    co_await NextFrame{};
    // The body keeps running up to its next wait and is not resumed from there, so its frame has
    // to survive this call.
    host.StopRoutine(self);
    co_await NextFrame{};
    ++after;
  };
  self = host.StartRoutine(stopper());
  Step(3);
  EXPECT_EQ(after, 0);

  auto destroyer = [&]() -> Routine {
    co_await NextFrame{};
    World().DestroyImmediate(host.GetObject());
    co_await NextFrame{};
    ++after;
  };
  host.StartRoutine(destroyer());
  Step(3);
  EXPECT_EQ(after, 0);
}

TEST_F(Routines, StartingOnAnInactiveHostIsRefused) {
  bool ran = false;
  auto routine = [&]() -> Routine {
    ran = true;
    co_return;
  };
  host.GetObject().SetActive(false);
  // An id of 0 means that the routine was refused. Not even the part before a first wait has run.
  EXPECT_EQ(host.StartRoutine(routine()), 0u);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(log.Contains(LogSeverity::Warning, "inactive"));
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutineWithALogLine) {
  auto thrower = []() -> Routine {
    co_await NextFrame{};
    // The exception is thrown while the world is stepping, and it must not escape from Step or the
    // test would fail there.
    throw std::runtime_error("boom");
  };
  host.StartRoutine(thrower());
  Step(2);
  EXPECT_TRUE(log.Contains(LogSeverity::Exception, "boom"));
}

}  // namespace
}  // namespace vowline::engine
