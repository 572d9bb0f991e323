#pragma once
// The world's physics scene: the enabled colliders, trigger contacts and queries.
//
// Contacts are found once per frame, before Update, from the poses at the end of the last frame. A
// pair that starts to overlap raises OnTriggerEnter once on the components of both objects (and on
// the object holding the Rigidbody when that is an ancestor); it raises again only after the pair
// separated. Queries write into caller buffers and allocate nothing.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/collider.h"

namespace vowline::engine {

class World;

enum class QueryTriggerInteraction { Collide, Ignore };

class PhysicsScene {
 public:
  // Room for any shipped level's colliders, so a step in play never grows its scratch.
  explicit PhysicsScene(World& world) : _world(world) { _posed.reserve(1024); }

  // Colliders on layers in `layerMask` that overlap the sphere, written into `results`; returns how
  // many were written (never more than results.size()).
  std::size_t OverlapSphere(const glm::vec3& center, float radius, std::span<Collider*> results,
                            std::uint32_t layerMask = kAllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) const;
  // The nearest hit along the ray within maxDistance.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance,
               std::uint32_t layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) const;

  std::size_t ColliderCount() const { return _colliders.size(); }

 private:
  friend class Collider;
  friend class World;
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Step();

  struct Pair {
    HandleId a;
    HandleId b;
    bool seen;
  };

  World& _world;
  std::vector<Collider*> _colliders;
  std::vector<Pair> _contacts;  // pairs overlapping at the last step
  std::vector<Pair> _entered;   // scratch: pairs new at this step
  // Scratch of the step: each collider's shape and bounds, taken once instead of once per pair.
  struct Posed {
    WorldShape shape;
    Bounds bounds;
  };
  std::vector<Posed> _posed;
};

bool ShapesOverlap(const WorldShape& s, const WorldShape& t);
Bounds ShapeBounds(const WorldShape& shape);
bool RaycastShape(const WorldShape& shape, const Ray& ray, float maxDistance, RaycastHit& hit);

void RegisterPhysicsTypes();

}  // namespace vowline::engine
