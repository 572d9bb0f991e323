// Single tweens: timing, delay, loops, kill, time scale, delayed calls, target lifetime, handles and
// callbacks that change the runner while it iterates.

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/alloc_stats.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/time.h"
#include "platform/tween/tweens.h"
#include "tests/platform/tween/tween_fixture.h"

namespace vowline::tween {
namespace {

using engine::Time;

// Stands in for game code: it runs a settable hook from the world's own update, and it also serves
// as a component target that differs from its object's transform.
class Script : public engine::Component {
 public:
  std::function<void()> onUpdate;

 protected:
  void Update() override {
    // Calling an empty std::function throws, and several tests add this component without setting
    // a hook.
    if (onUpdate) onUpdate();
  }
};

TEST_F(TweenTest, MoveFollowsTheDefaultEaseAndLandsExactlyOnTime) {
  engine::Transform& t = MakeTransform();
  int completed = 0;
  const Tween move = Move(t, {10, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
  Step(30);
  EXPECT_NEAR(t.Position().x, 7.5f, 1e-3f);  // OutQuad(0.5)
  Step(29);
  EXPECT_TRUE(move.IsActive());
  // After 59 of 60 frames the ease leaves 10 * (1 - (1/60)^2), about 9.997, so this strict
  // comparison still tells the last frame but one from the landing.
  EXPECT_LT(t.Position().x, 10.0f);
  Step(1);
  EXPECT_EQ(t.Position(), glm::vec3(10, 0, 0));
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(completed, 1);
  Step(10);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(runner->ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayHoldsTheTweenAndItStartsFromTheValueAtTheDelaysEnd) {
  engine::Transform& t = MakeTransform();
  const Tween move = MoveLocal(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Step(15);
  EXPECT_EQ(t.LocalPosition().x, 0.0f);
  t.SetLocalPosition({4, 0, 0});  // something else moves it while the tween waits
  Step(15);
  EXPECT_NEAR(t.LocalPosition().x, 4.0f, 1e-3f);
  Step(30);
  // The start was read when the delay ran out: 4 + (10 - 4) * 0.5 = 7. A start captured when the
  // tween was made would give 5.
  EXPECT_NEAR(t.LocalPosition().x, 7.0f, 1e-3f);
  Step(30);
  EXPECT_EQ(t.LocalPosition().x, 10.0f);
  EXPECT_FALSE(move.IsActive());
}

TEST_F(TweenTest, RestartLoopsJumpBackAndYoyoLoopsPlayBack) {
  struct Case {
    LoopType type;
    int loops;
    float after1_25s;
    float atEnd;
  };
  // At 1.25 s the second loop is a quarter done: Restart is at 2.5 again, Yoyo has come back from
  // 10 to 7.5. An even number of yoyo loops ends at the start value and an odd number at the
  // target, hence 0 for two and 10 for three.
  const Case cases[] = {
      {LoopType::Restart, 2, 2.5f, 10.0f},
      {LoopType::Yoyo, 2, 7.5f, 0.0f},
      {LoopType::Yoyo, 3, 7.5f, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << engine::EnumName(c.type) << " x" << c.loops);
    engine::Transform& t = MakeTransform();
    const Tween move = MoveLocalX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    Step(75);
    EXPECT_NEAR(t.LocalPosition().x, c.after1_25s, 1e-3f);
    EXPECT_EQ(move.CompletedLoops(), 1);
    // Stops one frame before the end, counting the 75 already run: two loops step 44 more to reach
    // frame 119, three loops 104 more to reach 179. The next step must be the one that ends the
    // tween.
    Step(60 * c.loops - 75 - 1);
    EXPECT_TRUE(move.IsActive());
    Step(1);
    EXPECT_EQ(t.LocalPosition().x, c.atEnd);
    EXPECT_FALSE(move.IsActive());
  }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  engine::Transform& t = MakeTransform();
  int completed = 0;
  const Tween move =
      MoveLocalX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        ++completed;
      });
  // 615 frames are 10.25 s, so ten loops are complete and the eleventh is a quarter done. Counting
  // from zero it has an even index, which in a yoyo plays forwards, so x is 2.5 and not 7.5.
  Step(615);
  EXPECT_TRUE(move.IsActive());
  EXPECT_EQ(move.CompletedLoops(), 10);
  EXPECT_NEAR(t.LocalPosition().x, 2.5f, 1e-3f);
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, KillLeavesValuesOrCompletesOnce) {
  struct Case {
    const char* name;
    float delay;
    int loops;
    int framesBeforeKill;
    bool complete;
    float expectedX;
    int expectedCompletes;
  };
  // Frames before the kill are at 1/60 s, so 30 reach x = 5 without a delay and fall inside the
  // delay of 1 s. In the last row 90 frames are 1.5 s, during the second, backward loop, so
  // completing lands on 0 and not on 10.
  const Case cases[] = {
      {"kill keeps the value", 0.0f, 1, 30, false, 5.0f, 0},
      {"complete jumps to the end", 0.0f, 1, 30, true, 10.0f, 1},
      {"complete during the delay", 1.0f, 1, 30, true, 10.0f, 1},
      {"kill during the delay", 1.0f, 1, 30, false, 0.0f, 0},
      {"complete ends an endless yoyo where its current loop ends", 0.0f, -1, 90, true, 0.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Transform& t = MakeTransform();
    int completes = 0;
    const Tween move = MoveLocalX(t, 10.0f, 1.0f)
                           .SetEase(Ease::Linear)
                           .SetDelay(c.delay)
                           .SetLoops(c.loops, LoopType::Yoyo)
                           .OnComplete([&] { ++completes; });
    Step(c.framesBeforeKill);
    move.Kill(c.complete);
    EXPECT_NEAR(t.LocalPosition().x, c.expectedX, 1e-3f);
    EXPECT_EQ(completes, c.expectedCompletes);
    EXPECT_FALSE(move.IsActive());
    // The handle has already ended here, so completing it must neither write the end value nor
    // call OnComplete again. The frames that follow show that no later update does so either.
    move.Kill(true);
    Step(30);
    EXPECT_NEAR(t.LocalPosition().x, c.expectedX, 1e-3f);
    EXPECT_EQ(completes, c.expectedCompletes);
  }
}

TEST_F(TweenTest, GameTimeTweensFreezeAtTimeScaleZeroWhileRealTimeTweensRun) {
  engine::Transform& game = MakeTransform("game");
  engine::Transform& real = MakeTransform("real");
  MoveLocalX(game, 10.0f, 1.0f).SetEase(Ease::Linear);
  MoveLocalX(real, 10.0f, 1.0f).SetEase(Ease::Linear).SetRealTime();
  Step(15);
  EXPECT_NEAR(game.LocalPosition().x, 2.5f, 1e-3f);
  EXPECT_NEAR(real.LocalPosition().x, 2.5f, 1e-3f);
  Time::SetTimeScale(0.0f);
  Step(30);
  EXPECT_NEAR(game.LocalPosition().x, 2.5f, 1e-3f);
  EXPECT_NEAR(real.LocalPosition().x, 7.5f, 1e-3f);
  Time::SetTimeScale(1.0f);
  // The game tween resumes from the time it had: 15 frames before the freeze plus 15 now make 5.
  // The real-time one also counted the 30 frozen frames, which brings it to 60 and its end.
  Step(15);
  EXPECT_NEAR(game.LocalPosition().x, 5.0f, 1e-3f);
  EXPECT_EQ(real.LocalPosition().x, 10.0f);
}

TEST_F(TweenTest, RealTimeDelayedCallFiresAfterItsSecondsWhileTimeStandsStill) {
  Time::SetTimeScale(0.0f);
  std::int64_t scheduledAt = -1;
  std::int64_t firedAt = -1;
  int gameTimeCalls = 0;
  auto& controller = World().CreateObject("controller").AddComponent<Script>();
  controller.onUpdate = [&] {
    // Update runs every frame, so this guard schedules the call once, and from inside a frame. The
    // frame it is made in must not count towards the 2.5 s.
    if (Time::frameCount() != 3) return;
    scheduledAt = Time::frameCount();
    DelayedCall(World(), 2.5f, [&] { firedAt = Time::frameCount(); });
  };
  // The last argument, false, puts this call on game time. None of its 0.1 s passes during the
  // frozen frames, and it fires after six frames once the scale is back to 1.
  DelayedCall(
      World(), 0.1f, [&] { ++gameTimeCalls; }, false);
  Step(3 + 149);
  EXPECT_EQ(firedAt, -1);
  Step(1);
  EXPECT_EQ(firedAt, scheduledAt + 150);  // 2.5 s at 60 fps after the frame it was made in
  EXPECT_EQ(gameTimeCalls, 0);
  Time::SetTimeScale(1.0f);
  Step(6);
  EXPECT_EQ(gameTimeCalls, 1);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensQuietly) {
  engine::Object& doomed = World().CreateObject("doomed");
  auto& part = doomed.AddComponent<Script>();
  int completes = 0;
  int values = 0;
  const Tween move = MoveLocal(doomed.GetTransform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
  const Tween value =
      Value(part, 0.0f, 1.0f, 1.0f, [&](float) { ++values; }).OnComplete([&] { ++completes; });
  const Tween call = DelayedCall(part, 0.5f, [&] { ++completes; });
  Step(10);
  World().Destroy(doomed);
  Step(1);
  // Sampled a frame after Destroy, so a last update during that frame is tolerated. From here on
  // the count must not grow, though the next 60 frames run past the end of all three tweens.
  const int valuesBeforeRemoval = values;
  Step(60);
  EXPECT_EQ(values, valuesBeforeRemoval);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(value.IsActive());
  EXPECT_FALSE(call.IsActive());
  EXPECT_EQ(runner->ActiveCount(), 0u);
  // A completing kill through a handle whose target is gone must not bring the callback back.
  move.Kill(true);
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, HandlesStaySafeAfterTheirTweenEndsAndTheirSlotIsReused) {
  engine::Transform& t = MakeTransform();
  const Tween first = MoveLocalX(t, 1.0f, 0.1f);
  Step(6);
  EXPECT_FALSE(first.IsActive());
  const std::size_t pool = runner->PoolSize();
  const Tween second = MoveLocalX(t, 5.0f, 1.0f);
  EXPECT_EQ(runner->PoolSize(), pool);
  // The slot is the same and the handles still differ, so an id carries more than its index. That
  // difference is what keeps the old handle from reaching the new tween.
  EXPECT_EQ(second.Id().index, first.Id().index);
  EXPECT_FALSE(first == second);
  Tween stale = first;
  // Had these calls reached the second tween, it would wait three seconds, loop without end or be
  // dead. The checks below see it arrive at 5 in its own 60 frames.
  stale.SetLoops(-1).SetDelay(3.0f).Kill();
  EXPECT_TRUE(second.IsActive());
  Step(60);
  EXPECT_EQ(t.LocalPosition().x, 5.0f);

  const Tween third = MoveLocalX(t, 0.0f, 1.0f);
  // Handles may outlive the runner itself. They then have to report inactive and ignore Kill, so x
  // stays at 5.
  runner.reset();
  EXPECT_FALSE(third.IsActive());
  third.Kill(true);
  Step(5);
  EXPECT_EQ(t.LocalPosition().x, 5.0f);
}

TEST_F(TweenTest, WithoutARunnerEveryTweenLogsOneErrorAndStaysInactive) {
  runner.reset();
  engine::Transform& t = MakeTransform();
  const Tween move = Move(t, {1, 0, 0}, 1.0f);
  const Tween call = DelayedCall(World(), 1.0f, [] {});
  Sequence sequence = CreateSequence(World());
  // Appending an inactive tween to an inactive sequence and setting its loops add no log entry.
  // The three errors come one each from Move, DelayedCall and CreateSequence.
  sequence.Append(move).SetLoops(-1);
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 3u);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(call.IsActive());
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_EQ(KillTweensOf(t), 0u);
  Step(60);
  EXPECT_EQ(t.Position(), glm::vec3(0.0f));
  EXPECT_EQ(log.Count(engine::LogSeverity::Error), 3u);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensWhileTheRunnerIsIterating) {
  engine::Transform& self = MakeTransform("self");
  engine::Transform& victim = MakeTransform("victim");
  engine::Transform& spawned = MakeTransform("spawned");
  // Declared ahead of the delayed call because the lambda captures it by reference, and assigned
  // after it so that the runner reaches the call first.
  Tween victimTween;
  // Made first, so it runs before the victim in the frame it fires.
  DelayedCall(
      World(), 0.25f,
      [&] {
        victimTween.Kill();
        MoveLocalX(spawned, 10.0f, 0.5f).SetEase(Ease::Linear);
      },
      false);
  victimTween = MoveLocalX(victim, 10.0f, 1.0f).SetEase(Ease::Linear);
  Tween selfTween = MoveLocalX(self, 10.0f, 1.0f).SetEase(Ease::Linear);
  // The tween kills itself from its own update callback once x reaches 5, at its 30th frame. The
  // value just written must stay, and the runner must cope with the running entry ending under it.
  selfTween.OnUpdate([&] {
    if (self.LocalPosition().x >= 5.0f) selfTween.Kill();
  });

  Step(15);
  EXPECT_NEAR(victim.LocalPosition().x, 10.0f * 14.0f / 60.0f, 1e-3f);  // killed before its 15th step
  EXPECT_EQ(spawned.LocalPosition().x, 0.0f);                           // made during the pass: next frame
  Step(1);
  // The spawned tween lasts 0.5 s, or 30 frames, so its first step moves it 10 / 30. A larger
  // value would mean that it was already advanced in the pass that made it.
  EXPECT_NEAR(spawned.LocalPosition().x, 10.0f / 30.0f, 1e-3f);
  Step(60);
  EXPECT_NEAR(self.LocalPosition().x, 5.0f, 1e-3f);
  EXPECT_NEAR(victim.LocalPosition().x, 10.0f * 14.0f / 60.0f, 1e-3f);
  EXPECT_EQ(spawned.LocalPosition().x, 10.0f);
  EXPECT_FALSE(selfTween.IsActive());
}

TEST_F(TweenTest, CompletingItselfOrChainingFromOnCompleteRunsEachCallbackOnce) {
  engine::Transform& hasty = MakeTransform("hasty");
  engine::Transform& chained = MakeTransform("chained");
  int hastyCompletes = 0;
  Tween hastyTween = MoveLocalX(hasty, 10.0f, 1.0f);
  // Completing from the update callback jumps to 10 in the first frame and ends the tween there,
  // so OnComplete must run for that kill and not again when the pass carries on.
  hastyTween.OnUpdate([&] { hastyTween.Kill(true); }).OnComplete([&] { ++hastyCompletes; });
  MoveLocalX(chained, 10.0f, 0.5f).OnComplete([&] { MoveLocalX(chained, 0.0f, 0.5f).SetEase(Ease::Linear); });
  Step(1);
  EXPECT_EQ(hasty.LocalPosition().x, 10.0f);
  EXPECT_EQ(hastyCompletes, 1);
  // This is frame 30, the end of the first half-second tween. The one made in its OnComplete takes
  // its first step on frame 31, is still short of 0 at frame 59 and lands at frame 60.
  Step(29);
  EXPECT_EQ(chained.LocalPosition().x, 10.0f);
  Step(29);
  EXPECT_GT(chained.LocalPosition().x, 0.0f);
  Step(1);
  EXPECT_EQ(chained.LocalPosition().x, 0.0f);
  EXPECT_EQ(hastyCompletes, 1);
  EXPECT_EQ(runner->ActiveCount(), 0u);
}

TEST_F(TweenTest, KillAllFromACallbackStopsTheRestOfThePass) {
  std::vector<engine::Transform*> items;
  for (int i = 0; i < 4; ++i) items.push_back(&MakeTransform());
  int completes = 0;
  // Made first, so its callback runs before the other three get their first step. They must still
  // be at 0 afterwards, which fails if the pass goes on over entries that were just killed.
  MoveLocalX(*items[0], 10.0f, 1.0f).OnUpdate([&] { KillAll(World()); });
  for (int i = 1; i < 4; ++i) MoveLocalX(*items[i], 10.0f, 1.0f).OnComplete([&] { ++completes; });
  Step(2);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(items[i]->LocalPosition().x, 0.0f);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(runner->ActiveCount(), 0u);
}

TEST_F(TweenTest, KillTweensOfStopsEverythingOnThatTargetOnly) {
  engine::Transform& a = MakeTransform("a");
  engine::Transform& b = MakeTransform("b");
  auto& part = a.GetObject().AddComponent<Script>();
  float partValue = 0.0f;
  MoveLocal(a, {10, 0, 0}, 1.0f);
  Scale(a, 2.0f, 1.0f);
  RotateLocal(a, glm::vec3(0, 90, 0), 1.0f);
  const Tween onPart = Value(part, 0.0f, 1.0f, 1.0f, [&](float v) { partValue = v; });
  const Tween onB = MoveLocal(b, {10, 0, 0}, 1.0f);
  Step(10);
  EXPECT_TRUE(IsTweening(a));
  // Move, scale and rotation share the transform as their target, which makes three. The value
  // tween belongs to the component on the same object and is not counted.
  EXPECT_EQ(KillTweensOf(a), 3u);
  EXPECT_FALSE(IsTweening(a));
  EXPECT_TRUE(onPart.IsActive());  // the component is its own target
  const glm::vec3 frozen = a.LocalPosition();
  // The second argument completes instead of just stopping, so the setter gets its end value of 1
  // although just 10 of 60 frames have run.
  EXPECT_EQ(KillTweensOf(part, true), 1u);
  EXPECT_EQ(partValue, 1.0f);
  Step(10);
  EXPECT_EQ(a.LocalPosition(), frozen);
  EXPECT_TRUE(onB.IsActive());
  EXPECT_EQ(KillTweensOf(a, true), 0u);
}

TEST_F(TweenTest, AThousandWarmTweensUpdateWithoutTouchingTheHeap) {
  float sink = 0.0f;
  for (int i = 0; i < 1000; ++i) {
    engine::Transform& t = MakeTransform();
    // Durations spread from 0.5 s to about 1.5 s so that the loop ends fall on different frames.
    // The 120 measured frames last 2 s, longer than the longest loop, so each tween turns around
    // at least once while allocations are counted.
    MoveLocal(t, {1, 2, 3}, 0.5f + 0.001f * static_cast<float>(i)).SetLoops(-1, LoopType::Yoyo);
    // Every tenth item also gets a value tween with an update callback, which covers the calls
    // through stored functions. That makes 1000 + 100 = 1100 active tweens.
    if (i % 10 == 0) Value(t, 0.0f, 1.0f, 1.0f, [&sink](float v) { sink += v; }).SetLoops(-1).OnUpdate([] {});
  }
  // These frames let first-update work and buffer growth happen before the count is taken.
  Step(5);
  const std::uint64_t before = engine::HeapAllocationCount();
  Step(120);
  EXPECT_EQ(engine::HeapAllocationCount() - before, 0u);
  EXPECT_EQ(runner->ActiveCount(), 1100u);
}

}  // namespace
}  // namespace vowline::tween
