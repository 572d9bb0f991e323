/*
 * Checks small helpers that widgets share: pools of objects and of lists, a debug circle made of
 * line segments, and a tween that changes one colour channel. The pool tests follow pointers and
 * counts through Get and Release. The circle test reads its segments back from a DebugLines object
 * made beforehand, and the fade test needs a live TweenRunner and stepped frames before the colour
 * moves.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/ui/image.h"
#include "platform/tween/tween_runner.h"
#include "tests/support/test_world.h"
#include "utilities/debug_lines.h"
#include "widgets/support/list_pool.h"
#include "widgets/support/object_pool.h"
#include "widgets/support/utilities.h"

namespace vowline::widgets {
namespace {

struct Pooled {
  int uses = 0;
  bool active = false;
};

class SupportTest : public testing::WorldTest {};

TEST_F(SupportTest, AnObjectPoolCountsAndReusesWhatItMade) {
  // The first callback runs on Get and the second on Release, which the checks of `active` below
  // rely on.
  ObjectPool<Pooled> pool([](Pooled& p) { p.active = true; },
                          [](Pooled& p) {
                            p.active = false;
                            ++p.uses;
                          });
  Pooled* a = pool.Get();
  Pooled* b = pool.Get();
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->active);
  EXPECT_EQ(pool.countAll(), 2);
  EXPECT_EQ(pool.countActive(), 2);
  EXPECT_EQ(pool.countInactive(), 0);

  pool.Release(a);
  EXPECT_FALSE(a->active);
  EXPECT_EQ(pool.countInactive(), 1);
  EXPECT_EQ(pool.countActive(), 1);
  EXPECT_EQ(pool.Get(), a) << "a stored object comes back before a new one is made";
  EXPECT_EQ(pool.countAll(), 2);
}

TEST_F(SupportTest, ReleasingTwiceIsRefusedSoNothingIsHandedOutTwice) {
  ObjectPool<Pooled> pool;
  Pooled* a = pool.Get();
  Pooled* b = pool.Get();
  pool.Release(a);
  pool.Release(b);
  for (Pooled* again : {b, a}) {  // on top of the stack, and below it
    pool.Release(again);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().message,
              "Internal error. Trying to destroy object that is already released to pool.");
    EXPECT_EQ(log.Lines().back().severity, engine::LogSeverity::Error);
  }
  // The refused releases stored nothing. With a and b held once each, two Gets empty the pool and
  // the third has to make a new object, hence a total of 3.
  EXPECT_EQ(pool.countInactive(), 2);
  Pooled* first = pool.Get();
  Pooled* second = pool.Get();
  Pooled* third = pool.Get();
  EXPECT_NE(first, second);
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
  EXPECT_EQ(pool.countAll(), 3);
}

TEST_F(SupportTest, AListPoolHandsOutEmptyListsThatKeepTheirStorage) {
  std::vector<int>* list = ListPool<int>::Get();
  ASSERT_TRUE(list->empty());
  list->assign(100, 7);
  const std::size_t capacity = list->capacity();
  ListPool<int>::Release(list);
  EXPECT_TRUE(list->empty());
  std::vector<int>* again = ListPool<int>::Get();
  EXPECT_EQ(again, list);
  EXPECT_EQ(again->capacity(), capacity);
  ListPool<int>::Release(again);
  // The pools are reached through static calls, so this holds only while nothing earlier in the
  // same run has taken a list of strings.
  EXPECT_EQ(ListPool<std::string>::countAll(), 0) << "one pool per element type";
}

TEST_F(SupportTest, TheCircleGizmoJoinsPointsAroundTheCentre) {
  utilities::DebugLines lines(World());
  Utilities::DrawCircleGizmo(World(), {1, 0, 0}, 2.0f, {0, 0, 1}, {1, 0, 0}, 4);
  const auto drawn = lines.Lines();
  ASSERT_EQ(drawn.size(), 4u);
  // Four segments are quarter turns from centre + 2 along x, first towards z: (1 + 2, 0, 0), then
  // (1, 0, 2). The fifth point repeats the first to close the circle.
  const glm::vec3 expected[] = {{3, 0, 0}, {1, 0, 2}, {-1, 0, 0}, {1, 0, -2}, {3, 0, 0}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_LT(glm::distance(drawn[i].start, expected[i]), 1e-5f) << i;
    EXPECT_LT(glm::distance(drawn[i].end, expected[i + 1]), 1e-5f) << i;
  }
  lines.Clear();
  Utilities::DrawCircleGizmo(World(), {0, 0, 0}, 1.0f, {0, 0, 1}, {1, 0, 0}, 0);
  EXPECT_TRUE(lines.Lines().empty());
}

TEST_F(SupportTest, ColorAlphaFadesOnlyTheAlpha) {
  tween::TweenRunner runner(World());
  engine::Object& o = World().CreateObject("Faded");
  auto& image = o.AddComponent<engine::Image>();
  image.color = {0.2f, 0.4f, 0.6f, 1.0f};
  Utilities::DOColorAlpha(image, 0.0f, 0.5f);
  // At 60 frames a second 40 frames are about 0.67 s, enough to outlast the 0.5 s fade.
  Step(40);
  EXPECT_FLOAT_EQ(image.color.a, 0.0f);
  EXPECT_FLOAT_EQ(image.color.r, 0.2f);
  EXPECT_FLOAT_EQ(image.color.g, 0.4f);
  EXPECT_FLOAT_EQ(image.color.b, 0.6f);
}

}  // namespace
}  // namespace vowline::widgets
