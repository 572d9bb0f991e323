#pragma once
// Colliders: sphere, box and capsule volumes on an object's layer. They exist for trigger contacts and
// queries; there is no rigid-body dynamics. An object that moves and should touch triggers carries a
// Rigidbody (on itself or an ancestor); contacts are found between such moving colliders and every
// other collider when at least one of the two is a trigger.

#include <cstdint>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "platform/engine/bounds.h"
#include "platform/engine/component.h"

namespace vowline::engine {

class Collider;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

// A shape in world space: a capsule around segment a-b (a sphere when a == b), or an oriented box.
struct WorldShape {
  enum class Kind { Capsule, Box } kind = Kind::Capsule;
  glm::vec3 a{0.0f};
  glm::vec3 b{0.0f};
  float radius = 0.0f;
  glm::vec3 center{0.0f};  // box
  glm::mat3 axes{1.0f};    // box: columns are the box's unit axes
  glm::vec3 half{0.0f};    // box: half extents along its axes

  // Half the shape's width measured along a unit direction: how far it reaches either side of its
  // centre on that axis. Unlike a world bounding box this does not grow when the shape is turned.
  float HalfExtentAlong(const glm::vec3& direction) const {
    if (kind == Kind::Box) {
      return half.x * glm::abs(glm::dot(axes[0], direction)) +
             half.y * glm::abs(glm::dot(axes[1], direction)) +
             half.z * glm::abs(glm::dot(axes[2], direction));
    }
    return radius + 0.5f * glm::abs(glm::dot(b - a, direction));
  }
};

class Collider : public Component {
 public:
  glm::vec3 center{0.0f};
  bool isTrigger = false;

  virtual WorldShape GetWorldShape() const = 0;
  Bounds GetBounds() const;
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
  Rigidbody* AttachedRigidbody() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  float MaxAbsScale() const;

 private:
  // The body found last, and the object structure it was found in.
  mutable Rigidbody* _body = nullptr;
  mutable std::uint64_t _bodyFoundAt = 0;
};
BOOST_DESCRIBE_STRUCT(Collider, (Component), (center, isTrigger))

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  WorldShape GetWorldShape() const override;
};
BOOST_DESCRIBE_STRUCT(SphereCollider, (Collider), (radius))

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};
  WorldShape GetWorldShape() const override;
};
BOOST_DESCRIBE_STRUCT(BoxCollider, (Collider), (size))

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, including both caps
  int direction = 1;    // the capsule's axis: 0 = x, 1 = y, 2 = z
  WorldShape GetWorldShape() const override;
};
BOOST_DESCRIBE_STRUCT(CapsuleCollider, (Collider), (radius, height, direction))

// Marks an object (and the colliders beneath it) as moving, so it takes part in trigger contacts.
class Rigidbody : public Component {
 public:
  bool isKinematic = true;
};
BOOST_DESCRIBE_STRUCT(Rigidbody, (Component), (isKinematic))

constexpr std::uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer); }
constexpr std::uint32_t kAllLayers = 0xffffffffu;
// Layer 2 is left out of ray casts unless a mask names it.
constexpr std::uint32_t kDefaultRaycastLayers = ~LayerBit(2);

}  // namespace vowline::engine
