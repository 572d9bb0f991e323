/*
 * Turns a region of a texture into a stretched, nine-slice or partly filled picture. PopulateMesh
 * picks the path: sliced pictures take the whole rectangle, while the other kinds are first fitted
 * by AspectRect. AddFilled works in a unit square and maps it to both positions and texture
 * coordinates, so the two are cut at the same place. MeshInputsChanged compares the fields and
 * texture size with a stored snapshot, which is how direct writes to the public fields lead to a
 * new mesh.
 */
#include "platform/engine/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/render/texture.h"
#include "platform/engine/ui/rect_transform.h"

namespace vowline::engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Where a radial fill turns about (in the picture's unit square), how far it can turn, and the angle
// (degrees, counter-clockwise from +x) it starts at for each turning direction.
struct RadialFrame {
  glm::vec2 centre;
  float sweep;
  float clockwiseStart;
  float counterClockwiseStart;
};

RadialFrame RadialFrameFor(FillMethod method, int origin) {
  // Wraps the origin into 0..3. The second step is needed because % keeps the sign: -1 becomes 3,
  // and 5 becomes 1.
  const int o = ((origin % 4) + 4) % 4;
  if (method == FillMethod::Radial90) {
    // The two starts are the two edges of one quarter: about corner (0, 0) the clockwise hand runs
    // from 90 down to 0, the other from 0 up to 90.
    static constexpr std::array<RadialFrame, 4> corners = {
        {{{0, 0}, 90, 90, 0}, {{0, 1}, 90, 0, 270}, {{1, 1}, 90, 270, 180}, {{1, 0}, 90, 180, 90}}};
    return corners[static_cast<std::size_t>(o)];
  }
  if (method == FillMethod::Radial180) {
    // About the middle of the left edge the clockwise hand runs from 90 through 0 to -90, the same
    // direction as the 270 where the other one starts.
    static constexpr std::array<RadialFrame, 4> edges = {{{{0.5f, 0}, 180, 180, 0},
                                                          {{0, 0.5f}, 180, 90, 270},
                                                          {{0.5f, 1}, 180, 0, 180},
                                                          {{1, 0.5f}, 180, 270, 90}}};
    return edges[static_cast<std::size_t>(o)];
  }
  // A full turn begins at the same angle either way, so one table serves both directions.
  static constexpr std::array<float, 4> starts = {270, 0, 90, 180};
  const float start = starts[static_cast<std::size_t>(o)];
  return {{0.5f, 0.5f}, 360, start, start};
}

// The point where a ray from `from` (inside or on the unit square) leaves the square.
glm::vec2 ExitPoint(glm::vec2 from, float degrees) {
  const float radians = degrees * kPi / 180.0f;
  const glm::vec2 dir(std::cos(radians), std::sin(radians));
  // The side reached first is the exit, hence the minimum: from (0.5, 0.5) at 45 degrees both axes
  // give about 0.707, which is the corner (1, 1).
  float t = 1e9f;
  for (int axis = 0; axis < 2; ++axis) {
    // The thresholds skip an axis the ray runs square to, where the cosine or sine is only
    // rounding noise.
    if (dir[axis] > 1e-6f) t = std::min(t, (1.0f - from[axis]) / dir[axis]);
    if (dir[axis] < -1e-6f) t = std::min(t, -from[axis] / dir[axis]);
  }
  return glm::clamp(from + dir * t, glm::vec2(0.0f), glm::vec2(1.0f));
}

float WrapDegrees(float d) {
  // fmod keeps the sign of d, so -90 still has to be lifted to 270.
  d = std::fmod(d, 360.0f);
  return d < 0 ? d + 360.0f : d;
}

}  // namespace

const Texture* Image::mainTexture() const {
  if (material && material->MainTexture()) return material->MainTexture().get();
  if (const auto& s = activeSprite()) return s.get();
  return Texture::White().get();
}

glm::vec2 Image::NativeSize() const {
  const auto& s = activeSprite();
  if (!s) return glm::vec2(0.0f);
  return {static_cast<float>(s->width) * uvRect.z, static_cast<float>(s->height) * uvRect.w};
}

void Image::SetNativeSize() {
  const auto& s = activeSprite();
  if (!s) return;
  RectTransform& r = rectTransform();
  // With both anchors at one point the parent's size drops out, so the size delta is the size
  // itself.
  r.anchorMax = r.anchorMin;
  r.SetSizeDelta(NativeSize());
}

