/*
 * Turns colliders into world-space shapes, answers sphere and ray queries over them, and reports
 * new trigger overlaps. Colliders enter the scene's list in OnEnable and leave it in OnDisable, so
 * queries see just the enabled ones. Shapes are computed afresh from the transform for each query
 * and once per collider in a Step. Step compares the overlaps it finds with the contacts kept from
 * the step before and hands the new pairs to the World, by handle, since a handler may destroy a
 * collider.
 */
#include "platform/engine/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/object.h"
#include "platform/engine/reflection.h"
#include "platform/engine/world.h"

namespace vowline::engine {

// ---- colliders ----

float Collider::MaxAbsScale() const {
  const glm::vec3 s = glm::abs(GetTransform().LossyScale());
  return std::max({s.x, s.y, s.z});
}

void Collider::OnEnable() { GetWorld().Physics().Add(*this); }
void Collider::OnDisable() { GetWorld().Physics().Remove(*this); }

Rigidbody* Collider::AttachedRigidbody() const {
  // The structure revision is shared by all objects, so a change anywhere makes each collider
  // search once more. Until then the stored answer holds, even when it is null.
  if (_bodyFoundAt != Object::StructureRevision()) {
    _body = GetObject().GetComponentInParent<Rigidbody>();
    _bodyFoundAt = Object::StructureRevision();
  }
  return _body;
}

Bounds ShapeBounds(const WorldShape& s) {
  if (s.kind == WorldShape::Kind::Capsule) {
    return Bounds::FromMinMax(glm::min(s.a, s.b) - glm::vec3(s.radius),
                              glm::max(s.a, s.b) + glm::vec3(s.radius));
  }
  glm::vec3 e{0.0f};
  // Each turned half edge adds its reach along the world axes: a box with halves of 1 turned 45
  // degrees about Y reaches 0.707 + 0.707 = 1.414 along X.
  for (int i = 0; i < 3; ++i) e += glm::abs(s.axes[i]) * s.half[i];
  return {s.center, e};
}

Bounds Collider::GetBounds() const { return ShapeBounds(GetWorldShape()); }

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  RaycastHit found;
  // Layers and the trigger flag play no part here, and a miss leaves the caller's `hit` untouched.
  if (!IsActiveAndEnabled() || !RaycastShape(GetWorldShape(), ray, maxDistance, found)) return false;
  found.collider = const_cast<Collider*>(this);
  hit = found;
  return true;
}

WorldShape SphereCollider::GetWorldShape() const {
  WorldShape s;
  // A sphere is a capsule whose two ends coincide, so it needs no kind of its own.
  s.a = s.b = GetTransform().TransformPoint(center);
  s.radius = std::abs(radius) * MaxAbsScale();
  return s;
}

WorldShape BoxCollider::GetWorldShape() const {
  WorldShape s;
  s.kind = WorldShape::Kind::Box;
  const Transform& t = GetTransform();
  s.center = t.TransformPoint(center);
  s.axes = glm::mat3_cast(t.Rotation());
  // Scale goes into the half sizes because the axes carry rotation alone. A size of (2, 1, 4) at
  // scale (1, -3, 0.5) gives (1, 1.5, 1).
  s.half = glm::abs(size * t.LossyScale()) * 0.5f;
  return s;
}

WorldShape CapsuleCollider::GetWorldShape() const {
  WorldShape s;
  const Transform& t = GetTransform();
  const int axis = std::clamp(direction, 0, 2);
  const glm::vec3 scale = glm::abs(t.LossyScale());
  // Like a sphere, the radius scales with the larger of the two axes across the capsule.
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  s.radius = std::abs(radius) * across;
  // The height includes both round caps: at scale 1, height 2 and radius 0.5 leave 1 - 0.5 = 0.5
  // on each side of the centre. A height below twice the radius gives 0, a sphere.
  const float halfSegment = std::max(0.0f, std::abs(height) * scale[axis] * 0.5f - s.radius);
  glm::vec3 dir{0.0f};
  dir[axis] = 1.0f;
  const glm::vec3 c = t.TransformPoint(center);
  const glm::vec3 worldDir = t.Rotation() * dir;
  s.a = c - worldDir * halfSegment;
  s.b = c + worldDir * halfSegment;
  return s;
}

// ---- scene ----

void PhysicsScene::Add(Collider& collider) {
  if (std::find(_colliders.begin(), _colliders.end(), &collider) == _colliders.end())
    _colliders.push_back(&collider);
  // Sized while colliders arrive (a scene or a level being built), so the step that first meets more
  // overlaps at once than before (a pick-up beside a road trigger) does not allocate.
  constexpr std::size_t kContactsAhead = 64;
  if (_contacts.capacity() < kContactsAhead) {
    _contacts.reserve(kContactsAhead);
    _entered.reserve(kContactsAhead);
  }
}

void PhysicsScene::Remove(Collider& collider) {
  std::erase(_colliders, &collider);
  const HandleId id = collider.Handle();
  // Forgetting the contacts means a collider enabled again while still overlapping enters anew.
  std::erase_if(_contacts, [&](const Pair& p) { return p.a == id || p.b == id; });
}

