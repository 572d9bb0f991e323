/*
 * Checks the mesh of a partly filled, nine-sliced bar against worked-out numbers. A fixture builds
 * a 200 by 100 rectangle with uneven borders, so a mixed-up side shows in the results. The tests
 * set fill fields straight on the image, ask for its mesh again, and reduce the vertices to the
 * distinct edge positions or texture coordinates along an axis.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/render/texture.h"
#include "platform/engine/ui/sliced_filled_image.h"
#include "tests/platform/engine/ui/ui_fixture.h"

namespace vowline::engine {
namespace {

// The distinct vertex coordinates along one axis, relative to `origin`, in ascending order.
std::vector<float> Stops(const UiMesh& mesh, int axis, float origin) {
  std::vector<float> v;
  for (const UiVertex& vertex : mesh.vertices) v.push_back(vertex.position[axis] - origin);
  std::sort(v.begin(), v.end());
  // Neighbouring patches repeat the same edges, so near-equal values collapse into the first of
  // each run; this works only on sorted input.
  v.erase(std::unique(v.begin(), v.end(), [](float a, float b) { return std::fabs(a - b) < 1e-4f; }),
          v.end());
  return v;
}

class SlicedFilledImageTest : public UiTest {
 protected:
  SlicedFilledImageTest() : canvas(MakeCanvas()) {
    rect = &MakeRect(canvas.GetObject(), "Bar", {200, 100});
    image = &rect->GetObject().AddComponent<SlicedFilledImage>();
    image->sprite = Texture::Solid(32, 32, 0xffffffffu);
    image->border = {8, 4, 8, 12};  // left, bottom, right, top
  }

  Canvas& canvas;
  RectTransform* rect;
  SlicedFilledImage* image;
};

TEST_F(SlicedFilledImageTest, TheFilledPartGrowsFromItsSideAndKeepsItsBorders) {
  struct Case {
    FillDirection direction;
    float amount;
    std::vector<float> xs, ys;  // vertex stops from the rectangle's bottom-left corner
  };
  // Half of 200 filled rightwards ends at 100, and its right border starts at 100 - 8 = 92. Filled
  // downwards by 0.9, the part hangs from the top, so its lower edge is at 100 - 90 = 10.
  const Case cases[] = {
      {FillDirection::Right, 0.5f, {0, 8, 92, 100}, {0, 4, 88, 100}},
      {FillDirection::Right, 1.0f, {0, 8, 192, 200}, {0, 4, 88, 100}},
      {FillDirection::Left, 0.25f, {150, 158, 192, 200}, {0, 4, 88, 100}},
      {FillDirection::Left, 0.75f, {50, 58, 192, 200}, {0, 4, 88, 100}},
      {FillDirection::Up, 0.5f, {0, 8, 192, 200}, {0, 4, 38, 50}},
      {FillDirection::Up, 0.2f, {0, 8, 192, 200}, {0, 4, 8, 20}},
      {FillDirection::Down, 0.5f, {0, 8, 192, 200}, {50, 54, 88, 100}},
      {FillDirection::Down, 0.9f, {0, 8, 192, 200}, {10, 14, 88, 100}},
      // Narrower than both borders: they shrink together (8 + 8 into 10) and never cross.
      {FillDirection::Right, 0.05f, {0, 5, 10}, {0, 4, 88, 100}},
      // Lower than both borders (4 + 12 into 8).
      {FillDirection::Down, 0.08f, {0, 8, 192, 200}, {92, 94, 100}},
  };
  const Rect r = rect->rect();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "direction " << static_cast<int>(c.direction) << " fill " << c.amount);
    image->fillDirection = c.direction;
    image->fillAmount = c.amount;
    const UiMesh& mesh = image->Mesh();
    EXPECT_EQ(Stops(mesh, 0, r.x), c.xs);
    EXPECT_EQ(Stops(mesh, 1, r.y), c.ys);
  }
}

TEST_F(SlicedFilledImageTest, NothingIsDrawnAtZeroAndTheTextureIsSlicedWhole) {
  image->fillAmount = 0.0f;
  EXPECT_TRUE(image->Mesh().indices.empty());
  // NaN compares false with every number, so a plain test for zero or less would let it through.
  image->fillAmount = std::nanf("");
  EXPECT_TRUE(image->Mesh().indices.empty());

  // The whole picture is laid over the filled part: the borders' texture strips stay the same.
  image->fillAmount = 0.5f;
  std::vector<float> us;
  for (const UiVertex& v : image->Mesh().vertices) us.push_back(v.uv.x);
  std::sort(us.begin(), us.end());
  us.erase(std::unique(us.begin(), us.end()), us.end());
  // Borders of 8 texels on a picture 32 wide cut it at 8/32 and 24/32.
  EXPECT_EQ(us, (std::vector<float>{0, 0.25f, 0.75f, 1}));
  // Nine patches with four vertices each: corners are not shared between patches.
  EXPECT_EQ(image->Mesh().vertices.size(), 9u * 4u);
}

}  // namespace
}  // namespace vowline::engine
