/*
 * Turns the draws that renderers add into sorted, merged batches for a frame. Reset starts a
 * collection, BeginRenderer sets the visibility, depth and bounds that the following Add calls
 * stamp on their items, and Build sorts small key entries and has Emit copy the instances out in
 * that order. Items keep pointers to mesh, texture and material instead of owning them, so those
 * must stay in place until Build has run.
 */
#include "platform/engine/render/render_collector.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/engine/render/texture.h"

namespace vowline::engine {

namespace {

// Returns a reference to one static handle because items store the handle's address; a temporary
// would be gone by the time Build reads it.
const std::shared_ptr<const Texture>& White() {
  static const std::shared_ptr<const Texture> white = Texture::White();
  return white;
}

// The result depends on the order in which values are folded in, so both sides of a comparison
// must mix their fields in the same sequence.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDull;
}
std::uint64_t Address(const void* p) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
}

// Maps a float onto unsigned integers in the same order, then reverses it: farther sorts first.
std::uint32_t FarFirst(float depth) {
  // Non-negative floats get the top bit set and negative ones are inverted, which makes integer
  // order match float order. Depth 1.0 (0x3F800000) ends as 0x407FFFFF and depth 2.0 (0x40000000)
  // as 0x3FFFFFFF, so 2.0 sorts first.
  std::uint32_t bits;
  std::memcpy(&bits, &depth, sizeof bits);
  const std::uint32_t ordered = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
  return ~ordered;
}

}  // namespace

RenderCollector::RenderCollector() {
  // Room for a busy frame's transparent draws from the start, so the first crowded frame of play
  // does not grow the grouping lists.
  constexpr std::size_t kTransparentRoom = 512;
  _runs.reserve(kTransparentRoom);
  _grouped.reserve(kTransparentRoom);
}

void RenderCollector::Reset(const glm::vec3& cameraPosition, const glm::quat& cameraRotation,
                            const glm::mat4& viewProjection, bool keepInstances) {
  _cameraPosition = cameraPosition;
  _cameraRotation = cameraRotation;
  _viewProjection = viewProjection;
  _placesOnScreen = viewProjection != glm::mat4(1.0f);
  _keepInstances = keepInstances;
  _items.clear();
  // When instances are dropped the old elements stay as scratch room, so Add may hand out room
  // that still holds earlier values.
  if (keepInstances) _instances.clear();
  _inView = _inShadow = false;
}

void RenderCollector::BeginRenderer(bool inView, bool inShadow, float depth, const Bounds& bounds) {
  _inView = inView;
  _inShadow = inShadow;
  _depth = depth;
  _bounds = bounds;
  // The rectangle is worked out on first need and then shared by the renderer's other transparent
  // draws.
  _rectKnown = false;
}

// Projects the eight corners of the bounds and takes their extremes. The whole-screen value is
// stored before any early return, so that fallback is cached too.
glm::vec4 RenderCollector::ScreenRect() {
  if (_rectKnown) return _rect;
  _rectKnown = true;
  constexpr glm::vec4 kWholeScreen(-1e30f, -1e30f, 1e30f, 1e30f);
  _rect = kWholeScreen;
  if (!_placesOnScreen) return _rect;
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the corner number pick the signs: 5 (binary 101) gives +x, -y, +z.
    const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                         (corner & 4) ? 1.0f : -1.0f);
    const glm::vec4 clip = _viewProjection * glm::vec4(_bounds.center + sign * _bounds.extents, 1.0f);
    // A corner at or behind the eye spreads the box over an unknown part of the screen.
    if (clip.w <= 1e-4f) return _rect;
    const glm::vec2 p = glm::vec2(clip) / clip.w;
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  _rect = {lo.x, lo.y, hi.x, hi.y};
  return _rect;
}

