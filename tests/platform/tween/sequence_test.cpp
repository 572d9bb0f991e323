// Sequences: placement of steps, whole-sequence loops, the looping emoji animation, killing and
// the rules for building one.

#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/color.h"
#include "platform/engine/field_codec.h"
#include "platform/engine/time.h"
#include "platform/tween/tweens.h"
#include "tests/platform/tween/tween_fixture.h"

namespace vowline::tween {
namespace {

// A copy of the local transform values, so a pose stays as recorded while the object keeps moving.
struct Pose {
  glm::vec3 position;
  glm::quat rotation;
  glm::vec3 scale;
};

Pose PoseOf(const engine::Transform& t) { return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()}; }

// The tolerance applies to position and scale; rotation has its own fixed limit, which a tolerance
// of 0 does not tighten.
void ExpectSamePose(const Pose& actual, const Pose& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(glm::distance(actual.position, expected.position), 0.0f, tolerance);
  EXPECT_NEAR(AngleBetween(actual.rotation, expected.rotation), 0.0f, 0.05f);
  EXPECT_NEAR(glm::distance(actual.scale, expected.scale), 0.0f, tolerance);
}

// The finish panel's emoji: up, punch and grow, shrink, down; two seconds a loop, forever.
Sequence EmojiSequence(engine::World& world, engine::Transform& emoji) {
  // Read once while building, so both moves have fixed targets and the last one returns to this
  // height in every loop.
  const float y = emoji.LocalPosition().y;
  // Up runs from 0 to 0.5, the punch from 0.5 to 1.5 with the growth joined at its start, the
  // shrink from 1 to 1.5, and down from 1.5 to 2.
  return CreateSequence(world)
      .Append(MoveLocalY(emoji, y + 100.0f, 0.5f).SetEase(Ease::InOutQuad))
      .Append(PunchRotation(emoji, {0, 0, 30}, 1.0f, 7, 1.0f))
      .Join(Scale(emoji, 1.3f, 0.5f))
      .Insert(1.0f, Scale(emoji, 1.0f, 0.5f))
      .Append(MoveLocalY(emoji, y, 0.5f).SetEase(Ease::InOutQuad))
      .SetLoops(-1);
}

TEST_F(TweenTest, LoopingEmojiSequenceEndsEveryLoopOnItsStartPose) {
  engine::Transform& emoji = MakeTransform("emoji", {3, -200, 0});
  const Pose start = PoseOf(emoji);
  const Sequence sequence = EmojiSequence(World(), emoji);
  EXPECT_FLOAT_EQ(sequence.Duration(), 2.0f);

  std::vector<Pose> firstLoop;
  for (int loop = 1; loop <= 3; ++loop) {
    SCOPED_TRACE(::testing::Message() << "loop " << loop);
    // A loop of 2 seconds is 120 frames at 60 a second.
    for (int frame = 1; frame <= 120; ++frame) {
      Step(1);
      // Samples every 0.25 s and leaves out the last frame, which is compared with the start pose
      // instead. That gives seven poses, where index k belongs to (k + 1) * 0.25 s.
      if (frame % 15 != 0 || frame == 120) continue;
      if (loop == 1) {
        firstLoop.push_back(PoseOf(emoji));
      } else {
        ExpectSamePose(PoseOf(emoji), firstLoop[frame / 15 - 1]);
      }
    }
    ExpectSamePose(PoseOf(emoji), start);
    EXPECT_TRUE(sequence.IsActive());
    EXPECT_EQ(sequence.CompletedLoops(), loop);
  }
  // Inside a loop: up at 0.5 s, fully grown at 1 s, rotation back at 1.5 s and every y at its place.
  EXPECT_NEAR(firstLoop[1].position.y, -100.0f, 1e-3f);
  // Index 3 is 1 s, when the growth has just ended and the shrink begins; index 5 is 1.5 s.
  EXPECT_NEAR(firstLoop[3].scale.x, 1.3f, 1e-3f);
  EXPECT_NEAR(AngleBetween(firstLoop[5].rotation, start.rotation), 0.0f, 0.05f);
  EXPECT_NEAR(firstLoop[5].position.y, -100.0f, 1e-3f);
  EXPECT_NEAR(firstLoop[5].scale.x, 1.0f, 1e-3f);
  // The moves write y alone, so x has to stay exactly as it was.
  for (const Pose& p : firstLoop) EXPECT_EQ(p.position.x, 3.0f);
}

TEST_F(TweenTest, SequenceLoopsRestartOrPlayBackAsAWhole) {
  struct Case {
    LoopType type;
    float after2_5s;
    float atEnd;
  };
  // At 2.5 s the second loop is 0.5 s old. Restart has gone from 0 to 5 again, while Yoyo has come
  // back from 20 to 15; at 4 s they end on 20 and 0.
  for (const Case c : {Case{LoopType::Restart, 5.0f, 20.0f}, Case{LoopType::Yoyo, 15.0f, 0.0f}}) {
    SCOPED_TRACE(engine::EnumName(c.type));
    engine::Transform& t = MakeTransform();
    int completes = 0;
    const Sequence sequence = CreateSequence(World())
                                  .Append(MoveLocalX(t, 10.0f, 1.0f).SetEase(Ease::Linear))
                                  .Append(MoveLocalX(t, 20.0f, 1.0f).SetEase(Ease::Linear))
                                  .SetLoops(2, c.type)
                                  .OnComplete([&] { ++completes; });
    Step(150);
    EXPECT_NEAR(t.LocalPosition().x, c.after2_5s, 1e-3f);
    EXPECT_EQ(sequence.CompletedLoops(), 1);
    // 239 frames in all, one short of the 4 seconds, so the next step has to be the one that
    // completes.
    Step(89);
    EXPECT_TRUE(sequence.IsActive());
    Step(1);
    EXPECT_EQ(t.LocalPosition().x, c.atEnd);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenTest, ARestartLoopRewindsStepsThatStartLaterInTheLoop) {
  struct Case {
    LoopType type;
    float after1_25s;
  };
  // At 1.25 s the second loop is still inside the interval for Restart, so x must already be back
  // at 0 although the move has not begun. Yoyo stands at 0.75 s of the loop, half-way through the
  // move.
  for (const Case c : {Case{LoopType::Restart, 0.0f}, Case{LoopType::Yoyo, 5.0f}}) {
    SCOPED_TRACE(engine::EnumName(c.type));
    engine::Transform& t = MakeTransform();
    CreateSequence(World())
        .AppendInterval(0.5f)
        .Append(MoveLocalX(t, 10.0f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, c.type);
    Step(59);
    // 59 frames are 29 frames into a move of 30.
    EXPECT_NEAR(t.LocalPosition().x, 10.0f * 29.0f / 30.0f, 1e-3f);
    Step(16);
    EXPECT_NEAR(t.LocalPosition().x, c.after1_25s, 1e-3f);
  }
}

TEST_F(TweenTest, ALongFrameCrossesWholeLoopsAndLandsWhereSteadyPlayWould) {
  struct Case {
    LoopType type;
    int loops;
    float atEnd;
  };
  // An even number of Yoyo loops ends at the start, and Restart ends at the last target.
  for (const Case c : {Case{LoopType::Restart, 5, 20.0f}, Case{LoopType::Yoyo, 4, 0.0f}}) {
    SCOPED_TRACE(engine::EnumName(c.type));
    engine::Transform& t = MakeTransform();
    int completes = 0;
    const Sequence sequence = CreateSequence(World())
                                  .Append(MoveLocalX(t, 10.0f, 1.0f).SetEase(Ease::Linear))
                                  .Append(MoveLocalX(t, 20.0f, 1.0f).SetEase(Ease::Linear))
                                  .SetLoops(c.loops, c.type)
                                  .SetRealTime()
                                  .OnComplete([&] { ++completes; });
    // 5.5 s is two loops of 2 s plus 1.5 s. The third loop plays forwards in both modes, so both
    // stand half-way from 10 to 20.
    Step(1, 5.5);  // real time is not clamped per frame
    EXPECT_NEAR(t.LocalPosition().x, 15.0f, 1e-3f);
    EXPECT_EQ(sequence.CompletedLoops(), 2);
    // Far beyond the end, the sequence still lands on its final value and completes once.
    Step(1, 100.0);
    EXPECT_EQ(t.LocalPosition().x, c.atEnd);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenTest, StepsArePlacedByAppendJoinInsertAndIntervals) {
  float a = 0, b = 0, c = 0, d = 0;
  std::vector<float> callbacksAt;
  // Makes a tween that writes its value into the given variable, so each step can be watched by
  // itself.
  auto value = [&](float& out, float duration) {
    return Value(World(), 0.0f, 1.0f, duration, [&out](float v) { out = v; }).SetEase(Ease::Linear);
  };
  auto now = [] { return static_cast<float>(engine::Time::time()); };
  // Append places a step at the current end, Join starts it with the step appended before, and
  // Insert takes a time from the start of the loop.
  const Sequence sequence = CreateSequence(World())
                                .Append(value(a, 1.0f))                                 // 0 - 1
                                .AppendInterval(0.5f)                                   // 1 - 1.5
                                .Append(value(b, 1.0f))                                 // 1.5 - 2.5
                                .Join(value(c, 0.5f).SetDelay(0.25f))                   // 1.75 - 2.25
                                .Insert(0.25f, value(d, 0.5f))                          // 0.25 - 0.75
                                .AppendCallback([&] { callbacksAt.push_back(now()); })  // 2.5
                                .InsertCallback(1.25f, [&] { callbacksAt.push_back(now()); })
                                .SetLoops(2);
  EXPECT_FLOAT_EQ(sequence.Duration(), 2.5f);
  Step(30);  // 0.5 s
  EXPECT_NEAR(a, 0.5f, 1e-3f);
  EXPECT_NEAR(d, 0.5f, 1e-3f);
  EXPECT_EQ(b, 0.0f);
  // At 2 s the second appended step has run 0.5 of 1 s and the joined one 0.25 of 0.5 s, so both
  // read 0.5.
  Step(90);  // 2.0 s
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(d, 1.0f);
  EXPECT_NEAR(b, 0.5f, 1e-3f);
  EXPECT_NEAR(c, 0.5f, 1e-3f);
  Step(180);  // 5.0 s: both loops over
  EXPECT_FALSE(sequence.IsActive());
  // Two callbacks in each of two loops; the second pair comes 2.5 s after the first.
  ASSERT_EQ(callbacksAt.size(), 4u);
  const float expected[] = {1.25f, 2.5f, 3.75f, 5.0f};
  // A callback fires on the first frame that reaches its time, so it can be up to one frame late.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(callbacksAt[i], expected[i], 1.0f / 60.0f + 1e-4f);
}

TEST_F(TweenTest, StepsKeepTheirOwnLoopsInsideASequence) {
  engine::Transform& hand = MakeTransform("hand");
  auto& tap = MakeTransform("tap").GetObject().AddComponent<engine::Component>();
  engine::Color ring{1, 1, 1, 0};
  auto get = [&] { return ring; };
  auto set = [&](const engine::Color& c) { ring = c; };
  // The joined fade takes 4 * 0.5 = 2 s, longer than the 0.25 s scale it starts with. The last
  // step waits for the fade, which gives 2 + 0.25 = 2.25 s.
  const Sequence hold =
      CreateSequence(World())
          .Append(Scale(hand, 0.8f, 0.25f))
          .Join(Fade(tap, get, set, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(4, LoopType::Yoyo))
          .Append(Scale(hand, 1.0f, 0.25f));
  EXPECT_FLOAT_EQ(hold.Duration(), 2.25f);
  Step(15);
  EXPECT_NEAR(ring.a, 0.5f, 1e-3f);
  Step(30);  // 0.75 s: half-way back in the second loop
  EXPECT_NEAR(ring.a, 0.5f, 1e-3f);
  Step(75);  // 2.0 s: four loops there and back
  EXPECT_NEAR(ring.a, 0.0f, 1e-3f);
  // The hand holds its scale while the fade is still running.
  EXPECT_NEAR(hand.LocalScale().x, 0.8f, 1e-3f);
  Step(15);
  EXPECT_EQ(hand.LocalScale(), glm::vec3(1.0f));
  EXPECT_FALSE(hold.IsActive());
}

TEST_F(TweenTest, KillingASequenceKillsItsSteps) {
  struct Case {
    bool complete;
    float expectedX;
    int expectedCompletes;
  };
  // Killed at 0.5 s, the object stays at 5. With completion the sequence first jumps to its end,
  // which is 0 because the second step moves back.
  for (const Case c : {Case{false, 5.0f, 0}, Case{true, 0.0f, 1}}) {
    SCOPED_TRACE(c.complete);
    engine::Transform& t = MakeTransform();
    int completes = 0;
    int stepCompletes = 0;
    const Tween out = MoveLocalX(t, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++stepCompletes; });
    const Tween back = MoveLocalX(t, 0.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++stepCompletes; });
    const Sequence sequence =
        CreateSequence(World()).Append(out).Append(back).OnComplete([&] { ++completes; });
    Step(30);
    EXPECT_TRUE(out.IsActive());
    // Once appended, a step belongs to the sequence: this call only logs a warning, which the last
    // line of the test looks for.
    out.Kill();  // a step dies with its sequence only
    EXPECT_TRUE(out.IsActive());
    sequence.Kill(c.complete);
    EXPECT_NEAR(t.LocalPosition().x, c.expectedX, 1e-3f);
    EXPECT_EQ(completes, c.expectedCompletes);
    // Completing also finishes the second step, which had not started yet.
    EXPECT_EQ(stepCompletes, c.complete ? 2 : 0);
    EXPECT_FALSE(out.IsActive());
    EXPECT_FALSE(back.IsActive());
    // Long enough for a step that survived the kill to move the object again.
    Step(60);
    EXPECT_NEAR(t.LocalPosition().x, c.expectedX, 1e-3f);
  }
  EXPECT_TRUE(log.Contains(engine::LogSeverity::Warning, "killed with its sequence"));
}

TEST_F(TweenTest, EndlessSequenceEndsWithAStepsTargetOrKillTweensOf) {
  engine::Transform& kept = MakeTransform("kept");
  engine::Transform& doomed = MakeTransform("doomed");
  const Sequence byDestroy = CreateSequence(World())
                                 .Append(MoveLocalX(kept, 1.0f, 0.5f))
                                 .Append(MoveLocalX(doomed, 1.0f, 0.5f))
                                 .SetLoops(-1, LoopType::Yoyo);
  const Sequence byKill = CreateSequence(World()).Append(Scale(kept, 2.0f, 0.5f)).SetLoops(-1);
  Step(10);
  // At 10 frames the step on this object has not started, yet losing its target ends the whole
  // sequence, including the step on the other object.
  World().DestroyImmediate(doomed.GetObject());
  Step(60);
  EXPECT_FALSE(byDestroy.IsActive());
  EXPECT_TRUE(byKill.IsActive());
  // The first sequence is already gone, so one is left to kill, and it counts as one.
  EXPECT_EQ(KillTweensOf(kept), 1u);
  EXPECT_FALSE(byKill.IsActive());
  EXPECT_EQ(runner->ActiveCount(), 0u);
}

TEST_F(TweenTest, GameTimeSequencesPauseWithTheTimeScale) {
  engine::Transform& emoji = MakeTransform("emoji");
  // The handle is dropped here; the sequence plays on without it.
  EmojiSequence(World(), emoji);
  Step(20);
  const Pose paused = PoseOf(emoji);
  engine::Time::SetTimeScale(0.0f);
  Step(60);
  // Stopped in the middle of a move, so even a tiny advance would break the exact match.
  ExpectSamePose(PoseOf(emoji), paused, 0.0f);
}

TEST_F(TweenTest, SequencesAreBuiltBeforeTheyPlayFromTweensThatHaveNotStarted) {
  engine::Transform& t = MakeTransform();
  Sequence playing = CreateSequence(World()).Append(MoveLocalX(t, 1.0f, 1.0f));
  const Tween started = MoveLocalY(t, 1.0f, 1.0f);
  Step(1);
  // Refused because the sequence has started; its duration stays at 1.
  playing.Append(MoveLocalZ(t, 1.0f, 1.0f));
  EXPECT_FLOAT_EQ(playing.Duration(), 1.0f);
  Sequence fresh = CreateSequence(World());
  // None of the three is accepted: the first tween is running, the second argument is a sequence,
  // and the third is the sequence itself.
  fresh.Append(started).Append(playing).Append(fresh);
  EXPECT_FLOAT_EQ(fresh.Duration(), 0.0f);
  // One warning for the late append above and one for each of these three.
  EXPECT_EQ(log.Count(engine::LogSeverity::Warning), 4u);
  EXPECT_TRUE(started.IsActive());  // still running on its own
  EXPECT_TRUE(log.Contains("sequences do not nest"));
}

}  // namespace
}  // namespace vowline::tween
