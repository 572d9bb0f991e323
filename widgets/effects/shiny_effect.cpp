/*
 * Lights a moving band on a graphic by rebuilding its mesh in an interface shader function. Awake
 * prepares a separate material, OnEnable puts it on the graphic and fills in the settings, and
 * OnDisable puts the earlier one back. Shine sees the settings only as material properties, never
 * the component's fields. It projects positions onto the sweep direction, cuts triangles where the
 * band's strength bends and recolours the resulting vertices.
 */
#include "widgets/effects/shiny_effect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/object.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/ui_shader.h"

namespace vowline::widgets {

namespace {

constexpr const char* kLocation = "_ShineLocation";
constexpr const char* kWidth = "_ShineWidth";
constexpr const char* kSoftness = "_ShineSoftness";
constexpr const char* kBrightness = "_ShineBrightness";
constexpr const char* kRotation = "_ShineRotation";
constexpr const char* kHighlight = "_ShineHighlight";

// The presence test comes first because a new material may lack the property, and its value must
// then be written whatever it is.
void SetIfChanged(engine::Material& m, const char* name, float value) {
  if (!m.HasProperty(name) || m.GetFloat(name) != value) m.SetFloat(name, value);
}

// Red sits in the lowest byte and alpha in the highest; each is scaled to 0..1.
glm::vec4 Unpack(std::uint32_t c) {
  return {float(c & 0xFFu) / 255.0f, float((c >> 8) & 0xFFu) / 255.0f, float((c >> 16) & 0xFFu) / 255.0f,
          float((c >> 24) & 0xFFu) / 255.0f};
}

// A vertex with its colour unpacked, so clipped vertices interpolate every attribute.
struct Point {
  glm::vec2 position;
  glm::vec2 uv;
  glm::vec4 color;
  float s;  // distance along the sweep direction
};

Point Lerp(const Point& a, const Point& b, float t) {
  return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
          a.color + (b.color - a.color) * t, a.s + (b.s - a.s) * t};
}

// A triangle clipped by two half-planes has at most five corners.
using Polygon = std::array<Point, 8>;

// Keeps the part of `in` (n corners) where s >= edge (keepAbove) or s <= edge; returns the count.
int Clip(const Polygon& in, int n, float edge, bool keepAbove, Polygon& out) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const Point& a = in[std::size_t(i)];
    const Point& b = in[std::size_t((i + 1) % n)];
    const bool aIn = keepAbove ? a.s >= edge : a.s <= edge;
    const bool bIn = keepAbove ? b.s >= edge : b.s <= edge;
    if (aIn) out[std::size_t(m++)] = a;
    // One end is inside and the other outside, so their s values differ and the division is never
    // by zero. With a = 2, b = 6 and edge 3 the new corner lies at t = 0.25.
    if (aIn != bIn) out[std::size_t(m++)] = Lerp(a, b, (edge - a.s) / (b.s - a.s));
  }
  return m;
}

struct Band {
  std::array<float, 4> edges;  // outer start, inner start, inner end, outer end along s
  float brightness;
  float highlight;

  // 0 outside, 1 in the inner part, linear in between.
  float Strength(float s) const {
    if (s <= edges[0] || s >= edges[3]) return 0.0f;
    // With the fade running from 37.5 to 50, a point at 40 gets 2.5 / 12.5 = 0.2.
    if (s < edges[1]) return (s - edges[0]) / (edges[1] - edges[0]);
    if (s > edges[2]) return (edges[3] - s) / (edges[3] - edges[2]);
    return 1.0f;
  }
  std::uint32_t Lit(const Point& p) const {
    const float k = Strength(p.s);
    glm::vec3 rgb = glm::vec3(p.color) * (1.0f + brightness * k);
    // For a channel of 0.4 with brightness 1, highlight 0.5 and strength 0.5, the multiplication
    // gives 0.6 and the mix adds a quarter of the remaining 0.4, making 0.7. Alpha is left alone.
    rgb += (glm::vec3(1.0f) - rgb) * std::clamp(highlight * k, 0.0f, 1.0f);
    return engine::PackColor(rgb.r, rgb.g, rgb.b, p.color.a);
  }
};

// Scratch copies of the element's mesh, kept between rebuilds so a sweeping shine does not allocate.
struct Scratch {
  std::vector<engine::UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<engine::UiMesh::Part> parts;
};

