#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/render/texture.h"
#include "platform/engine/ui/image.h"
#include "tests/platform/engine/ui/ui_fixture.h"

namespace vowline::engine {
namespace {

// Area and centroid of a mesh in the picture's unit square (the rectangle mapped to 0..1).
struct Coverage {
  float area = 0;
  glm::vec2 centroid{0};
  std::size_t triangles = 0;
};

Coverage CoverageOf(const UiMesh& mesh, const Rect& rect) {
  Coverage c;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    glm::vec2 p[3];
    for (int k = 0; k < 3; ++k)
      p[k] = (mesh.vertices[mesh.indices[i + k]].position - rect.min()) / rect.size();
    const glm::vec2 e1 = p[1] - p[0], e2 = p[2] - p[0];
    const float a = std::fabs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
    c.area += a;
    c.centroid += a * (p[0] + p[1] + p[2]) / 3.0f;
    ++c.triangles;
  }
  if (c.area > 0) c.centroid /= c.area;
  return c;
}

class ImageTest : public UiTest {
 protected:
  ImageTest() : canvas(MakeCanvas()) {
    rect = &MakeRect(canvas.GetObject(), "Image", {200, 100});
    image = &rect->GetObject().AddComponent<Image>();
  }
  Rect Local() const { return rect->rect(); }

  Canvas& canvas;
  RectTransform* rect;
  Image* image;
};

TEST_F(ImageTest, LinearFillsTrimTheQuadAndItsTextureFromTheOrigin) {
  image->type = ImageType::Filled;
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    glm::vec2 lo, hi;  // in the unit square
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 0.25f, {0, 0}, {0.25f, 1}},
      {FillMethod::Horizontal, 1, 0.25f, {0.75f, 0}, {1, 1}},
      {FillMethod::Vertical, 0, 0.6f, {0, 0}, {1, 0.6f}},
      {FillMethod::Vertical, 1, 0.6f, {0, 0.4f}, {1, 1}},
      {FillMethod::Horizontal, 0, 1.7f, {0, 0}, {1, 1}},  // held to a full picture
  };
  for (const Case& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    const UiMesh& mesh = image->Mesh();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    glm::vec2 lo(1e9f), hi(-1e9f), uvLo(1e9f), uvHi(-1e9f);
    for (const UiVertex& v : mesh.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      uvLo = glm::min(uvLo, v.uv);
      uvHi = glm::max(uvHi, v.uv);
    }
    const Rect r = Local();
    EXPECT_TRUE(Near(lo, r.min() + c.lo * r.size()) && Near(hi, r.min() + c.hi * r.size()))
        << static_cast<int>(c.method) << " origin " << c.origin;
    EXPECT_TRUE(Near(uvLo, c.lo) && Near(uvHi, c.hi));
  }
  image->fillAmount = 0;
  EXPECT_TRUE(image->Mesh().indices.empty());
  image->fillAmount = -3;
  EXPECT_TRUE(image->Mesh().indices.empty());
}