std::span<RenderInstance> RenderCollector::Add(const DrawRequest& request, std::uint32_t count) {
  // With instances dropped, every draw starts at 0 and overwrites the same room, which grows to
  // the largest count asked for.
  const std::size_t first = _keepInstances ? _instances.size() : 0;
  if (_instances.size() < first + count) _instances.resize(first + count);
  const std::span<RenderInstance> room(_instances.data() + first, count);
  // The room is returned even for a draw that is left out, so the caller can fill it without
  // checking; no item refers to it.
  if (!request.mesh || !*request.mesh || request.indexCount == 0 || count == 0) return room;
  const Material* material = request.material ? request.material : Material::Default().get();
  const std::shared_ptr<const Texture>* texture = request.texture;
  if (!texture || !*texture) texture = material->MainTexture() ? &material->MainTexture() : &White();
  const bool transparent = material->Shader() == ShaderKind::Transparent;
  Item item{request.mesh,
            material,
            texture,
            request.indexStart,
            request.indexCount,
            static_cast<std::uint32_t>(first),
            count,
            _depth,
            transparent && _inView ? ScreenRect() : glm::vec4(0.0f),
            transparent ? RenderQueue::Transparent : RenderQueue::Opaque,
            material->Shader(),
            request.receiveShadows,
            _inView,
            _inShadow && request.castShadows && !transparent};
  // A caster outside the camera's view is kept, since its shadow may still fall inside it.
  if (item.visible || item.caster) _items.push_back(item);
  return room;
}

// Compares the real fields, so draws whose keys collide are not merged. The material is left out
// on purpose: a batch carries its first draw's.
bool RenderCollector::SameBatch(const Item& a, const Item& b) {
  return a.shader == b.shader && a.mesh->get() == b.mesh->get() && a.indexStart == b.indexStart &&
         a.indexCount == b.indexCount && a.texture->get() == b.texture->get() &&
         a.receiveShadows == b.receiveShadows && a.queue == b.queue;
}

bool RenderCollector::SameShadowBatch(const Item& a, const Item& b) {
  return a.mesh->get() == b.mesh->get() && a.indexStart == b.indexStart && a.indexCount == b.indexCount;
}

// The queue needs no place in the hash because Add derives it from the shader.
std::uint64_t RenderCollector::BatchKey(const Item& item) {
  std::uint64_t h = Mix(0, static_cast<std::uint64_t>(item.shader));
  h = Mix(h, Address(item.mesh->get()));
  h = Mix(h, (std::uint64_t{item.indexStart} << 32) | item.indexCount);
  h = Mix(h, Address(item.texture->get()));
  return Mix(h, item.receiveShadows ? 1u : 0u);
}

std::uint64_t RenderCollector::ShadowKey(const Item& item) {
  const std::uint64_t h = Mix(0, Address(item.mesh->get()));
  return Mix(h, (std::uint64_t{item.indexStart} << 32) | item.indexCount);
}

// Merges an item only with the one just before it, so _order must already put matching draws side
// by side. It appends to the lists without clearing them. Two matching draws of 3 and 2 instances
// become one batch of 5.
void RenderCollector::Emit(std::vector<RenderBatch>& batches, std::vector<RenderInstance>& instances,
                           bool shadow) const {
  const Item* last = nullptr;
  for (const SortEntry& entry : _order) {
    const Item& item = _items[entry.index];
    const auto from = _instances.begin() + item.firstInstance;
    if (last && (shadow ? SameShadowBatch(*last, item) : SameBatch(*last, item))) {
      batches.back().instanceCount += item.instanceCount;
    } else {
      RenderBatch& b = batches.emplace_back();
      b.mesh = *item.mesh;
      b.indexStart = item.indexStart;
      b.indexCount = item.indexCount;
      b.material = item.material;
      b.shader = item.material->Shader();
      b.queue = item.queue;
      b.texture = *item.texture;
      b.receiveShadows = item.receiveShadows;
      // Taken before this item's instances are appended, so it indexes the frame's list, not the
      // collector's; it stays 0 if instances are dropped into an empty list.
      b.firstInstance = static_cast<std::uint32_t>(instances.size());
      b.instanceCount = item.instanceCount;
    }
    if (_keepInstances) instances.insert(instances.end(), from, from + item.instanceCount);
    last = &item;
  }
}

namespace {

// Rectangles that merely share an edge count as meeting, which errs towards keeping the depth
// order.
bool RectsMeet(const glm::vec4& a, const glm::vec4& b) {
  return a.x <= b.z && b.x <= a.z && a.y <= b.w && b.y <= a.w;
}

// How many runs back a transparent draw looks for one it may join.
constexpr std::size_t kTransparentLookBack = 64;

}  // namespace