void Shine(const engine::Material& material, const engine::Graphic&, engine::UiMesh& mesh,
           const engine::Rect& rect) {
  if (mesh.indices.empty()) return;
  const float radians = glm::radians(material.GetFloat(kRotation));
  const glm::vec2 direction(std::cos(radians), std::sin(radians));
  float low = 0.0f;
  float high = 0.0f;
  const glm::vec2 corners[] = {{rect.x, rect.y},
                               {rect.x + rect.width, rect.y},
                               {rect.x, rect.y + rect.height},
                               {rect.x + rect.width, rect.y + rect.height}};
  for (int i = 0; i < 4; ++i) {
    // The smallest and largest corner projections bound the element along the sweep, whatever the
    // rotation; width and location are measured against that extent.
    const float s = glm::dot(corners[i], direction);
    low = i == 0 ? s : std::min(low, s);
    high = i == 0 ? s : std::max(high, s);
  }
  const float extent = high - low;
  const float width = std::max(0.0f, material.GetFloat(kWidth)) * extent;
  if (width <= 0.0f) return;
  const float half = width * 0.5f;
  const float soft = std::clamp(material.GetFloat(kSoftness), 0.0f, 1.0f) * half;
  // Location 0 and 1 put the whole band just outside the element.
  const float centre = (low - half) + (extent + width) * material.GetFloat(kLocation);
  // For an extent of 100 from low 0, width 0.25, softness 1 and location 0.5, half and soft are
  // 12.5 and the centre is -12.5 + 125 * 0.5 = 50, so the edges are 37.5, 50, 50 and 62.5.
  const Band band{{centre - half, centre - half + soft, centre + half - soft, centre + half},
                  material.GetFloat(kBrightness),
                  material.GetFloat(kHighlight)};
  // A band that misses the element leaves the mesh untouched and skips the copying and cutting
  // below.
  if (band.edges[3] <= low || band.edges[0] >= high) return;

  // The source triangles are read while the mesh is being refilled, so they must be copied out
  // before Clear. One scratch per thread serves all elements, and assign reuses its capacity.
  static thread_local Scratch scratch;
  scratch.vertices.assign(mesh.vertices.begin(), mesh.vertices.end());
  scratch.indices.assign(mesh.indices.begin(), mesh.indices.end());
  scratch.parts.assign(mesh.Parts().begin(), mesh.Parts().end());
  mesh.Clear();

  auto point = [&](std::uint32_t index) {
    const engine::UiVertex& v = scratch.vertices[index];
    return Point{v.position, v.uv, Unpack(v.color), glm::dot(v.position, direction)};
  };
  // The slabs between consecutive edges, from far before the band to far past it.
  constexpr float kFar = std::numeric_limits<float>::infinity();
  // The infinite ends let everything through their side of the clip, so they never enter the
  // interpolation. The parts of the element outside the band survive in the first and last slabs.
  const float slabs[6] = {-kFar, band.edges[0], band.edges[1], band.edges[2], band.edges[3], kFar};
  for (const engine::UiMesh::Part& part : scratch.parts) {
    mesh.SetTexture(part.texture);
    for (std::uint32_t i = part.indexOffset; i + 2 < part.indexOffset + part.indexCount; i += 3) {
      const Polygon triangle{point(scratch.indices[i]), point(scratch.indices[i + 1]),
                             point(scratch.indices[i + 2])};
      for (int k = 0; k < 5; ++k) {
        Polygon above;
        Polygon slab;
        // Only the first n corners of a polygon are set. Fewer than three means the triangle has
        // no area in this slab, for instance when it merely touches an edge.
        int n = Clip(triangle, 3, slabs[k], true, above);
        if (n < 3) continue;
        n = Clip(above, n, slabs[k + 1], false, slab);
        if (n < 3) continue;
        std::uint32_t first = 0;
        for (int c = 0; c < n; ++c) {
          const Point& p = slab[std::size_t(c)];
          const std::uint32_t index = mesh.AddVertex(p.position, p.uv, band.Lit(p));
          if (c == 0) first = index;
        }
        // Clipping a triangle by half-planes leaves a convex polygon, so a fan from its first
        // corner covers it: five corners give three triangles. The fan relies on the corners
        // having been added one after another.
        for (int c = 1; c + 1 < n; ++c) {
          mesh.AddTriangle(first, first + std::uint32_t(c), first + std::uint32_t(c + 1));
        }
      }
    }
  }
}

}  // namespace

void ShinyEffect::RegisterShader() { engine::UiShaders::Register(kShaderName, Shine); }

void ShinyEffect::Awake() {
  engine::Graphic* graphic = GetObject().GetComponent<engine::Graphic>();
  if (!graphic) return;
  _originalMaterial = graphic->material;
  // Working on a copy keeps the shader name and the shine settings off other graphics that share
  // the original material.
  _material = _originalMaterial ? std::make_shared<engine::Material>(*_originalMaterial)
                                : std::make_shared<engine::Material>(engine::ShaderKind::Transparent);
  _material->SetInterfaceShader(kShaderName);
}

void ShinyEffect::OnEnable() {
  engine::Graphic* graphic = GetObject().GetComponent<engine::Graphic>();
  // Awake leaves the material null when it finds no graphic, and the effect then does nothing.
  if (!graphic || !_material) return;
  graphic->material = _material;
  // Puts the current fields into the material before it is drawn, including the very first values.
  SetVerticesDirty();
}

void ShinyEffect::OnDisable() {
  engine::Graphic* graphic = GetObject().GetComponent<engine::Graphic>();
  // A material that other code has assigned in the meantime is left in place.
  if (graphic && graphic->material == _material) graphic->material = _originalMaterial;
}

void ShinyEffect::SetVerticesDirty() {
  if (!_material) return;
  engine::Material& m = *_material;
  SetIfChanged(m, kLocation, location);
  SetIfChanged(m, kWidth, width);
  SetIfChanged(m, kSoftness, softness);
  SetIfChanged(m, kBrightness, brightness);
  SetIfChanged(m, kRotation, rotation);
  SetIfChanged(m, kHighlight, highlight);
}

}  // namespace vowline::widgets