std::size_t PhysicsScene::OverlapSphere(const glm::vec3& center, float radius, std::span<Collider*> results,
                                        std::uint32_t layerMask, QueryTriggerInteraction triggers) const {
  WorldShape probe;
  probe.a = probe.b = center;
  probe.radius = radius;
  const Bounds probeBounds{center, glm::vec3(radius)};
  std::size_t count = 0;
  for (Collider* c : _colliders) {
    // A full buffer ends the search, so the results are the first matches in list order, not the
    // nearest.
    if (count == results.size()) break;
    if ((LayerBit(c->GetObject().Layer()) & layerMask) == 0) continue;
    if (c->isTrigger && triggers == QueryTriggerInteraction::Ignore) continue;
    // The shape is computed once; its bounds are the cheap test before the exact one.
    const WorldShape shape = c->GetWorldShape();
    if (probeBounds.Intersects(ShapeBounds(shape)) && ShapesOverlap(probe, shape)) results[count++] = c;
  }
  return count;
}

bool PhysicsScene::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                           QueryTriggerInteraction triggers) const {
  bool found = false;
  float best = maxDistance;
  for (Collider* c : _colliders) {
    if ((LayerBit(c->GetObject().Layer()) & layerMask) == 0) continue;
    if (c->isTrigger && triggers == QueryTriggerInteraction::Ignore) continue;
    RaycastHit h;
    // Passing `best` as the limit narrows the ray after each hit: with a hit at 12 out of 100,
    // later colliders are tested only up to 12.
    if (RaycastShape(c->GetWorldShape(), ray, best, h)) {
      h.collider = c;
      hit = h;
      best = h.distance;
      found = true;
    }
  }
  return found;
}

void PhysicsScene::Step() {
  for (Pair& p : _contacts) p.seen = false;
  _entered.clear();
  const std::size_t count = _colliders.size();
  _posed.clear();
  // `_posed` runs parallel to `_colliders`, so one index serves both.
  for (const Collider* c : _colliders) {
    const WorldShape shape = c->GetWorldShape();
    _posed.push_back({shape, ShapeBounds(shape)});
  }
  for (std::size_t i = 0; i < count; ++i) {
    Collider* mover = _colliders[i];
    Rigidbody* body = mover->AttachedRigidbody();
    // A pair needs at least one collider with a body; those without can only be the other side.
    if (!body) continue;
    const Posed& moverPose = _posed[i];
    for (std::size_t j = 0; j < count; ++j) {
      Collider* other = _colliders[j];
      if (other == mover || (!mover->isTrigger && !other->isTrigger)) continue;
      // The bounds first: they part almost every pair, and finding a body is the dearer test.
      if (!moverPose.bounds.Intersects(_posed[j].bounds)) continue;
      Rigidbody* otherBody = other->AttachedRigidbody();
      if (otherBody == body) continue;
      // Two moving colliders meet in both loops; take the pair once.
      if (otherBody && j < i) continue;
      if (!ShapesOverlap(moverPose.shape, _posed[j].shape)) continue;
      const HandleId a = mover->Handle();
      const HandleId b = other->Handle();
      // Either order counts as the same pair, since the roles can swap: a bodiless collider
      // earlier in the list becomes the mover once it gains a body.
      auto known = std::find_if(_contacts.begin(), _contacts.end(), [&](const Pair& p) {
        return (p.a == a && p.b == b) || (p.a == b && p.b == a);
      });
      if (known != _contacts.end()) {
        known->seen = true;
      } else {
        _entered.push_back({a, b, true});
      }
    }
  }
  std::erase_if(_contacts, [](const Pair& p) { return !p.seen; });
  // Stored before delivery, so that if a handler disables a collider, Remove finds the new pair
  // here and drops it.
  for (const Pair& p : _entered) _contacts.push_back(p);

  // Delivered after the search, so a handler that moves, disables or destroys things cannot disturb it.
  for (const Pair& p : _entered) {
    auto* a = static_cast<Collider*>(HandleTable::Resolve(p.a));
    auto* b = static_cast<Collider*>(HandleTable::Resolve(p.b));
    if (!a || !b) continue;
    auto deliver = [this](Collider& self, Collider& other) {
      // Taken before the first delivery, whose handler may destroy `other`; the body's object is
      // then told only if the handle still resolves.
      const HandleId otherId = other.Handle();
      Object& object = self.GetObject();
      _world.DeliverTriggerEnter(object, other);
      Rigidbody* body = self.AttachedRigidbody();
      if (body && &body->GetObject() != &object && HandleTable::Resolve(otherId)) {
        _world.DeliverTriggerEnter(body->GetObject(), other);
      }
    };
    deliver(*a, *b);
    // The first delivery may have destroyed either side, so both are looked up again.
    a = static_cast<Collider*>(HandleTable::Resolve(p.a));
    b = static_cast<Collider*>(HandleTable::Resolve(p.b));
    if (a && b) deliver(*b, *a);
  }
}

void RegisterPhysicsTypes() {
  // World::Instantiate copies only components of registered types; it logs an error for others and
  // leaves them out.
  ReflectionRegistry::RegisterComponent<SphereCollider>("SphereCollider");
  ReflectionRegistry::RegisterComponent<BoxCollider>("BoxCollider");
  ReflectionRegistry::RegisterComponent<CapsuleCollider>("CapsuleCollider");
  ReflectionRegistry::RegisterComponent<Rigidbody>("Rigidbody");
}

}  // namespace vowline::engine