Image::Inputs Image::CurrentInputs() const {
  Inputs in;
  in.texture = mainTexture();
  // The size is kept beside the pointer because a texture resized in place would move the border
  // cuts without changing its address.
  in.textureWidth = in.texture ? in.texture->width : 0;
  in.textureHeight = in.texture ? in.texture->height : 0;
  in.uvRect = uvRect;
  in.type = type;
  in.preserveAspect = preserveAspect;
  in.fillCenter = fillCenter;
  in.fillMethod = fillMethod;
  in.fillOrigin = fillOrigin;
  in.fillAmount = fillAmount;
  in.fillClockwise = fillClockwise;
  in.border = border;
  in.pixelsPerUnitMultiplier = pixelsPerUnitMultiplier;
  return in;
}

bool Image::MeshInputsChanged() {
  const Inputs now = CurrentInputs();
  if (now == _built) return false;
  // Reporting a change uses it up: the next call compares with this new snapshot, so the caller
  // has to rebuild on true.
  _built = now;
  return true;
}

Rect Image::AspectRect(const Rect& rect) const {
  const glm::vec2 native = NativeSize();
  if (!preserveAspect || native.x <= 0 || native.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
  // Shrinks the long side around the pivot, the point the rectangle is placed by.
  const glm::vec2 pivotPoint = -rect.min() / rect.size();
  const float aspect = native.x / native.y;
  Rect r = rect;
  if (aspect > rect.width / rect.height) {
    r.height = rect.width / aspect;
    // A 200x100 picture in a 100x100 rectangle gets height 50. The spare 50 lifts y by 25 with the
    // pivot at 0.5, and by nothing with the pivot at 0.
    r.y += (rect.height - r.height) * pivotPoint.y;
  } else {
    r.width = rect.height * aspect;
    r.x += (rect.width - r.width) * pivotPoint.x;
  }
  return r;
}

void Image::PopulateMesh(UiMesh& mesh, const Rect& rect) {
  mesh.SetTexture(mainTexture());
  const std::uint32_t packed = ToPackedColor(color);
  if (type == ImageType::Sliced) {
    AddSliced(mesh, rect, packed);
    return;
  }
  const Rect r = AspectRect(rect);
  if (type == ImageType::Filled) {
    AddFilled(mesh, r, packed);
    return;
  }
  mesh.AddQuad(r.min(), r.max(), {uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w}, packed);
}

void Image::AddSliced(UiMesh& mesh, const Rect& rect, std::uint32_t packed) const {
  const glm::vec2 uv0(uvRect.x, uvRect.y);
  const glm::vec2 uv1(uvRect.x + uvRect.z, uvRect.y + uvRect.w);
  const Texture* texture = activeSprite().get();
  // A zero border leaves nothing but the middle, so one quad is enough; it is drawn even when
  // fillCenter is false.
  if (!texture || texture->width <= 0 || texture->height <= 0 || border == glm::vec4(0.0f)) {
    mesh.AddQuad(rect.min(), rect.max(), uv0, uv1, packed);
    return;
  }
  // A multiplier that is tiny, zero or negative counts as 1, which keeps the division finite.
  const float multiplier = pixelsPerUnitMultiplier > 1e-4f ? pixelsPerUnitMultiplier : 1.0f;
  glm::vec4 b = glm::max(border, glm::vec4(0.0f)) / multiplier;  // left, bottom, right, top in units
  // Borders wider than the rectangle shrink in proportion, so the two sides meet instead of crossing.
  if (b.x + b.z > rect.width && b.x + b.z > 0) {
    // Borders of 30 and 10 in a width of 20 get k = 0.5 and become 15 and 5, leaving a middle
    // column of no width.
    const float k = std::max(rect.width, 0.0f) / (b.x + b.z);
    b.x *= k;
    b.z *= k;
  }
  if (b.y + b.w > rect.height && b.y + b.w > 0) {
    const float k = std::max(rect.height, 0.0f) / (b.y + b.w);
    b.y *= k;
    b.w *= k;
  }
  const glm::vec2 texel(1.0f / static_cast<float>(texture->width),
                        1.0f / static_cast<float>(texture->height));
  // The texture is cut at the unscaled border, so a strip that shrank on the rectangle still shows
  // its whole part of the picture.
  const glm::vec4 bp = glm::max(border, glm::vec4(0.0f));
  const std::array<float, 4> xs = {rect.x, rect.x + b.x, rect.x + rect.width - b.z, rect.x + rect.width};
  const std::array<float, 4> ys = {rect.y, rect.y + b.y, rect.y + rect.height - b.w, rect.y + rect.height};
  const std::array<float, 4> us = {uv0.x, uv0.x + bp.x * texel.x, uv1.x - bp.z * texel.x, uv1.x};
  const std::array<float, 4> vs = {uv0.y, uv0.y + bp.y * texel.y, uv1.y - bp.w * texel.y, uv1.y};
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !fillCenter) continue;
      // Drops empty cells: a side without a border, or the middle once the borders meet.
      if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
      mesh.AddQuad({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]},
                   {us[col + 1], vs[row + 1]}, packed);
    }
  }
}

