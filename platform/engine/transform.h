#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the object hierarchy.
// World-space values are derived from the parent chain and cached; changing a transform marks its
// subtree stale, and the next read recomputes only what it needs.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vowline::engine {

class Object;

class Transform {
 public:
  explicit Transform(Object& owner) : _object(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& GetObject() const { return *_object; }

  const glm::vec3& LocalPosition() const { return _localPosition; }
  const glm::quat& LocalRotation() const { return _localRotation; }
  const glm::vec3& LocalScale() const { return _localScale; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& r);
  void SetLocalScale(const glm::vec3& s);
  // Euler angles in degrees, applied Z, then X, then Y (roll, pitch, yaw) like the editor shows them.
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 LossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& r);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& r);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  // Turns the transform so its forward axis points at `target`.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
  void Translate(const glm::vec3& worldOffset) { SetPosition(Position() + worldOffset); }

  const glm::mat4& LocalToWorldMatrix() const;
  // Changes whenever the world pose may have changed (this transform's or any parent's local pose,
  // or the parent itself); a cache of something derived from the world pose keeps the value it saw.
  std::uint32_t WorldRevision() const { return _worldRevision; }
  glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

  Transform* Parent() const { return _parent; }
  // Re-parents; with worldPositionStays the world pose is kept, otherwise the local pose is.
  // A parent inside this transform's own subtree is refused.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  std::size_t ChildCount() const { return _children.size(); }
  Transform* GetChild(std::size_t index) const {
    return index < _children.size() ? _children[index] : nullptr;
  }
  const std::vector<Transform*>& Children() const { return _children; }
  std::size_t SiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  // Finds a descendant by a slash-separated path of names ("Road/Items"); ".." steps up.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;
  Transform& Root();

 private:
  friend class World;
  void MarkDirty();
  // Unlinks from the parent without hooks; only for an object that is being destroyed.
  void DetachForDestroy();

  Object* _object;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  glm::vec3 _localPosition{0.0f};
  glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 _localScale{1.0f};
  mutable glm::mat4 _localToWorld{1.0f};
  mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 _lossyScale{1.0f};
  std::uint32_t _worldRevision = 0;
  mutable bool _dirty = true;
};

glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace vowline::engine