// For draws A1, B, A2 where A1 and A2 match, A2 joins A1's run if it misses B's rectangle, giving
// A1, A2, B; if it meets B it opens a third run.
void RenderCollector::GroupTransparent(std::size_t first) {
  // Walks the back-to-front list and gives each draw to the latest run of its batch that no run
  // after it covers any of the draw's screen: drawing it there, earlier than its turn, changes no
  // pixel, since the draws it skips do not touch its pixels. Runs then come out in order.
  _runs.clear();
  _grouped.clear();
  for (std::size_t pos = first; pos < _order.size(); ++pos) {
    const Item& item = _items[_order[pos].index];
    std::size_t chosen = _runs.size();
    // Bounds the search per draw: with 100 runs, stop is 36 and runs 99 down to 36 are looked at.
    const std::size_t stop = _runs.size() > kTransparentLookBack ? _runs.size() - kTransparentLookBack : 0;
    for (std::size_t r = _runs.size(); r > stop; --r) {
      Run& run = _runs[r - 1];
      // Tested before the overlap, because a draw may cover its own run: it is still drawn after
      // that run's earlier members.
      if (SameBatch(_items[run.first], item)) {
        chosen = r - 1;
        break;
      }
      if (RectsMeet(run.rect, item.rect)) break;
    }
    if (chosen == _runs.size()) {
      _runs.push_back({item.rect, _order[pos].index});
    } else {
      glm::vec4& rect = _runs[chosen].rect;
      // The run grows to the union of its draws, so a later draw cannot slip past any member it
      // touches.
      rect = {std::min(rect.x, item.rect.x), std::min(rect.y, item.rect.y), std::max(rect.z, item.rect.z),
              std::max(rect.w, item.rect.w)};
    }
    // The run number leads and the position follows, so draws within a run stay back to front.
    _grouped.push_back({(std::uint64_t{chosen} << 32) | (pos - first), _order[pos].index});
  }
  std::sort(_grouped.begin(), _grouped.end());
  std::copy(_grouped.begin(), _grouped.end(), _order.begin() + static_cast<std::ptrdiff_t>(first));
}

// Reads frame.shadow.enabled, so the shadow setup must be filled in before this call.
void RenderCollector::Build(RenderFrame& frame) {
  // Opaque draws first, grouped; then transparent ones from the farthest, grouped where they touch.
  constexpr std::uint64_t kTransparent = 1ull << 63;
  // Room for a busy frame's batches from the start, so the frame lists do not grow in play.
  constexpr std::size_t kBatchRoom = 256;
  if (frame.batches.capacity() < kBatchRoom) frame.batches.reserve(kBatchRoom);
  if (frame.shadowBatches.capacity() < kBatchRoom) frame.shadowBatches.reserve(kBatchRoom);
  _order.clear();
  for (std::uint32_t i = 0; i < _items.size(); ++i) {
    const Item& item = _items[i];
    if (!item.visible) continue;
    const std::uint64_t key = BatchKey(item);
    if (item.queue == RenderQueue::Opaque) {
      _order.push_back({key & ~kTransparent, i});
    } else {
      // Bit 63 puts transparent draws after opaque ones, bits 62 to 31 hold the reversed depth,
      // and the low 31 bits take the top of the batch key, so matching draws at equal depth end up
      // together.
      _order.push_back({kTransparent | (std::uint64_t{FarFirst(item.depth)} << 31) | (key >> 33), i});
    }
  }
  std::sort(_order.begin(), _order.end());
  const auto firstTransparent = std::find_if(_order.begin(), _order.end(),
                                             [](const SortEntry& e) { return (e.key & kTransparent) != 0; });
  // Without transparent draws the search gives the end of the list, and grouping has nothing to
  // do.
  GroupTransparent(static_cast<std::size_t>(firstTransparent - _order.begin()));
  Emit(frame.batches, frame.instances, false);

  if (!frame.shadow.enabled) return;
  // The camera's order is finished with, so its storage is reused; shadow draws sort by mesh range
  // alone, as depth does not matter to their grouping.
  _order.clear();
  for (std::uint32_t i = 0; i < _items.size(); ++i) {
    if (_items[i].caster) _order.push_back({ShadowKey(_items[i]), i});
  }
  std::sort(_order.begin(), _order.end());
  Emit(frame.shadowBatches, frame.shadowInstances, true);
}

}  // namespace vowline::engine
