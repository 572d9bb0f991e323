#pragma once
// What renderers add their draws to while the render scene prepares a frame, and how those draws
// become batches. Draws that share mesh range, shader, texture and shadow reception are drawn as one
// instanced batch: opaque ones whatever order they came in, transparent ones when they are next to
// each other in back-to-front order or when the draws between them cover none of the same screen
// (their bounds' screen rectangles do not meet, so their order changes no pixel). Materials of the same
// shader and texture share batches: what else a material gives a draw (its colour, its texture's scale and
// offset) travels with the instance.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/bounds.h"
#include "platform/engine/render/render_frame.h"

namespace vowline::engine {

struct Mesh;
struct Texture;

struct DrawRequest {
  // Pointers to handles the renderer or material keeps, so adding a draw copies no shared_ptr.
  const std::shared_ptr<const Mesh>* mesh = nullptr;
  std::uint32_t indexStart = 0;
  std::uint32_t indexCount = 0;
  const Material* material = nullptr;                       // null: Material::Default()
  const std::shared_ptr<const Texture>* texture = nullptr;  // null: the material's "_MainTex"
  bool castShadows = false;
  bool receiveShadows = true;
};

class RenderCollector {
 public:
  RenderCollector();

  // Room for `count` instances of the draw, for the caller to fill. Valid until the next Add.
  std::span<RenderInstance> Add(const DrawRequest& request, std::uint32_t count);

  const glm::vec3& CameraPosition() const { return _cameraPosition; }
  const glm::quat& CameraRotation() const { return _cameraRotation; }

  // ---- for the render scene ----
  // The view-projection places transparent draws on the screen; without one (identity) every
  // transparent draw counts as covering the whole screen, so only neighbours share batches.
  // `keepInstances` false: what renderers write into Add's room is dropped and the frame's instance
  // lists stay empty (a backend that only counts); batches come out the same.
  void Reset(const glm::vec3& cameraPosition, const glm::quat& cameraRotation,
             const glm::mat4& viewProjection = glm::mat4(1.0f), bool keepInstances = true);
  // The renderer about to add draws: whether the camera sees it, whether it may cast into the
  // shadow map, its depth in front of the camera (transparent draws sort by it) and its world bounds
  // (where its transparent draws fall on the screen).
  void BeginRenderer(bool inView, bool inShadow, float depth, const Bounds& bounds = {});
  // Sorts and batches everything added since Reset into the frame's lists.
  void Build(RenderFrame& frame);

 private:
  struct Item {
    const std::shared_ptr<const Mesh>* mesh;
    const Material* material;
    const std::shared_ptr<const Texture>* texture;
    std::uint32_t indexStart;
    std::uint32_t indexCount;
    std::uint32_t firstInstance;
    std::uint32_t instanceCount;
    float depth;
    glm::vec4 rect;  // screen rectangle in clip space (min x, min y, max x, max y); transparent only
    RenderQueue queue;
    ShaderKind shader;
    bool receiveShadows;
    bool visible;
    bool caster;
  };
  // Sorted instead of the items: a key that puts draws which can share a batch next to each other
  // (equal draws hash equally; a rare collision only costs a split batch), then the item's index,
  // so the order is the same in every run.
  struct SortEntry {
    std::uint64_t key;
    std::uint32_t index;
    friend bool operator<(const SortEntry& a, const SortEntry& b) {
      return a.key != b.key ? a.key < b.key : a.index < b.index;
    }
  };
  static bool SameBatch(const Item& a, const Item& b);
  static bool SameShadowBatch(const Item& a, const Item& b);
  static std::uint64_t BatchKey(const Item& item);
  static std::uint64_t ShadowKey(const Item& item);
  void Emit(std::vector<RenderBatch>& batches, std::vector<RenderInstance>& instances, bool shadow) const;
  glm::vec4 ScreenRect();
  void GroupTransparent(std::size_t first);

  glm::vec3 _cameraPosition{0.0f};
  glm::quat _cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool _keepInstances = true;
  bool _inView = false;
  bool _inShadow = false;
  float _depth = 0.0f;
  glm::mat4 _viewProjection{1.0f};
  bool _placesOnScreen = false;
  Bounds _bounds;
  bool _rectKnown = false;
  glm::vec4 _rect{0.0f};
  std::vector<Item> _items;
  std::vector<RenderInstance> _instances;  // while instances are dropped: room for the largest Add
  std::vector<SortEntry> _order;
  // Transparent runs being grouped: each one's screen cover and first item, kept for their storage.
  struct Run {
    glm::vec4 rect;
    std::uint32_t first;
  };
  std::vector<Run> _runs;
  std::vector<SortEntry> _grouped;
};

}  // namespace vowline::engine
