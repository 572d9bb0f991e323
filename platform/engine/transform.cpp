/*
 * Stores local poses and derives world poses from them on demand. Local setters mark the subtree
 * stale through MarkDirty, and world getters go through LocalToWorldMatrix, which refreshes the
 * parent chain before its own cache. World setters convert into the parent's space and end in the
 * local setters, so every pose write takes the same path. The hierarchy is kept as paired links, a
 * parent pointer and an entry in that parent's child list, which must change together.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/object.h"

namespace vowline::engine {

glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& qIn) {
  // Inverse of EulerToQuat (Y * X * Z order), results in [0, 360).
  const glm::quat q = glm::normalize(qIn);
  const glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]; for R = Ry*Rx*Rz the element (row 1, col 2) is -sin(x).
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y;
  float z;
  // Near x = 90 or -90 degrees, y and z turn about the same axis and only their combination can be
  // recovered. The other branch puts all of it in y: angles (90, 30, 10) come back as about (90,
  // 20, 0), the same rotation.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    // A tiny negative angle such as -0.0001 would become 359.9999 after the step above; snapping
    // it to 0 keeps rounding noise from showing as a full turn.
    if (deg >= 359.9995f) deg = 0.0f;
    return deg;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

void Transform::MarkDirty() {
  // This early return relies on a clean transform having only clean ancestors, which holds because
  // a read refreshes the parents first. It also means several writes between two reads raise the
  // revision once.
  if (_dirty) return;  // a stale transform's subtree is already stale
  _dirty = true;
  ++_worldRevision;
  for (Transform* child : _children) child->MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  _localPosition = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& r) {
  // Normalizing here keeps rounding from repeated rotation products from building up, and
  // mat4_cast needs a unit quaternion to give a pure rotation.
  _localRotation = glm::normalize(r);
  MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  _localScale = s;
  MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

const glm::mat4& Transform::LocalToWorldMatrix() const {
  if (_dirty) {
    // Translation * rotation * scale, written out: the rotation's columns scaled, the position last.
    glm::mat4 local = glm::mat4_cast(_localRotation);
    local[0] *= _localScale.x;
    local[1] *= _localScale.y;
    local[2] *= _localScale.z;
    local[3] = glm::vec4(_localPosition, 1.0f);
    if (_parent) {
      // The parent call must come first: it refreshes the parent's _worldRotation and _lossyScale,
      // which the next two lines read directly.
      _localToWorld = _parent->LocalToWorldMatrix() * local;
      _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
      // Scales multiply per axis with rotation ignored, so under a rotated, unevenly scaled parent
      // this only approximates the scale held in the matrix.
      _lossyScale = _parent->_lossyScale * _localScale;
    } else {
      _localToWorld = local;
      _worldRotation = _localRotation;
      _lossyScale = _localScale;
    }
    _dirty = false;
  }
  return _localToWorld;
}

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }
glm::quat Transform::Rotation() const {
  LocalToWorldMatrix();
  return _worldRotation;
}
glm::vec3 Transform::LossyScale() const {
  LocalToWorldMatrix();
  return _lossyScale;
}

void Transform::SetPosition(const glm::vec3& p) {
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(const glm::quat& r) {
  SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * r : r);
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
  SetPosition(p);
  SetRotation(r);
}
glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 dir = target - Position();
  // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  glm::vec3 forward = glm::normalize(dir);
  glm::vec3 up = worldUp;
  // An up vector almost parallel to the view direction leaves the roll undefined. Looking straight
  // up or down with the default up therefore uses the Z axis instead.
  if (std::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  // quatLookAtLH builds a rotation whose +Z is `forward`, matching this engine's forward axis.
  SetRotation(glm::quatLookAtLH(forward, up));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(glm::inverse(LocalToWorldMatrix()) * glm::vec4(p, 1.0f));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->_parent) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return *t;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return true;
  // IsChildOf counts the transform itself, so this refuses both self-parenting and a loop, which
  // would make the parent walks endless.
  if (parent && parent->IsChildOf(*this)) return false;
  // The world pose has to be read before the links change; afterwards the same getters would
  // answer relative to the new parent.
  const glm::vec3 worldPos = Position();
  const glm::quat worldRot = Rotation();
  const glm::vec3 worldScale = LossyScale();
  if (_parent) std::erase(_parent->_children, this);
  _parent = parent;
  if (parent) parent->_children.push_back(this);
  _dirty = false;  // force MarkDirty to walk the subtree
  MarkDirty();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.0f);
    // Dividing by the parent's scale keeps the world scale: 3 under a parent of 2 becomes a local
    // 1.5. An axis where the parent's scale is 0 gets 0, avoiding a division by zero.
    SetLocalScale(glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                            ps.z != 0 ? worldScale.z / ps.z : 0));
  }
  // Runs last, so the hook sees the new links and the final pose.
  GetObject().OnParentChanged();
  return true;
}

void Transform::DetachForDestroy() {
  if (_parent) std::erase(_parent->_children, this);
  _parent = nullptr;
}

std::size_t Transform::SiblingIndex() const {
  if (!_parent) return 0;
  auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
  return static_cast<std::size_t>(it - _parent->_children.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
  if (!_parent) return;
  auto& siblings = _parent->_children;
  std::erase(siblings, this);
  // The index counts positions after removal: moving A to 1 in [A, B, C] gives [B, A, C], and
  // anything past the end appends. Order does not affect poses, so nothing is marked stale.
  index = std::min(index, siblings.size());
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "/Road" and "Road//Items" still search from this transform, and
    // an empty path returns the transform itself.
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      current = current->_parent;
      continue;
    }
    const Transform* next = nullptr;
    for (const Transform* child : current->_children) {
      if (child->GetObject().Name() == name) {
        next = child;
        // The first child with the name wins and there is no backtracking: with two children
        // called "Road", "Road/Items" looks only in the first. A missing name, or ".." above a
        // root, ends the search with null.
        break;
      }
    }
    current = next;
  }
  return const_cast<Transform*>(current);
}

}  // namespace vowline::engine