TEST_F(ImageTest, RadialFillsSweepFromTheirOriginInTheChosenDirection) {
  image->type = ImageType::Filled;
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;          // of the unit square
    glm::vec2 centroid;  // of the filled part
  };
  const float third = 1.0f / 3.0f;
  const Case cases[] = {
      // From the bottom, clockwise heads left first: an eighth is the triangle to the bottom-left corner.
      {FillMethod::Radial360, 0, true, 0.125f, 0.125f, {(0.5f + 0.5f + 0) * third, (0.5f + 0 + 0) * third}},
      {FillMethod::Radial360, 0, false, 0.125f, 0.125f, {(0.5f + 0.5f + 1) * third, (0.5f + 0 + 0) * third}},
      {FillMethod::Radial360, 0, true, 0.5f, 0.5f, {0.25f, 0.5f}},
      {FillMethod::Radial360, 2, true, 0.5f, 0.5f, {0.75f, 0.5f}},     // from the top, clockwise: right half
      {FillMethod::Radial360, 1, true, 0.25f, 0.25f, {0.75f, 0.25f}},  // from the right, clockwise: down
      // From the left, counter-clockwise: everything but the top-left quarter.
      {FillMethod::Radial360,
       3,
       false,
       0.75f,
       0.75f,
       {(0.5f - 0.25f * 0.25f) / 0.75f, (0.5f - 0.25f * 0.75f) / 0.75f}},
      // About the bottom-left corner, clockwise from straight up: the upper-left half.
      {FillMethod::Radial90, 0, true, 0.5f, 0.5f, {third, 2 * third}},
      {FillMethod::Radial90, 0, false, 0.5f, 0.5f, {2 * third, third}},
      {FillMethod::Radial90, 2, true, 0.5f, 0.5f, {2 * third, third}},  // top-right, clockwise from down
      // About the bottom edge's middle, clockwise from the left: the left half.
      {FillMethod::Radial180, 0, true, 0.5f, 0.5f, {0.25f, 0.5f}},
      {FillMethod::Radial180, 1, false, 0.5f, 0.5f, {0.5f, 0.25f}},  // left edge, ccw from down
      {FillMethod::Radial360, 0, true, 1.0f, 1.0f, {0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->fillAmount = c.amount;
    const Coverage got = CoverageOf(image->Mesh(), Local());
    EXPECT_NEAR(got.area, c.area, 1e-4f) << static_cast<int>(c.method) << " origin " << c.origin;
    EXPECT_TRUE(Near(got.centroid, c.centroid, 1e-3f)) << static_cast<int>(c.method) << " origin " << c.origin
                                                       << ": " << got.centroid.x << "," << got.centroid.y;
  }
}

TEST_F(ImageTest, RadialFillTexturesFollowThePositions) {
  image->type = ImageType::Filled;
  image->uvRect = {0.5f, 0.0f, 0.5f, 0.5f};  // the lower-right quarter of an atlas
  image->fillAmount = 0.3f;
  const Rect r = Local();
  for (const UiVertex& v : image->Mesh().vertices) {
    const glm::vec2 q = (v.position - r.min()) / r.size();
    EXPECT_TRUE(Near(v.uv, glm::vec2(0.5f, 0.0f) + q * 0.5f));
  }
}

TEST_F(ImageTest, SlicedBordersKeepTheirSizeWhileTheMiddleStretches) {
  image->type = ImageType::Sliced;
  image->sprite = Texture::Solid(32, 32, 0xffffffffu);
  image->border = {8, 4, 8, 12};  // left, bottom, right, top
  const Rect r = Local();         // 200 x 100

  const UiMesh& mesh = image->Mesh();
  ASSERT_EQ(mesh.vertices.size(), 9u * 4u);
  std::vector<float> xs, ys, us, vs;
  for (const UiVertex& v : mesh.vertices) {
    xs.push_back(v.position.x - r.x);
    ys.push_back(v.position.y - r.y);
    us.push_back(v.uv.x);
    vs.push_back(v.uv.y);
  }
  const auto unique = [](std::vector<float> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end(), [](float a, float b) { return std::fabs(a - b) < 1e-4f; }),
            v.end());
    return v;
  };
  EXPECT_EQ(unique(xs), (std::vector<float>{0, 8, 192, 200}));
  EXPECT_EQ(unique(ys), (std::vector<float>{0, 4, 88, 100}));
  EXPECT_EQ(unique(us), (std::vector<float>{0, 0.25f, 0.75f, 1}));
  EXPECT_EQ(unique(vs), (std::vector<float>{0, 0.125f, 0.625f, 1}));
  EXPECT_NEAR(CoverageOf(mesh, r).area, 1.0f, 1e-5f);

  image->fillCenter = false;
  EXPECT_EQ(image->Mesh().vertices.size(), 8u * 4u);

  // A rectangle narrower than its borders shrinks them together; nothing turns inside out.
  image->fillCenter = true;
  image->pixelsPerUnitMultiplier = 0.5f;  // borders twice as wide: 16 + 16 > 20
  rect->SetSizeDelta({20, 100});
  const Rect small = Local();
  const Coverage c = CoverageOf(image->Mesh(), small);
  EXPECT_NEAR(c.area, 1.0f, 1e-5f);
  for (const UiVertex& v : image->Mesh().vertices) {
    EXPECT_GE(v.position.x, small.x - 1e-4f);
    EXPECT_LE(v.position.x, small.x + small.width + 1e-4f);
  }
}

TEST_F(ImageTest, SimpleImagesStretchOrKeepTheirAspectAndSizeToTheirPicture) {
  image->sprite = Texture::Solid(50, 100, 0xffffffffu);
  EXPECT_NEAR(CoverageOf(image->Mesh(), Local()).area, 1.0f, 1e-5f);

  // A tall picture in a wide rectangle: full height, a quarter of the width, centred on the pivot.
  image->preserveAspect = true;
  const Coverage c = CoverageOf(image->Mesh(), Local());
  EXPECT_NEAR(c.area, 0.25f, 1e-5f);
  EXPECT_TRUE(Near(c.centroid, {0.5f, 0.5f}));

  image->SetNativeSize();
  EXPECT_TRUE(Near(rect->rect().size(), {50, 100}));
  image->uvRect = {0, 0, 0.5f, 0.5f};
  EXPECT_TRUE(Near(image->NativeSize(), {25, 50}));

  // The colour is in the vertices; changing it remakes the mesh.
  image->color = {1, 0, 0, 0.5f};
  EXPECT_EQ(image->Mesh().vertices[0].color, PackColor(1, 0, 0, 0.5f));
}

}  // namespace
}  // namespace vowline::engine