void Image::AddFilled(UiMesh& mesh, const Rect& rect, std::uint32_t packed) const {
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (!(amount > 0.0f)) return;
  const glm::vec2 uv0(uvRect.x, uvRect.y);
  const glm::vec2 uvSize(uvRect.z, uvRect.w);
  // Points are worked out in the picture's unit square and placed from there.
  const auto vertex = [&](glm::vec2 q) {
    return mesh.AddVertex(rect.min() + q * rect.size(), uv0 + q * uvSize, packed);
  };
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    glm::vec2 lo(0.0f), hi(1.0f);
    // Position and texture are cut alike, so the picture is uncovered, not squeezed: amount 0.25
    // with origin 1 shows the stretch from 0.75 to 1. Any origin but 1 fills from the low side.
    if (fillOrigin == 1) {
      lo[axis] = 1.0f - amount;
    } else {
      hi[axis] = amount;
    }
    mesh.AddQuad(rect.min() + lo * rect.size(), rect.min() + hi * rect.size(), uv0 + lo * uvSize,
                 uv0 + hi * uvSize, packed);
    return;
  }
  if (amount >= 1.0f) {
    mesh.AddQuad(rect.min(), rect.max(), uv0, uv0 + uvSize, packed);
    return;
  }
  const RadialFrame frame = RadialFrameFor(fillMethod, fillOrigin);
  // Angles grow counter-clockwise, so a clockwise hand subtracts its turn.
  const float sign = fillClockwise ? -1.0f : 1.0f;
  const float start = fillClockwise ? frame.clockwiseStart : frame.counterClockwiseStart;
  const float turn = amount * frame.sweep;

  // The filled part is a fan about the centre: the start edge point, every corner the hand has passed
  // (in the order it passed them), and the point under the hand.
  std::array<std::pair<float, glm::vec2>, 4> passed{};
  std::size_t count = 0;
  for (const glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
    const glm::vec2 d = corner - frame.centre;
    // In a Radial90 fill the centre is itself a corner and has no direction from itself.
    if (glm::dot(d, d) < 1e-8f) continue;
    const float angle = std::atan2(d.y, d.x) * 180.0f / kPi;
    // How far the hand turns before it reaches this corner. Clockwise from 90, a corner at 45 is
    // 45 along, and one at 135 is 315 along.
    const float along = WrapDegrees(sign * (angle - start));
    // Corners on the start or end edge are left out, as ExitPoint supplies those points and a
    // repeat would add an empty triangle.
    if (along > 1e-3f && along < turn - 1e-3f) {
      std::size_t at = count++;
      // Insertion sort by turned angle, because the fixed corner order does not match every start
      // and direction.
      for (; at > 0 && passed[at - 1].first > along; --at) passed[at] = passed[at - 1];
      passed[at] = {along, corner};
    }
  }
  const std::uint32_t centre = vertex(frame.centre);
  std::uint32_t previous = vertex(ExitPoint(frame.centre, start));
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t next = vertex(passed[i].second);
    mesh.AddTriangle(centre, previous, next);
    previous = next;
  }
  // A clockwise Radial360 from the bottom at 0.25 starts at 270, passes corner (0, 0) at 45 and
  // ends at 180: two triangles covering the lower left quarter.
  mesh.AddTriangle(centre, previous, vertex(ExitPoint(frame.centre, start + sign * turn)));
}

}  // namespace vowline::engine
