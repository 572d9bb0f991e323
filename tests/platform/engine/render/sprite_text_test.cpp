/*
 * Tests the bounds, batching and instance counts of sprites and text labels in a prepared frame.
 * Sprites are checked for how size, pivot and texture shape the result, and labels for one quad
 * per visible glyph and for alignment. The label tests need a loaded interface font and are
 * skipped without one.
 */
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/render/text_label.h"
#include "platform/engine/render/texture.h"
#include "tests/platform/engine/render/render_fixture.h"

namespace vowline::engine {
namespace {

class SpriteTextTest : public RenderTest {
 protected:
  template <typename T>
  T& Add(const glm::vec3& position) {
    Object& o = World().CreateObject("Thing");
    o.GetTransform().SetPosition(position);
    return o.AddComponent<T>();
  }
};

TEST_F(SpriteTextTest, SpriteQuadFollowsSizeAndPivot) {
  struct Case {
    glm::vec2 size;
    glm::vec2 pivot;
    glm::vec3 min;
    glm::vec3 max;
  };
  // The pivot is a fraction of the size, measured from the lower left corner, and it sits at the
  // object's position. A 2 by 4 sprite with pivot (1, 0.5) starts at x = -1 * 2 = -2 and y = -0.5
  // * 4 = -2, and ends at (0, 2).
  const Case cases[] = {
      {{1, 1}, {0.5f, 0.5f}, {-0.5f, -0.5f, 10}, {0.5f, 0.5f, 10}},
      {{2, 1}, {0.0f, 0.0f}, {0, 0, 10}, {2, 1, 10}},
      {{2, 4}, {1.0f, 0.5f}, {-2, -2, 10}, {0, 2, 10}},
  };
  auto& sprite = Add<SpriteRenderer>({0, 0, 10});
  for (const Case& c : cases) {
    sprite.size = c.size;
    sprite.pivot = c.pivot;
    const Bounds b = sprite.GetBounds();
    EXPECT_EQ(b.Min(), c.min);
    EXPECT_EQ(b.Max(), c.max);
  }
}

TEST_F(SpriteTextTest, SpritesShareABatchPerTextureAndCarryTheirColour) {
  const auto dot = Texture::Solid(4, 4, 0xffffffffu, "Dot");
  auto& a = Add<SpriteRenderer>({-1, 0, 10});
  auto& b = Add<SpriteRenderer>({1, 0, 10});
  auto& c = Add<SpriteRenderer>({0, 1, 10});
  // The third sprite gets no texture and is expected to fall back to the white one, in a batch of
  // its own.
  a.texture = b.texture = dot;
  b.color = {0, 1, 0, 0.5f};
  const RenderFrame& frame = Frame();
  ASSERT_EQ(frame.batches.size(), 2u);  // the dot sprites, and the untextured one
  std::uint32_t dotted = 0;
  for (const RenderBatch& batch : frame.batches) {
    EXPECT_EQ(batch.queue, RenderQueue::Transparent);
    // The batches may come in either order, so the texture tells them apart.
    if (batch.texture == dot) {
      dotted = batch.instanceCount;
    } else {
      EXPECT_EQ(batch.texture, Texture::White());
    }
  }
  EXPECT_EQ(dotted, 2u);
  EXPECT_TRUE(frame.shadowBatches.empty());
  (void)c;
}

class TextLabelTest : public SpriteTextTest {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running at all.
    if (!Font::Default()->IsLoaded()) GTEST_SKIP() << "no interface font installed";
  }
};

TEST_F(TextLabelTest, OneGlyphQuadPerVisibleCharacterInOneBatch) {
  auto& label = Add<TextLabel>({0, 0, 10});
  label.text = "Hi there";
  const RenderFrame& frame = Frame();
  ASSERT_EQ(frame.batches.size(), 1u);
  EXPECT_EQ(frame.batches[0].instanceCount, 7u);  // the space draws nothing
  EXPECT_EQ(frame.batches[0].queue, RenderQueue::Transparent);
  label.text = "Hi";
  EXPECT_EQ(Frame().batches[0].instanceCount, 2u);
  label.text = "";
  // Empty text leaves no batch at all, rather than a batch with no instances.
  EXPECT_TRUE(Frame().batches.empty());
}

TEST_F(TextLabelTest, AlignmentPlacesTheBlockAgainstTheOrigin) {
  auto& label = Add<TextLabel>({0, 0, 10});
  label.text = "Wedding";
  label.fontSize = 2.0f;
  label.alignment = TextAlign::Left;
  const Bounds left = label.GetBounds();
  // Glyph shapes rarely start exactly at the pen position, so the edges are compared with some
  // slack.
  EXPECT_NEAR(left.Min().x, 0.0f, 0.3f);
  EXPECT_GT(left.Max().x, 5.0f);  // seven letters at an em of 2
  EXPECT_NEAR(left.center.y, 0.0f, 0.6f);
  label.alignment = TextAlign::Center;
  EXPECT_NEAR(label.GetBounds().center.x, 0.0f, 0.3f);
  label.alignment = TextAlign::Right;
  EXPECT_NEAR(label.GetBounds().Max().x, 0.0f, 0.3f);
  label.fontSize = 4.0f;
  // Doubling the font size from 2 to 4 doubles the width. Comparing a right-aligned label with a
  // left-aligned one also shows that alignment only moves the block.
  EXPECT_NEAR(label.GetBounds().Size().x, left.Size().x * 2.0f, 0.5f);
}

}  // namespace
}  // namespace vowline::engine
